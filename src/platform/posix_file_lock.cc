// The lock on POSIX: flock on a descriptor open for reading.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tracemill {

namespace {

int Fd(const File& file) { return static_cast<int>(file.handle()); }

}  // namespace

File OpenLockFile(const std::string& path) {
  // Read-only is enough for flock, and lets runs of other users share the
  // file.
  const int fd =
      open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return File();
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = ELOOP;
    return File();
  }
  if (st.st_uid == geteuid() && (st.st_mode & 0444) != 0444) fchmod(fd, st.st_mode | 0444);
  return File(fd, true);
}

LockTry TryLock(File& file) {
  if (flock(Fd(file), LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::kBusy : LockTry::kNoLocks;
}

bool WaitLock(File& file) {
  while (flock(Fd(file), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace tracemill
