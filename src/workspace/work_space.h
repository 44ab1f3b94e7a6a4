// The work space of one run: the directory of its work files and of its
// lock, the lock itself, and what each work file the run created is.
//
// The directory is the one TRACEMILL_WORK_DIR names, or the current
// directory when it is not set or empty; work-file names are taken relative
// to it (an absolute name stays as it is). The lock, "tmp$x$y%z&.lock" in
// that directory (run_lock.h), is taken before the run creates its first
// work file and held until the work space ends, so that runs sharing the
// directory take turns. Every work file the run creates is recorded by its
// device and inode, so that opening it again finds the file the run made
// (work_files.h).
//
// One work space is current at a time: the dispatcher makes one for each
// run, and the work-file openers find it with Current(). Code that runs
// outside a run (a test of one function) finds none; its work files are
// created as safely, in the current directory, but without lock or record.
#ifndef TRACEMILL_WORKSPACE_WORK_SPACE_H_
#define TRACEMILL_WORKSPACE_WORK_SPACE_H_

#include <map>
#include <string>
#include <string_view>

#include "io/run_error.h"
#include "workspace/created_file.h"
#include "workspace/run_lock.h"

namespace tracemill {

inline constexpr const char* kWorkDirVariable = "TRACEMILL_WORK_DIR";
inline constexpr const char* kLockFile = "tmp$x$y%z&.lock";

class WorkSpace {
 public:
  /// A work space in `directory` (empty: the current directory), current
  /// from now on. REQUIRES: no other work space is current.
  explicit WorkSpace(std::string directory);
  /// Releases the lock; the work space is no longer current.
  ~WorkSpace();
  WorkSpace(const WorkSpace&) = delete;
  WorkSpace& operator=(const WorkSpace&) = delete;

  /// The current work space; null outside a run.
  static WorkSpace* Current();

  /// The directory as given; empty for the current directory.
  const std::string& directory() const { return directory_; }

  /// Where the work file `name` lies: in the directory, or `name` itself
  /// when it is absolute or the directory is the current one.
  std::string PathOf(std::string_view name) const;

  /// Takes the lock unless it is held already (RunLock::Acquire; a lock
  /// that cannot be made fails as NoteWorkDirectory says).
  void Lock();

  /// Records that this run created the file `id` at `path`.
  void Record(const std::string& path, const FileId& id) { created_[path] = id; }

  /// The file this run created at `path`; null when it created none there.
  const FileId* Created(const std::string& path) const;

 private:
  const std::string directory_;
  RunLock lock_;
  std::map<std::string, FileId> created_;
};

/// For `failure`, a work file or the lock that cannot be made: when the work
/// directory is the current one (no work space is current, or its directory
/// is empty) and the failure has a note, the note's line goes on with
/// "; the work files go in the current directory, and TRACEMILL_WORK_DIR
/// names another one".
void NoteWorkDirectory(RunError& failure);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_WORK_SPACE_H_
