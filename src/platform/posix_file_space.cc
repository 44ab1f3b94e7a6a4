#include "platform/file_space.h"

#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace tracemill {

#if defined(__linux__)

bool ReserveFileSpace(File& file, std::uint64_t offset, std::uint64_t length) {
  const int fd = static_cast<int>(file.handle());
  struct statvfs disk;
  if (length == 0 || fstatvfs(fd, &disk) != 0) return false;
  // Never more than half the free room: a bound that the file does not
  // reach must not leave other writers without room while it is held.
  const std::uint64_t free_bytes = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  if (length > free_bytes / 2) return false;
  return fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                   static_cast<off_t>(length)) == 0;
}

void ReleaseFileSpace(File& file) {
  const int fd = static_cast<int>(file.handle());
  struct stat st;
  // Cutting a regular file at its own size frees the blocks behind its end.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    [[maybe_unused]] const int cut = ftruncate(fd, st.st_size);
  }
}

#else

bool ReserveFileSpace(File&, std::uint64_t, std::uint64_t) { return false; }
void ReleaseFileSpace(File&) {}

#endif

bool FreeRoomAt(const std::string& path, std::uint64_t* bytes) {
  struct statvfs disk;
  if (statvfs(path.c_str(), &disk) != 0) return false;
  const auto blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  *bytes = static_cast<std::uint64_t>(blocks) * disk.f_frsize;
  return true;
}

}  // namespace tracemill
