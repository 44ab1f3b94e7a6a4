// The work space of one run: the directory of its work files and of its
// lock, the lock itself, what each work file the run created is, and the
// work files themselves.
//
// The directory is the one TRACEMILL_WORK_DIR names, or the current
// directory when it is not set or empty; work-file names are taken relative
// to it (an absolute name stays as it is). The lock, "tmp$x$y%z&.lock" in
// that directory (run_lock.h), is taken before the run creates its first
// work file and held until the work space ends, so that runs sharing the
// directory take turns. Every work file the run creates is recorded by its
// device and inode, so that opening it again finds the file the run made.
//
// The dispatcher makes one work space for each run and passes it to what
// opens work files, sources and outputs; it also carries the run's observer
// of what its readers read (io/byte_io.h), which every reader it opens is
// given, and the console that hears that the run waits for the lock. Code
// that runs outside a run (a test of one function) has a work
// space of OutsideRun: its work files are created as safely, in the current
// directory, but without lock or record.
//
// The work files: fixed names in the work directory, rewritten by every run
// that reads raw files and left behind.
//   _1   header copy of input 1, then the whole cleaned input 1
//   _0   scratch of the clean-up pass, then the cleaned header alone
//   _2   the same as _1 for the second input of merge and n-merge
//   _12  the header of a merged file
//   _3, _4  the export's transposed rows so far, used in turn
//   _5, _6  the copy of a source that cannot be read twice (a pipe, "-"),
//           of the first and of the second source (workspace/source_file.h)
//   _7   the plots that -pj joins, one after another under the first one's
//        header, before they are taken in as one source
// Every work file is opened through the functions below, in the run's work
// space, with its name as the constants give it (or a path of the caller's
// own). A reader opened on one tells the work space's observer.
//
// A work file is made anew by each run: whatever stands under its name is
// removed first (never written through: a link planted there leaves its
// target alone) and the file is created exclusively without following
// links. A directory under the name fails the run (FailDirectoryAt). Opened
// again, for reading or writing, it must be the file this run created there;
// one that another program replaced fails the run with
// "\nERROR: A work file was replaced by another program:>>>name<<<\n",
// exit code 1. A file that cannot be created or opened fails it with
// FailOpen; the name in the messages is the file's path.
#ifndef TRACEMILL_WORKSPACE_WORK_SPACE_H_
#define TRACEMILL_WORKSPACE_WORK_SPACE_H_

#include <map>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "io/cancel_check.h"
#include "io/console.h"
#include "io/run_error.h"
#include "workspace/created_file.h"
#include "workspace/run_lock.h"

namespace tracemill {

inline constexpr const char* kWorkDirVariable = "TRACEMILL_WORK_DIR";
inline constexpr const char* kLockFile = "tmp$x$y%z&.lock";

inline constexpr const char* kWorkFile0 = "tmp$x$y%z&_0.tmp";
inline constexpr const char* kWorkFile1 = "tmp$x$y%z&_1.tmp";
inline constexpr const char* kWorkFile2 = "tmp$x$y%z&_2.tmp";
inline constexpr const char* kWorkFile12 = "tmp$x$y%z&_12.tmp";
inline constexpr const char* kWorkFile3 = "tmp$x$y%z&_3.tmp";
inline constexpr const char* kWorkFile4 = "tmp$x$y%z&_4.tmp";
inline constexpr const char* kWorkFile5 = "tmp$x$y%z&_5.tmp";
inline constexpr const char* kWorkFile6 = "tmp$x$y%z&_6.tmp";
inline constexpr const char* kWorkFile7 = "tmp$x$y%z&_7.tmp";

class WorkSpace {
 public:
  /// The work space of a run in `directory` (empty: the current directory);
  /// the note that the run waits for the lock goes to `notes` (null: none).
  explicit WorkSpace(std::string directory, Console* notes = nullptr);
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
  /// A wait for the lock asks `cancel` (null: none) now and then; the
  /// caller keeps it alive while the work space lives.
  void set_cancel(CancelCheck* cancel) { cancel_ = cancel; }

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
  CancelCheck* cancel_ = nullptr;
  Console* const notes_ = nullptr;
  RunLock lock_;
  std::map<std::string, FileId> created_;
};

/// For `failure`, a work file or the lock of `space` that cannot be made:
/// when the work directory is the current one (outside a run, or an empty
/// directory) and the failure has a note, the note's line goes on with
/// "; the work files go in the current directory, and TRACEMILL_WORK_DIR
/// names another one".
void NoteWorkDirectory(const WorkSpace& space, RunError& failure);

/// Creates the work file `name` anew and opens `out` on it, after taking the
/// run's lock when this is its first work file.
void CreateWorkFile(WorkSpace& space, ByteWriter& out, const std::string& name);

/// Opens the work file `name` for reading.
void OpenWorkFile(const WorkSpace& space, ByteReader& in, const std::string& name);

/// Opens the work file `name` for writing behind its end (`append`) or over
/// its first bytes.
void ReopenWorkFile(const WorkSpace& space, ByteWriter& out, const std::string& name, bool append);

/// Whether `name` denotes one of the work files of the work directory, or
/// its lock, by whatever path: "tmp$x$y%z&_<digits>.tmp" or
/// "tmp$x$y%z&.lock" there, whether it exists or not; so does a symbolic
/// link that has such a name, or on whose way to its file one stands.
bool IsWorkFile(const WorkSpace& space, const std::string& name);

/// Removes the work file `name` when it is the file this run created there
/// (outside a run: whatever file has the name). Never throws.
void RemoveWorkFile(const WorkSpace& space, const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_WORK_SPACE_H_
