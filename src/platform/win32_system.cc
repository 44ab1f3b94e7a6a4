// UTF-8 and UTF-16 by MultiByteToWideChar and WideCharToMultiByte; the
// errors a file call meets, as <cerrno> codes.
#include "platform/win32_system.h"

#include <cerrno>

namespace tracemill {

// A first call without a buffer returns the number of UTF-16 units, and a second fills a string of
// that size. Empty input returns early, because the API fails on a length of zero; a failed
// measurement also gives an empty string.
std::wstring WideOf(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

// Measures and then fills as WideOf does; n counts UTF-16 units, so a surrogate pair counts as two
// and becomes four bytes.
std::string Utf8Of(const wchar_t* wide, std::size_t n) {
  if (n == 0) return {};
  const int size = static_cast<int>(n);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DELETE_PENDING:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

// Only ENOENT is looked at again, since ErrnoOf folds ERROR_INVALID_NAME and the not-found errors
// into it; other codes pass through unchanged.
int ErrnoOfName(DWORD error, const std::string& path) {
  const int code = ErrnoOf(error);
  if (code != ENOENT) return code;
  std::size_t part = 0;
  for (wchar_t c : WideOf(path)) {
    // Counts the units since the last separator of either kind: for a/bcd it runs 1, 0, 1, 2, 3. A
    // part of 255 units passes; a 256th gives ENAMETOOLONG.
    part = c == L'/' || c == L'\\' ? 0 : part + 1;
    if (part > 255) return ENAMETOOLONG;
  }
  return code;
}

HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags) {
  const HANDLE h =
      CreateFileW(WideOf(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, flags, nullptr);
  // GetLastError is read before ErrnoOfName converts the path, whose own API calls could replace
  // the error. On success errno stays untouched.
  if (h == INVALID_HANDLE_VALUE) errno = ErrnoOfName(GetLastError(), path);
  return h;
}

}  // namespace tracemill
