// File identities from statx: device, inode, the S_IFMT bits and the birth
// time where the file system keeps one.
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tracemill {

namespace {

// What `path` (relative to `dir`, with statx's `flags`) is.
bool IdAt(int dir, const char* path, int flags, FileId* id) {
  struct statx st;
  if (statx(dir, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0) return false;
  id->device = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
  id->inode = st.stx_ino;
  id->kind = st.stx_mode & S_IFMT;
  id->birth = (st.stx_mask & STATX_BTIME) != 0
                  ? static_cast<std::int64_t>(st.stx_btime.tv_sec) * 1000000000 +
                        st.stx_btime.tv_nsec
                  : 0;
  return true;
}

bool IdOfDescriptor(int fd, FileId* id) { return IdAt(fd, "", AT_EMPTY_PATH, id); }

}  // namespace

File CreateExclusive(const std::string& path, FileMode mode, FileId* id) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode.bits));
  if (fd < 0) return File();
  if (mode.exact && (mode.owner >= 0 || mode.group >= 0)) {
    // Giving the file away is allowed to root only, and a group only to its
    // members: otherwise the file stays the process's own.
    [[maybe_unused]] const int given =
        fchown(fd, static_cast<uid_t>(mode.owner), static_cast<gid_t>(mode.group));
  }
  if ((mode.exact && fchmod(fd, static_cast<mode_t>(mode.bits)) != 0) ||
      !IdOfDescriptor(fd, id)) {
    const int error = errno;
    close(fd);
    unlink(path.c_str());
    errno = error;
    return File();
  }
  return File(fd, true);
}

File ReopenSame(const std::string& path, const FileId& id, Reopen how) {
  const int flags = how == Reopen::kRead    ? O_RDONLY
                    : how == Reopen::kWrite ? O_WRONLY
                                            : O_WRONLY | O_APPEND;
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return File();
  FileId now;
  if (!IdOfDescriptor(fd, &now) || now.kind != S_IFREG || !(now == id) ||
      fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
    close(fd);
    errno = ENOENT;
    return File();
  }
  return File(fd, true);
}

bool IdOfEntry(const std::string& path, FileId* id) {
  return IdAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, id);
}

bool IdOfFile(const std::string& path, FileId* id) { return IdAt(AT_FDCWD, path.c_str(), 0, id); }

bool IdOfOpenFile(const File& file, FileId* id) {
  return file.is_open() && IdOfDescriptor(static_cast<int>(file.handle()), id);
}

}  // namespace tracemill
