#include "workspace/created_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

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

// Opens `path` with `flags`, never through a link nor waiting on a FIFO;
// returns the descriptor when it is the regular file `id`, else -1.
int OpenSame(const std::string& path, int flags, const FileId& id) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  FileId now;
  if (!IdOfDescriptor(fd, &now) || now.kind != S_IFREG || !(now == id) ||
      fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
    close(fd);
    errno = ENOENT;
    return -1;
  }
  return fd;
}

}  // namespace

bool CreateExclusive(ByteWriter& out, const std::string& path, const std::string& shown,
                     FileMode mode, FileId* id) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode.bits));
  if (fd < 0) return false;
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
    return false;
  }
  if (!out.OpenDescriptor(fd, shown)) {
    unlink(path.c_str());
    return false;
  }
  return true;
}

bool CreateUnique(ByteWriter& out, const std::string& stem, const std::string& shown,
                  FileMode mode, FileId* id, std::string* path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    if (CreateExclusive(out, name, shown, mode, id)) {
      *path = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReopenToRead(ByteReader& in, const std::string& path, const FileId& id) {
  const int fd = OpenSame(path, O_RDONLY, id);
  return fd >= 0 && in.OpenDescriptor(fd);
}

bool ReopenToWrite(ByteWriter& out, const std::string& path, const std::string& shown,
                   const FileId& id, bool append) {
  const int fd = OpenSame(path, O_WRONLY | (append ? O_APPEND : 0), id);
  return fd >= 0 && out.OpenDescriptor(fd, shown);
}

bool IdOfEntry(const std::string& path, FileId* id) {
  return IdAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, id);
}

bool IdOfFile(const std::string& path, FileId* id) { return IdAt(AT_FDCWD, path.c_str(), 0, id); }

}  // namespace tracemill
