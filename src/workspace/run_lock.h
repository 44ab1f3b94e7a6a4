// One run at a time in a directory: an advisory lock (platform/file_lock.h)
// on a lock file there, held by the run that works in the directory.
//
// A run that finds the lock taken waits for it; once it has waited a second
// it says so among the run's notes (standard error for the program), once:
// "waiting for another run in this directory". The run that holds the lock
// removes the lock file when it lets go, and so does a signal that ends it (platform/signal_cleanup.h), so none stays
// behind (on Windows the removal fails and the file stays, platform/file_lock.h). A run that was waiting on a file thus removed
// (or replaced) finds a different file under the name once it has the lock,
// and tries again with that one: no two runs ever hold the locks of two
// different files at once. A link or another kind of file planted under the
// name is removed and a regular file made in its place. On a file system
// that keeps no locks the run goes
// on without.
#ifndef TRACEMILL_WORKSPACE_RUN_LOCK_H_
#define TRACEMILL_WORKSPACE_RUN_LOCK_H_

#include <chrono>
#include <string>

#include "io/cancel_check.h"
#include "io/console.h"
#include "platform/file.h"

namespace tracemill {

inline constexpr const char* kWaitingNote = "waiting for another run in this directory\n";

/// How often a wait for the lock asks its cancel check.
inline constexpr std::chrono::milliseconds kCancelWaitInterval{50};

class RunLock {
 public:
  RunLock() = default;
  /// Release().
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  /// Takes the lock of the file `path`, making the file when it is missing,
  /// and waits as long as another run holds it, telling `notes` so once
  /// (kWaitingNote; null: no one) and, with `cancel`, asking it every
  /// kCancelWaitInterval (null: waits without a question). Throws
  /// FailOpen(path) when the file can be neither opened nor made,
  /// FailDirectoryAt(path) when a directory has the name, FailCancelled
  /// when `cancel` stops the wait.
  void Acquire(const std::string& path, Console* notes = nullptr, CancelCheck* cancel = nullptr);

  /// Removes the lock file and lets go of the lock; nothing when not held.
  void Release();

  bool held() const { return file_.is_open(); }

 private:
  File file_;
  std::string path_;
  int signal_slot_ = -1;
};

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_RUN_LOCK_H_
