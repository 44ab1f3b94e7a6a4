// The lock on Win32: LockFileEx over the whole range of a handle open for
// reading. The handle shares reading and writing but not deletion, so the
// lock file cannot be removed while a run holds it or waits for it (Windows
// would keep a removed open file's name taken until its last handle goes,
// and a waiter would then lock a file no one else can open): on Windows the
// lock file stays, and every run locks that one file.
#include "platform/file_lock.h"

#include <cerrno>

#include "platform/win32_system.h"

namespace tracemill {

namespace {

HANDLE H(const File& file) { return reinterpret_cast<HANDLE>(file.handle()); }

bool LockWhole(File& file, DWORD flags) {
  OVERLAPPED from = {};
  return LockFileEx(H(file), LOCKFILE_EXCLUSIVE_LOCK | flags, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

}  // namespace

File OpenLockFile(const std::string& path) {
  const HANDLE h = CreateFileW(WideOf(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FailedOn(path, File());
  File file(reinterpret_cast<std::intptr_t>(h), true);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    file.Close();
    errno = ELOOP;
    return File();
  }
  return file;
}

LockTry TryLock(File& file) {
  if (LockWhole(file, LOCKFILE_FAIL_IMMEDIATELY)) return LockTry::kTaken;
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::kBusy
                                                                    : LockTry::kNoLocks;
}

bool WaitLock(File& file) { return LockWhole(file, 0); }

}  // namespace tracemill
