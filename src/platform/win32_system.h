// What every Win32 implementation of the face shares: names turned from the
// program's UTF-8 into the system's UTF-16 and back (never through the ANSI
// code page), and the system's error codes turned into the <cerrno> codes
// the face reports (file.h).
#ifndef TRACEMILL_PLATFORM_WIN32_SYSTEM_H_
#define TRACEMILL_PLATFORM_WIN32_SYSTEM_H_

#include <windows.h>

#include <string>

namespace tracemill {

/// `utf8` as UTF-16; bytes that are no UTF-8 become U+FFFD.
std::wstring WideOf(const std::string& utf8);

/// The first `n` UTF-16 units of `wide` as UTF-8.
std::string Utf8Of(const wchar_t* wide, std::size_t n);

/// The <cerrno> code that says what the Win32 error `error` says (ENOENT,
/// EACCES, ENOSPC, ...; EIO for one without a like).
int ErrnoOf(DWORD error);

/// ErrnoOf(error) for a call on the name `path`: a name that is not found
/// because a part of it is longer than a file system takes (255 UTF-16
/// units) is ENAMETOOLONG.
int ErrnoOfName(DWORD error, const std::string& path);

/// Sets errno from GetLastError(); returns `result`, for a failing call's
/// value.
template <typename T>
T FailedWith(T result) {
  errno = ErrnoOf(GetLastError());
  return result;
}

/// The same for a call on the name `path` (ErrnoOfName).
template <typename T>
T FailedOn(const std::string& path, T result) {
  errno = ErrnoOfName(GetLastError(), path);
  return result;
}

/// Opens `path` with `access` and `flags` (FILE_FLAG_...), sharing reading,
/// writing and deletion, as an existing entry; INVALID_HANDLE_VALUE (errno
/// set) when it cannot.
HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_WIN32_SYSTEM_H_
