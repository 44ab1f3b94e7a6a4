#include "workspace/work_files.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/link_target.h"
#include "platform/paths.h"
#include "workspace/created_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

constexpr std::string_view kWorkPrefix = "tmp$x$y%z&_";
constexpr std::string_view kWorkSuffix = ".tmp";

// The work space of a run; null outside a run.
const WorkSpace* RunOf(const WorkSpace& space) { return space.in_run() ? &space : nullptr; }

std::string PathOf(const WorkSpace& space, const std::string& name) {
  return space.in_run() ? space.PathOf(name) : name;
}

// Fails the run for the work file at `path` that cannot be made, for the
// system's reason `error`.
[[noreturn]] void FailToMake(const WorkSpace& space, const std::string& path, int error) {
  try {
    FailOpen(path, error);
  } catch (RunError& failure) {
    NoteWorkDirectory(space, failure);
    throw;
  }
}

[[noreturn]] void FailReplaced(const std::string& path) {
  Fail(kExitInputError,
       Format("\nERROR: A work file was replaced by another program:>>>%s<<<\n", path));
}

// The record of the work file at `path`; fails the run when the current run
// created none there. Null outside a run.
const FileId* RecordOf(const WorkSpace& run, const std::string& path) {
  const WorkSpace* space = RunOf(run);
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

void CreateWorkFile(WorkSpace& run, ByteWriter& out, const std::string& name) {
  out.Close();
  WorkSpace* space = run.in_run() ? &run : nullptr;
  if (space != nullptr) space->Lock();
  const std::string path = PathOf(run, name);
  // Another program may put something under the name again between the
  // removal and the creation; a few tries, then the run fails.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const EntryKind kind = LookAt(path, false).kind;
    if (IsPresent(kind)) {
      if (kind == EntryKind::kDirectory) FailDirectoryAt(path);
      if (!RemoveName(path) && errno != ENOENT) FailToMake(run, path, errno);
    }
    FileId id;
    if (CreateExclusive(out, path, path, FileMode{}, &id)) {
      if (space != nullptr) space->Record(path, id);
      return;
    }
    if (errno != EEXIST) FailToMake(run, path, errno);
  }
  FailOpen(path);
}

void OpenWorkFile(const WorkSpace& space, ByteReader& in, const std::string& name) {
  const std::string path = PathOf(space, name);
  const FileId* id = RecordOf(space, path);
  if (id == nullptr) {
    if (!in.Open(path, "rb")) FailOpen(path, errno);
  } else if (!ReopenToRead(in, path, *id)) {
    FailReopen(path, *id);
  }
  in.SetObserver(space.observer());
}

void ReopenWorkFile(const WorkSpace& space, ByteWriter& out, const std::string& name, bool append) {
  const std::string path = PathOf(space, name);
  const FileId* id = RecordOf(space, path);
  if (id == nullptr) {
    if (!out.Open(path, append ? "ab" : "r+b")) FailOpen(path, errno);
    return;
  }
  if (!ReopenToWrite(out, path, path, *id, append)) FailReopen(path, *id);
}

bool IsWorkFile(const WorkSpace& run, const std::string& name) {
  // The name and every link on its way count: a run makes its work files
  // anew under their names, so a link that has one is replaced by the work
  // file, and so is the file a link leads to that has one.
  const std::vector<std::string> chain = LinkChain(name);
  const WorkSpace* space = RunOf(run);
  const std::string directory =
      space != nullptr && !space->directory().empty() ? space->directory() : ".";
  for (const std::string& path : chain) {
    if (IsWorkFileName(LastPart(path)) && LiesIn(path, directory)) return true;
  }
  return false;
}

std::string WorkFilePath(const WorkSpace& space, const std::string& name) {
  return PathOf(space, name);
}

void RemoveWorkFile(const WorkSpace& run, const std::string& name) {
  const std::string path = PathOf(run, name);
  const WorkSpace* space = RunOf(run);
  const FileId* id = space != nullptr ? space->Created(path) : nullptr;
  FileId now;
  if (space != nullptr && (id == nullptr || !IdOfEntry(path, &now) || !(now == *id))) return;
  RemoveName(path);
}

}  // namespace tracemill
