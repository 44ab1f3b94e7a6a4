// File on POSIX descriptors: read, write and lseek, each repeated when a
// signal interrupts it or the system takes fewer bytes at once.
#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tracemill {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

std::size_t File::Read(void* dst, std::size_t n) {
  char* out = static_cast<char*>(dst);
  std::size_t done = 0;
  // A pipe may give fewer bytes than asked, so the loop goes on until `n` are in or the end comes;
  // a closed File gives 0 without a system call.
  while (done < n && handle_ != kNone) {
    const ssize_t got = read(Fd(handle_), out + done, n - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      // The end or a real error: bytes read before it still count, and only EINTR is tried again.
      break;
    }
  }
  return done;
}

bool File::Write(const void* data, std::size_t n) {
  const char* in = static_cast<const char*>(data);
  if (handle_ == kNone) {
    errno = EBADF;
    return false;
  }
  while (n > 0) {
    const ssize_t put = write(Fd(handle_), in, n);
    if (put > 0) {
      in += put;
      n -= static_cast<std::size_t>(put);
    } else if (put == 0) {
      // A write that takes 0 bytes sets no errno, so one is chosen here; trying again could loop
      // forever.
      errno = EIO;
      return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool File::Seek(std::uint64_t offset) {
  return handle_ != kNone && lseek(Fd(handle_), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::int64_t File::Position() const {
  if (handle_ == kNone) return -1;
  const off_t here = lseek(Fd(handle_), 0, SEEK_CUR);
  return here < 0 ? -1 : static_cast<std::int64_t>(here);
}

std::int64_t File::Size() const {
  if (handle_ == kNone) return -1;
  const int fd = Fd(handle_);
  // The offset belongs to the open file and is shared with borrowed views, so it is remembered
  // here and put back after the move to the end; a pipe already fails at this lseek.
  const off_t here = lseek(fd, 0, SEEK_CUR);
  if (here < 0) return -1;
  const off_t size = lseek(fd, 0, SEEK_END);
  lseek(fd, here, SEEK_SET);
  return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

// Not repeated on EINTR: Linux has freed the descriptor by then, and a second close could hit one
// another thread has just opened.
bool File::CloseHandleOf(std::intptr_t handle) { return close(Fd(handle)) == 0; }

File OpenToRead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? File() : File(fd, true);
}

File OpenToWrite(const std::string& path, WriteOpen how) {
  int flags = O_WRONLY | O_CLOEXEC;
  switch (how) {
    case WriteOpen::kTruncate: flags |= O_CREAT | O_TRUNC; break;
    case WriteOpen::kAppend: flags |= O_CREAT | O_APPEND; break;
    // Without O_CREAT a missing file fails with ENOENT; without O_TRUNC, 4 bytes written over a
    // 10-byte file leave its last 6.
    case WriteOpen::kOverwrite: break;
  }
  const int fd = open(path.c_str(), flags, 0666);
  return fd < 0 ? File() : File(fd, true);
}

const std::string_view kTextLineEnd = "\n";

File StandardInput() { return File(STDIN_FILENO, false); }
File StandardOutput() { return File(STDOUT_FILENO, false); }
File StandardError() { return File(STDERR_FILENO, false); }

}  // namespace tracemill
