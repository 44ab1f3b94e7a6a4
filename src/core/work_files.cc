#include "core/work_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/created_file.h"
#include "core/format.h"
#include "core/link_target.h"
#include "core/run_error.h"
#include "core/work_space.h"

namespace tracemill {

namespace {

constexpr std::string_view kWorkPrefix = "tmp$x$y%z&_";
constexpr std::string_view kWorkSuffix = ".tmp";

std::string PathOf(const std::string& name) {
  const WorkSpace* space = WorkSpace::Current();
  return space != nullptr ? space->PathOf(name) : name;
}

[[noreturn]] void FailReplaced(const std::string& path) {
  Fail(kExitInputError,
       Format("\nERROR: A work file was replaced by another program:>>>%s<<<\n", path));
}

// The record of the work file at `path`; fails the run when the current run
// created none there. Null outside a run.
const FileId* RecordOf(const std::string& path) {
  const WorkSpace* space = WorkSpace::Current();
  if (space == nullptr) return nullptr;
  const FileId* id = space->Created(path);
  if (id == nullptr) FailOpen(path);
  return id;
}

// Fails the run for a work file that could not be opened again: replaced
// when something else stands under its name, else not openable.
[[noreturn]] void FailReopen(const std::string& path, const FileId& id) {
  FileId now;
  if (IdOfEntry(path, &now) && !(now == id)) FailReplaced(path);
  FailOpen(path);
}

bool IsWorkFileName(std::string_view file) {
  if (file == kLockFile) return true;
  if (!file.starts_with(kWorkPrefix) || !file.ends_with(kWorkSuffix)) return false;
  const std::string_view number =
      file.substr(kWorkPrefix.size(), file.size() - kWorkPrefix.size() - kWorkSuffix.size());
  if (number.empty()) return false;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

void CreateWorkFile(ByteWriter& out, const std::string& name) {
  out.Close();
  WorkSpace* space = WorkSpace::Current();
  if (space != nullptr) space->Lock();
  const std::string path = PathOf(name);
  // Another program may put something under the name again between the
  // removal and the creation; a few tries, then the run fails.
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) FailDirectoryAt(path);
      if (unlink(path.c_str()) != 0 && errno != ENOENT) FailOpen(path);
    }
    FileId id;
    if (CreateExclusive(out, path, path, FileMode{}, &id)) {
      if (space != nullptr) space->Record(path, id);
      return;
    }
    if (errno != EEXIST) FailOpen(path);
  }
  FailOpen(path);
}

void OpenWorkFile(ByteReader& in, const std::string& name) {
  const std::string path = PathOf(name);
  const FileId* id = RecordOf(path);
  if (id == nullptr) {
    if (!in.Open(path, "rb")) FailOpen(path);
    return;
  }
  if (!ReopenToRead(in, path, *id)) FailReopen(path, *id);
}

void ReopenWorkFile(ByteWriter& out, const std::string& name, bool append) {
  const std::string path = PathOf(name);
  const FileId* id = RecordOf(path);
  if (id == nullptr) {
    if (!out.Open(path, append ? "ab" : "r+b")) FailOpen(path);
    return;
  }
  if (!ReopenToWrite(out, path, path, *id, append)) FailReopen(path, *id);
}

bool IsWorkFile(const std::string& name) {
  namespace fs = std::filesystem;
  // Most names are told apart by their last part alone; a link by where it
  // leads.
  std::error_code error;
  if (!IsWorkFileName(fs::path(name).filename().string()) &&
      !fs::is_symlink(fs::symlink_status(name, error))) {
    return false;
  }
  const std::string target = LinkTarget(name);
  if (target.empty()) return false;
  const fs::path path = fs::weakly_canonical(fs::absolute(fs::path(target), error), error);
  if (error || !IsWorkFileName(path.filename().string())) return false;
  const WorkSpace* space = WorkSpace::Current();
  const std::string directory =
      space != nullptr && !space->directory().empty() ? space->directory() : ".";
  const fs::path work = fs::weakly_canonical(fs::absolute(fs::path(directory), error), error);
  return !error && path.parent_path() == work;
}

}  // namespace tracemill
