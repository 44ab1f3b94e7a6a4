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
// The dispatcher makes one work space for each run and passes it to what
// opens work files, sources and outputs; it also carries the run's observer
// of what its readers read (io/byte_io.h), which every reader it opens is
// given. Code that runs outside a run (a test of one function) has a work
// space of OutsideRun: its work files are created as safely, in the current
// directory, but without lock or record.
#ifndef TRACEMILL_WORKSPACE_WORK_SPACE_H_
#define TRACEMILL_WORKSPACE_WORK_SPACE_H_

#include <map>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "io/run_error.h"
#include "workspace/created_file.h"
#include "workspace/run_lock.h"

namespace tracemill {

inline constexpr const char* kWorkDirVariable = "TRACEMILL_WORK_DIR";
inline constexpr const char* kLockFile = "tmp$x$y%z&.lock";

class WorkSpace {
 public:
  /// The work space of a run in `directory` (empty: the current directory).
  explicit WorkSpace(std::string directory);
  struct OutsideRun {};
  /// The work space of code outside a run: the current directory, no lock,
  /// no record.
  explicit WorkSpace(OutsideRun);
  /// Releases the lock.
  ~WorkSpace();
  WorkSpace(const WorkSpace&) = delete;
  WorkSpace& operator=(const WorkSpace&) = delete;

  /// Whether this is a run's work space (with lock and record).
  bool in_run() const { return in_run_; }

  /// The observer of the readers opened for the run (null: none).
  ReadObserver* observer() const { return observer_; }
  /// Every reader opened for the run from now on tells `observer` (null:
  /// no one); the caller keeps it alive until it sets another.
  void set_observer(ReadObserver* observer) { observer_ = observer; }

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
  const bool in_run_ = true;
  ReadObserver* observer_ = nullptr;
  RunLock lock_;
  std::map<std::string, FileId> created_;
};

/// For `failure`, a work file or the lock of `space` that cannot be made:
/// when the work directory is the current one (outside a run, or an empty
/// directory) and the failure has a note, the note's line goes on with
/// "; the work files go in the current directory, and TRACEMILL_WORK_DIR
/// names another one".
void NoteWorkDirectory(const WorkSpace& space, RunError& failure);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_WORK_SPACE_H_
