// Links on Win32: symbolic links and junctions are reparse points, read by
// FSCTL_GET_REPARSE_POINT; a relative symbolic link is read from the
// directory of the link.
#include "platform/link_target.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/file_entry.h"
#include "platform/win32_system.h"  // windows.h, before winioctl.h

#include <winioctl.h>

namespace tracemill {

namespace {

constexpr int kMaxLinks = 40;
constexpr DWORD kRelativeLink = 1;  // SYMLINK_FLAG_RELATIVE

// The head of a reparse point's data, as FSCTL_GET_REPARSE_POINT gives it:
// the tag, then for a symbolic link the offsets and lengths (in bytes) of
// its substitute and print names in the path buffer, and its flags; a
// junction has the same without the flags.
struct ReparseHead {
  DWORD tag;
  WORD data_length;
  WORD reserved;
  WORD substitute_offset;
  WORD substitute_length;
  WORD print_offset;
  WORD print_length;
};

// Where the link `path` points, as written in it; false when it is none or
// cannot be read. `relative` tells a link read from its own directory.
bool ReadLink(const std::string& path, std::string* target, bool* relative) {
  const HANDLE h = OpenExisting(path, FILE_READ_ATTRIBUTES,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (h == INVALID_HANDLE_VALUE) return false;
  alignas(8) unsigned char data[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD got = 0;
  const bool read =
      DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, data, sizeof data, &got, nullptr);
  CloseHandle(h);
  if (!read || got < sizeof(ReparseHead)) return false;
  ReparseHead head;
  std::memcpy(&head, data, sizeof head);
  std::size_t names = sizeof head;  // where the path buffer starts
  *relative = false;
  if (head.tag == IO_REPARSE_TAG_SYMLINK) {
    DWORD flags;
    if (got < names + sizeof flags) return false;
    std::memcpy(&flags, data + names, sizeof flags);
    names += sizeof flags;
    *relative = (flags & kRelativeLink) != 0;
  } else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return false;
  }
  // The print name is the path as a user wrote it; without one the
  // substitute name, less its "\??\" prefix.
  std::size_t offset = head.print_offset, length = head.print_length;
  if (length == 0) {
    offset = head.substitute_offset;
    length = head.substitute_length;
  }
  if (names + offset + length > got) return false;
  std::wstring name(length / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), data + names + offset, name.size() * sizeof(wchar_t));
  if (name.rfind(L"\\??\\", 0) == 0) name.erase(0, 4);
  *target = Utf8Of(name.data(), name.size());
  return !target->empty();
}

}  // namespace

std::vector<std::string> LinkChain(const std::string& name) {
  std::vector<std::string> chain = {name};
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    const std::string& path = chain.back();
    if (LookAt(path, false).kind != EntryKind::kLink) return chain;
    std::string link;
    bool relative = false;
    if (!ReadLink(path, &link, &relative)) return {};
    chain.push_back(relative ? DirectoryPart(path) + link : link);
  }
  return {};
}

std::string LinkTarget(const std::string& name) {
  const std::vector<std::string> chain = LinkChain(name);
  return chain.empty() ? std::string() : chain.back();
}

bool IsDanglingLink(const std::string& name) {
  if (LookAt(name, false).kind != EntryKind::kLink) return false;
  const std::string target = LinkTarget(name);
  return !target.empty() && LookAt(target, false).kind == EntryKind::kMissing;
}

}  // namespace tracemill
