// Names on Win32: what an open of the name without access finds
// (GetFileType, GetFileInformationByHandle, the reparse tag), MoveFileExW
// to rename over, DeleteFileW (RemoveDirectoryW for a link to a directory).
#include "platform/file_entry.h"

#include <cerrno>

#include "platform/win32_system.h"

namespace tracemill {

namespace {

// Other reparse tags do not count as links: LookAt reports such an entry as the directory or
// regular file its attributes say.
bool IsLinkTag(DWORD tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

// What the attributes alone say, for a name that cannot be opened.
EntryFacts FromAttributes(const std::wstring& wide, DWORD error) {
  EntryFacts facts;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    // `error` comes from the caller's failed open, not from this query, and decides between
    // missing and unknown.
    const int code = ErrnoOf(error);
    facts.kind = code == ENOENT || code == ENOTDIR ? EntryKind::kMissing : EntryKind::kUnknown;
    return facts;
  }
  facts.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kDirectory
                                                                       : EntryKind::kRegular;
  // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
  facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return facts;
}

}  // namespace

// Opens the name for its attributes only and sorts it by what the handle tells. With
// `follow_links` the open goes through links to what they point to, so kLink is reported only
// without it.
EntryFacts LookAt(const std::string& path, bool follow_links) {
  const std::wstring wide = WideOf(path);
  // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FromAttributes(wide, GetLastError());
  EntryFacts facts;
  BY_HANDLE_FILE_INFORMATION info;
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (GetFileType(h) != FILE_TYPE_DISK) {
    facts.kind = EntryKind::kOther;
  } else if (!GetFileInformationByHandle(h, &info)) {
    facts.kind = EntryKind::kUnknown;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !follow_links &&
             GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) &&
             IsLinkTag(tag.ReparseTag)) {
    facts.kind = EntryKind::kLink;
  } else {
    facts.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kDirectory
                                                                         : EntryKind::kRegular;
    facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  CloseHandle(h);
  return facts;
}

// False also when either name cannot be identified, so false does not prove that the files differ.
bool IsSameFile(const std::string& a, const std::string& b) {
  FileId x, y;
  return IdOfFile(a, &x) && IdOfFile(b, &y) && x == y;
}

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
bool RenameOver(const std::string& from, const std::string& to) {
  return MoveFileExW(WideOf(from).c_str(), WideOf(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         FailedOn(to, false);
}

bool RemoveName(const std::string& path) {
  const std::wstring wide = WideOf(path);
  if (DeleteFileW(wide.c_str())) return true;
  // Kept before GetFileAttributesW, which can replace the last error.
  const DWORD error = GetLastError();
  // A link to a directory is removed as a directory is.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // Both bits are required: a plain directory has no reparse bit, so it stays and the error of
  // DeleteFileW is reported.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    return RemoveDirectoryW(wide.c_str()) != 0 || FailedOn(path, false);
  }
  errno = ErrnoOfName(error, path);
  return false;
}

}  // namespace tracemill
