#include "workspace/run_lock.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "io/console.h"
#include "io/run_error.h"
#include "platform/file_entry.h"
#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "platform/signal_cleanup.h"

namespace tracemill {

namespace {

constexpr auto kQuietWait = std::chrono::seconds(1);
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Opens the lock file `path`, made when missing; an entry that is no
// regular file is removed first.
File OpenLock(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const EntryKind kind = LookAt(path, false).kind;
    if (kind == EntryKind::kDirectory) FailDirectoryAt(path);
    if (kind == EntryKind::kLink || kind == EntryKind::kOther) RemoveName(path);
    File file = OpenLockFile(path);
    if (file.is_open()) return file;
    if (errno == ELOOP || errno == ENXIO) continue;  // a link or a socket came in between
    FailOpen(path, errno);
  }
  FailOpen(path);
}

// Takes the lock of `file`: at once when it is free, else after waiting,
// with the note to `notes` once the wait has lasted a second (unless
// `noted`). With `cancel` the wait goes on by tries, asking it between
// them; without, it ends in the system's wait for the lock.
void LockFile(File& file, Console* notes, bool& noted, CancelCheck* cancel) {
  const auto start = std::chrono::steady_clock::now();
  auto asked = start;
  for (LockTry got; (got = TryLock(file)) != LockTry::kTaken;) {
    if (got == LockTry::kNoLocks) return;  // no locks here: run unlocked
    const auto now = std::chrono::steady_clock::now();
    if (cancel != nullptr && now - asked >= kCancelWaitInterval) {
      asked = now;
      cancel->Ask();
    }
    if (now - start < kQuietWait) {
      std::this_thread::sleep_for(kPollInterval);
      continue;
    }
    if (!noted && notes != nullptr) notes->PrintNote(kWaitingNote);
    noted = true;
    if (cancel != nullptr) {
      std::this_thread::sleep_for(kPollInterval);
      continue;
    }
    WaitLock(file);
    return;
  }
}

// True when the file under `path` is still the open `file`.
bool StillNamed(const File& file, const std::string& path) {
  FileId held, named;
  return IdOfOpenFile(file, &held) && IdOfEntry(path, &named) && held == named;
}

}  // namespace

RunLock::~RunLock() { Release(); }

void RunLock::Acquire(const std::string& path, Console* notes, CancelCheck* cancel) {
  Release();
  bool noted = false;
  for (;;) {
    File file = OpenLock(path);
    LockFile(file, notes, noted, cancel);
    // The file under the name must still be the one locked: the run that
    // held it may have removed it, and another made a new one.
    if (StillNamed(file, path)) {
      file_ = std::move(file);
      path_ = path;
      signal_slot_ = RemoveOnSignal(path_);
      return;
    }
  }
}

void RunLock::Release() {
  if (!file_.is_open()) return;
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  // Only the file this run holds is removed.
  if (StillNamed(file_, path_)) RemoveName(path_);
  file_.Close();
  path_.clear();
}

}  // namespace tracemill
