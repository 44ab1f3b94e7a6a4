#include "workspace/work_space.h"

#include <utility>

#include "platform/paths.h"

namespace tracemill {

WorkSpace::WorkSpace(std::string directory) : directory_(std::move(directory)) {}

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
    lock_.Acquire(PathOf(kLockFile));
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

}  // namespace tracemill
