#include "core/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "core/file_space.h"
#include "core/format.h"
#include "core/run_error.h"
#include "core/signal_cleanup.h"
#include "core/work_files.h"

namespace tracemill {

namespace {

constexpr int kMaxLinks = 40;
// The longest part of the destination's name in the temporary name, so
// that a long name still leaves room for the rest.
constexpr std::size_t kMaxNameInTemporary = 200;

FileId IdOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The directory part of `path` with its last '/', or "" for a bare name.
std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file `name` leads to: itself, or the end of its chain of symbolic
// links, which need not exist. Empty for a chain that does not end.
std::string LinkTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return {};
    const std::string link(target, static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : DirectoryPart(path) + link;
  }
  return {};
}

}  // namespace

void RefuseWorkFile(const std::string& destination) {
  if (!IsWorkFile(destination)) return;
  Fail(kExitInputError,
       Format("\nERROR: The output file is a work file of this program:>>>%s<<<\n", destination));
}

OutputFile::OutputFile(std::string destination) : destination_(std::move(destination)) {
  RefuseWorkFile(destination_);
  struct stat st;
  const bool exists = stat(destination_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (!out_.Open(destination_, "wb")) FailOpen(destination_);
    return;
  }
  target_ = LinkTarget(destination_);
  const std::string directory = DirectoryPart(target_);
  const std::string name = target_.substr(directory.size());
  if (name.empty()) FailOpen(destination_);
  FileMode mode;
  if (exists) {
    replaces_ = true;
    replaced_ = IdOf(st);
    mode = {static_cast<unsigned>(st.st_mode & 07777), true, st.st_uid, st.st_gid};
  }
  const std::string stem =
      directory + "." + name.substr(0, kMaxNameInTemporary) + ".tracemill-";
  if (CreateUnique(out_, stem, destination_, mode, &id_, &path_)) {
    temporary_ = true;
    signal_slot_ = RemoveOnSignal(path_);
    return;
  }
  // A directory that takes no new file: an existing file is written over.
  if (exists && (errno == EACCES || errno == EPERM) && out_.Open(target_, "wb")) {
    path_ = target_;
    id_ = replaced_;
    return;
  }
  FailOpen(destination_);
}

OutputFile::~OutputFile() {
  if (temporary_ && !done_) RemoveTemporary();
}

void OutputFile::RemoveTemporary() {
  // Only the file this output made goes.
  FileId now;
  if (IdOfEntry(path_, &now) && now == id_) unlink(path_.c_str());
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  done_ = true;
}

void OutputFile::RequireRoom(std::uint64_t bytes) {
  std::uint64_t free = 0;
  // Unknown free room lets the run go on. With 600 bytes written, 500 to come and 400 free, the
  // run fails and the message asks for 1100.
  if (!temporary_ || !FreeRoomAt(path_, &free) || bytes <= free) return;
  Fail(kExitInputError,
       Format("\nERROR: The output needs %llu bytes; the disk has %llu free:>>>%s<<<\n",
              out_.Written() + bytes, free, destination_));
}

void OutputFile::Place() {
  out_.Close();
  if (!temporary_ || done_) return;
  // A failed close or rename throws with done_ still false, so the destructor removes the
  // temporary file.
  if (rename(path_.c_str(), target_.c_str()) != 0) FailWrite(destination_);
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  done_ = true;
}

void OutputFile::Discard() {
  if (temporary_ && !done_) RemoveTemporary();
}

bool OutputFile::Replaces(const std::string& name) const {
  struct stat st;
  return replaces_ && stat(name.c_str(), &st) == 0 && IdOf(st) == replaced_;
}

void OutputFile::ReopenToOverwrite(ByteWriter& again) const {
  if (path_.empty() || !ReopenToWrite(again, path_, destination_, id_, false)) {
    FailOpen(destination_);
  }
}

void OutputFile::ReopenToRead(ByteReader& in) const {
  // The qualifier is needed: the bare name would find this member, not the free function.
  if (path_.empty() || !tracemill::ReopenToRead(in, path_, id_)) FailOpen(destination_);
}

bool IsStreamDestination(const std::string& destination) {
  struct stat st;
  return stat(destination.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace tracemill
