#include "workspace/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "io/console.h"
#include "io/run_error.h"
#include "platform/signal_cleanup.h"

namespace tracemill {

namespace {

constexpr auto kQuietWait = std::chrono::seconds(1);
constexpr auto kPollInterval = std::chrono::milliseconds(5);

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the lock file `path`, made when missing; an entry that is no
// regular file is removed first. Returns the descriptor.
int OpenLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) FailDirectoryAt(path);
      unlink(path.c_str());
    }
    // Read-only is enough for flock, and lets runs of other users share
    // the file.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0644);
    if (fd < 0) {
      if (errno == ELOOP || errno == ENXIO) continue;  // a link or a socket came in between
      FailOpen(path, errno);
    }
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      if (st.st_uid == geteuid() && (st.st_mode & 0444) != 0444) fchmod(fd, st.st_mode | 0444);
      return fd;
    }
    close(fd);
  }
  FailOpen(path);
}

// Takes the lock of `fd`: at once when it is free, else after waiting,
// with the note once the wait has lasted a second (unless `noted`).
void LockDescriptor(int fd, bool& noted) {
  const auto start = std::chrono::steady_clock::now();
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: run unlocked
    if (std::chrono::steady_clock::now() - start < kQuietWait) {
      std::this_thread::sleep_for(kPollInterval);
      continue;
    }
    if (!noted) PrintNote(kWaitingNote);
    noted = true;
    while (flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) return;
    }
    return;
  }
}

}  // namespace

RunLock::~RunLock() { Release(); }

void RunLock::Acquire(const std::string& path) {
  Release();
  bool noted = false;
  for (;;) {
    const int fd = OpenLockFile(path);
    LockDescriptor(fd, noted);
    // The file under the name must still be the one locked: the run that
    // held it may have removed it, and another made a new one.
    struct stat held, named;
    if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
      fd_ = fd;
      path_ = path;
      signal_slot_ = RemoveOnSignal(path_);
      return;
    }
    close(fd);
  }
}

void RunLock::Release() {
  if (fd_ < 0) return;
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  // Only the file this run holds is removed.
  struct stat held, named;
  if (fstat(fd_, &held) == 0 && lstat(path_.c_str(), &named) == 0 && SameFile(held, named)) {
    unlink(path_.c_str());
  }
  close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace tracemill
