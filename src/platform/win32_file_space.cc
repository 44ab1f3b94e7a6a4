// Room on Win32: no room is taken ahead (a file's allocation beyond its end
// is given back when it closes, so a hint buys nothing); the free room is
// GetDiskFreeSpaceExW's bytes free to the caller, its quota counted.
#include "platform/file_space.h"

#include "platform/file_entry.h"
#include "platform/paths.h"
#include "platform/win32_system.h"

namespace tracemill {

bool ReserveFileSpace(File&, std::uint64_t, std::uint64_t) { return false; }

void ReleaseFileSpace(File&) {}

bool FreeRoomAt(const std::string& path, std::uint64_t* bytes) {
  // The call asks for a directory: a file's own, or the current one.
  std::string directory = path;
  if (LookAt(path, true).kind != EntryKind::kDirectory) {
    directory = DirectoryPart(path);
    if (directory.empty()) directory = ".";
  }
  ULARGE_INTEGER free_to_caller;
  if (!GetDiskFreeSpaceExW(WideOf(directory).c_str(), &free_to_caller, nullptr, nullptr)) {
    return false;
  }
  *bytes = free_to_caller.QuadPart;
  return true;
}

}  // namespace tracemill
