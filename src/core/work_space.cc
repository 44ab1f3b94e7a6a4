/*
 * Publishes the run's work space through one file-level pointer, set on construction, and resolves
 * the names and records that the work-file functions ask it for.
 */
#include "core/work_space.h"

#include <utility>

namespace tracemill {

namespace {

WorkSpace* current = nullptr;

}  // namespace

WorkSpace::WorkSpace(std::string directory) : directory_(std::move(directory)) { current = this; }

WorkSpace::~WorkSpace() {
  lock_.Release();
  // A work space made since then stays current.
  if (current == this) current = nullptr;
}

WorkSpace* WorkSpace::Current() { return current; }

std::string WorkSpace::PathOf(std::string_view name) const {
  if (directory_.empty() || (!name.empty() && name[0] == '/')) return std::string(name);
  std::string path = directory_;
  // Both "run" and "run/" give "run/a" for "a".
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void WorkSpace::Lock() {
  if (!lock_.held()) lock_.Acquire(PathOf(kLockFile));
}

const FileId* WorkSpace::Created(const std::string& path) const {
  const auto it = created_.find(path);
  return it == created_.end() ? nullptr : &it->second;
}

}  // namespace tracemill
