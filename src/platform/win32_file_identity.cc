// File identities on Win32: the volume serial number and the file index of
// GetFileInformationByHandle (times are no identity: wine, for one, reports
// the change time as the birth time). A new file is made by CREATE_NEW,
// which takes no name that exists, a link's included; opened again, a name
// that is a link is opened as the link (FILE_FLAG_OPEN_REPARSE_POINT), so
// that it is no regular file and is refused.
#include "platform/file_identity.h"

#include <cerrno>

#include "platform/win32_system.h"

namespace tracemill {

namespace {

// The kinds of FileId::kind here.
constexpr std::uint32_t kRegular = 1;
constexpr std::uint32_t kDirectory = 2;
constexpr std::uint32_t kLink = 3;

bool IdOfHandle(HANDLE h, FileId* id) {
  // A pipe or a device has no file index: no identity to compare.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    errno = ENXIO;
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return FailedWith(false);
  id->device = info.dwVolumeSerialNumber;
  id->inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id->kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? kLink
             : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? kDirectory
                                                                         : kRegular;
  id->birth = 0;
  return true;
}

bool IdOfPath(const std::string& path, DWORD flags, FileId* id) {
  const HANDLE h = OpenExisting(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS | flags);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = IdOfHandle(h, id);
  CloseHandle(h);
  return known;
}

File Owned(HANDLE h) { return File(reinterpret_cast<std::intptr_t>(h), true); }

}  // namespace

File CreateExclusive(const std::string& path, FileMode /*mode*/, FileId* id) {
  const std::wstring wide = WideOf(path);
  const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE | GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                               nullptr);
  if (h == INVALID_HANDLE_VALUE) return FailedOn(path, File());
  if (!IdOfHandle(h, id)) {
    const int error = errno;
    CloseHandle(h);
    DeleteFileW(wide.c_str());
    errno = error;
    return File();
  }
  return Owned(h);
}

File ReopenSame(const std::string& path, const FileId& id, Reopen how) {
  const DWORD access = how == Reopen::kRead ? GENERIC_READ : GENERIC_WRITE;
  const HANDLE h = OpenExisting(path, access, FILE_FLAG_OPEN_REPARSE_POINT);
  if (h == INVALID_HANDLE_VALUE) return File();
  FileId now;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  if (!IdOfHandle(h, &now) || now.kind != kRegular || !(now == id) ||
      (how == Reopen::kAppend && !SetFilePointerEx(h, zero, nullptr, FILE_END))) {
    CloseHandle(h);
    errno = ENOENT;
    return File();
  }
  return Owned(h);
}

bool IdOfEntry(const std::string& path, FileId* id) {
  return IdOfPath(path, FILE_FLAG_OPEN_REPARSE_POINT, id);
}

bool IdOfFile(const std::string& path, FileId* id) { return IdOfPath(path, 0, id); }

bool IdOfOpenFile(const File& file, FileId* id) {
  return file.is_open() && IdOfHandle(reinterpret_cast<HANDLE>(file.handle()), id);
}

}  // namespace tracemill
