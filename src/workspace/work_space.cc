#include "workspace/work_space.h"

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/link_target.h"
#include "platform/paths.h"
#include "workspace/created_file.h"

namespace tracemill {

WorkSpace::WorkSpace(std::string directory, Console* notes)
    : directory_(std::move(directory)), notes_(notes) {}

WorkSpace::WorkSpace(OutsideRun) : in_run_(false) {}

WorkSpace::~WorkSpace() { lock_.Release(); }

std::string WorkSpace::PathOf(std::string_view name) const {
  if (directory_.empty() || IsAbsolutePath(std::string(name))) return std::string(name);
  std::string path = directory_;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void WorkSpace::Lock() {
  if (lock_.held()) return;
  try {
    lock_.Acquire(PathOf(kLockFile), notes_, cancel_);
  } catch (RunError& failure) {
    NoteWorkDirectory(*this, failure);
    throw;
  }
}

const FileId* WorkSpace::Created(const std::string& path) const {
  const auto it = created_.find(path);
  return it == created_.end() ? nullptr : &it->second;
}

void NoteWorkDirectory(const WorkSpace& space, RunError& failure) {
  if (space.in_run() && !space.directory().empty()) return;
  if (failure.note.empty() || failure.note.back() != '\n') return;
  failure.note.pop_back();
  failure.note += "; the work files go in the current directory, and ";
  failure.note += kWorkDirVariable;
  failure.note += " names another one\n";
}

namespace {

constexpr std::string_view kWorkPrefix = "tmp$x$y%z&_";
constexpr std::string_view kWorkSuffix = ".tmp";

// The work space of a run; null outside a run.
const WorkSpace* RunOf(const WorkSpace& space) { return space.in_run() ? &space : nullptr; }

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
  const std::string path = run.PathOf(name);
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
  const std::string path = space.PathOf(name);
  const FileId* id = RecordOf(space, path);
  if (id == nullptr) {
    if (!in.Open(path, "rb")) FailOpen(path, errno);
  } else if (!ReopenToRead(in, path, *id)) {
    FailReopen(path, *id);
  }
  in.SetObserver(space.observer());
}

void ReopenWorkFile(const WorkSpace& space, ByteWriter& out, const std::string& name, bool append) {
  const std::string path = space.PathOf(name);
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

void RemoveWorkFile(const WorkSpace& run, const std::string& name) {
  const std::string path = run.PathOf(name);
  const WorkSpace* space = RunOf(run);
  const FileId* id = space != nullptr ? space->Created(path) : nullptr;
  FileId now;
  if (space != nullptr && (id == nullptr || !IdOfEntry(path, &now) || !(now == *id))) return;
  RemoveName(path);
}

}  // namespace tracemill
