// File on Win32 handles: ReadFile and WriteFile in pieces of at most 1 GiB
// (their counts are 32-bit), SetFilePointerEx and GetFileSizeEx for 64-bit
// offsets. A file is opened sharing reading, writing and deletion, so that
// renaming over it and removing it work as on POSIX while it is open. The
// standard streams are the process's standard handles; the C runtime's own
// descriptors for them are set to binary mode too, and a console takes the
// program's UTF-8 as it is (SetConsoleOutputCP).
#include "platform/file.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/win32_system.h"

namespace tracemill {

namespace {

HANDLE H(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

constexpr DWORD kMaxPiece = DWORD{1} << 30;

bool IsDisk(HANDLE h) { return GetFileType(h) == FILE_TYPE_DISK; }

// The standard handle `which`, borrowed; the first call sets the C
// runtime's standard streams to binary mode and the console to UTF-8.
File Standard(DWORD which) {
  static const bool prepared = [] {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    return true;
  }();
  static_cast<void>(prepared);
  const HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return File();
  return File(reinterpret_cast<std::intptr_t>(h), false);
}

}  // namespace

std::size_t File::Read(void* dst, std::size_t n) {
  char* out = static_cast<char*>(dst);
  std::size_t done = 0;
  while (done < n && handle_ != kNone) {
    const DWORD want = n - done < kMaxPiece ? static_cast<DWORD>(n - done) : kMaxPiece;
    DWORD got = 0;
    if (!ReadFile(H(handle_), out + done, want, &got, nullptr)) {
      // A pipe whose writer has gone has ended.
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) errno = ErrnoOf(error);
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool File::Write(const void* data, std::size_t n) {
  const char* in = static_cast<const char*>(data);
  if (handle_ == kNone) {
    errno = EBADF;
    return false;
  }
  while (n > 0) {
    const DWORD want = n < kMaxPiece ? static_cast<DWORD>(n) : kMaxPiece;
    DWORD put = 0;
    if (!WriteFile(H(handle_), in, want, &put, nullptr)) return FailedWith(false);
    if (put == 0) {
      errno = EIO;
      return false;
    }
    in += put;
    n -= put;
  }
  return true;
}

bool File::Seek(std::uint64_t offset) {
  if (handle_ == kNone || !IsDisk(H(handle_))) return false;
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(H(handle_), to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t File::Position() const {
  if (handle_ == kNone || !IsDisk(H(handle_))) return -1;
  LARGE_INTEGER zero, here;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(H(handle_), zero, &here, FILE_CURRENT)) return -1;
  return here.QuadPart;
}

std::int64_t File::Size() const {
  LARGE_INTEGER size;
  if (handle_ == kNone || !IsDisk(H(handle_)) || !GetFileSizeEx(H(handle_), &size)) return -1;
  return size.QuadPart;
}

bool File::CloseHandleOf(std::intptr_t handle) {
  return CloseHandle(H(handle)) != 0 || FailedWith(false);
}

File OpenToRead(const std::string& path) {
  const HANDLE h = OpenExisting(path, GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN);
  if (h == INVALID_HANDLE_VALUE) {
    // A directory is refused as POSIX refuses to read one.
    const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      errno = EISDIR;
    }
    return File();
  }
  return File(reinterpret_cast<std::intptr_t>(h), true);
}

File OpenToWrite(const std::string& path, WriteOpen how) {
  const DWORD disposition = how == WriteOpen::kOverwrite ? OPEN_EXISTING : OPEN_ALWAYS;
  const HANDLE h = CreateFileW(WideOf(path).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
    errno = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? EISDIR
                : ErrnoOfName(error, path);
    return File();
  }
  File file(reinterpret_cast<std::intptr_t>(h), true);
  if (IsDisk(h)) {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    const bool placed =
        how == WriteOpen::kTruncate ? SetEndOfFile(h) != 0
        : how == WriteOpen::kAppend ? SetFilePointerEx(h, zero, nullptr, FILE_END) != 0
                                    : true;
    if (!placed) return FailedWith(File());
  }
  return file;
}

const std::string_view kTextLineEnd = "\r\n";

File StandardInput() { return Standard(STD_INPUT_HANDLE); }
File StandardOutput() { return Standard(STD_OUTPUT_HANDLE); }
File StandardError() { return Standard(STD_ERROR_HANDLE); }

}  // namespace tracemill
