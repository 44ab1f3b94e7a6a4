#include "core/file_space.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tracemill {

#if defined(__linux__)

bool ReserveFileSpace(std::FILE* file, std::uint64_t offset, std::uint64_t length) {
  if (length == 0) return false;
  return fallocate(fileno(file), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                   static_cast<off_t>(length)) == 0;
}

void ReleaseFileSpace(std::FILE* file) {
  const int fd = fileno(file);
  struct stat st;
  // Cutting a regular file at its own size frees the blocks behind its end.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    [[maybe_unused]] const int cut = ftruncate(fd, st.st_size);
  }
}

#else

bool ReserveFileSpace(std::FILE*, std::uint64_t, std::uint64_t) { return false; }
void ReleaseFileSpace(std::FILE*) {}

#endif

}  // namespace tracemill
