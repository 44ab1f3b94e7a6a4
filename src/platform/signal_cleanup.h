// What becomes of a run that a signal ends, for the files it leaves and the
// line it draws on a terminal.
//
// A file-size limit (RLIMIT_FSIZE) would end the run with SIGXFSZ; it is
// ignored, so that the write past the limit fails (EFBIG) and the run ends
// with its write error, as for a full disk. SIGINT, SIGTERM, SIGHUP and
// SIGPIPE (Ctrl-C, a kill, a closed terminal or pipe) end the run as they
// would, after removing the files registered here: the temporary files of
// outputs not yet complete (workspace/output_file.h), the lock of the run's work
// directory (workspace/run_lock.h), a copy of a source cut short
// (workspace/source_file.h), and covering with blanks the
// line registered here: the progress line (cli/progress_line.h). The
// handler does only that, with async-signal-safe calls (unlink, write), and
// then raises the signal again with its default action. A signal that the run's parent has set to be ignored
// stays ignored. SIGKILL cannot be caught: a killed run leaves its
// temporary file, whose name says what it is.
//
// The registrations are a fixed record of slots that the handler only reads:
// filling or forgetting a slot is safe while the handler may run, whether it
// interrupts the program (a POSIX signal) or runs on a thread of its own (a
// console handler on Windows, for Ctrl-C, Ctrl-Break and a closed console,
// which removes the same files and ends the process with the same code).
#ifndef TRACEMILL_PLATFORM_SIGNAL_CLEANUP_H_
#define TRACEMILL_PLATFORM_SIGNAL_CLEANUP_H_

#include <cstddef>
#include <string>

namespace tracemill {

/// Installs the handling described above; called once by the entry point.
/// Without it the registrations below are kept but nothing acts on them.
void InstallSignalCleanup();

/// Registers `path` for removal should a signal end the run; returns the
/// slot to forget, or -1 when all slots are taken (the file may then stay).
int RemoveOnSignal(const std::string& path);

/// Forgets the registration of `slot` (nothing for -1).
void ForgetOnSignal(int slot);

/// Registers the line a signal that ends the run erases: the last `width`
/// characters on standard error (at most 255), covered by "\r", blanks and
/// "\r"; width 0 forgets it.
void EraseOnSignal(std::size_t width);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_SIGNAL_CLEANUP_H_
