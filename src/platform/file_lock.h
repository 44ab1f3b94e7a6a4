// An advisory lock on a whole file, held by an open handle until it is
// closed: here flock (so two opens in one process exclude each other too),
// on Windows LockFileEx. Other programs that do not ask for the lock are not
// kept out. On Windows the lock file is opened without sharing its
// deletion, so it cannot be removed while a holder or a waiter has it open:
// there the lock file stays, and every run locks that one file.
#ifndef TRACEMILL_PLATFORM_FILE_LOCK_H_
#define TRACEMILL_PLATFORM_FILE_LOCK_H_

#include <string>

#include "platform/file.h"

namespace tracemill {

/// Opens the regular file `path` for reading, made (0644 less the umask)
/// when missing, no link followed and no FIFO waited on, and lets every user
/// read it where the process owns it (nothing on Windows); closed when it
/// cannot, errno ELOOP or ENXIO when something else stands there (a link, a
/// socket, a FIFO: worth a new try once it is removed).
File OpenLockFile(const std::string& path);

/// What a try for the lock finds.
enum class LockTry { kTaken, kBusy, kNoLocks };

/// Takes the lock of `file` at once if it is free: kTaken; kBusy when
/// another holder has it; kNoLocks when the file system keeps no locks.
LockTry TryLock(File& file);

/// Waits until the lock of `file` is taken; false when the file system
/// keeps no locks.
bool WaitLock(File& file);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_FILE_LOCK_H_
