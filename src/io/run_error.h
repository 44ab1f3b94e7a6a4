// How a run ends on an error: one exception type that carries the message
// the user sees and the exit code of the process.
//
// Any function may throw a RunError where it meets an error; nothing catches
// it on the way up but the entry point (main, and each fuzz target), which
// prints the message on standard output and ends the run with the code.
// Everything the run opened is closed by its destructor on the way, and what
// was written to a file stays in it (byte_io.h). A failure of the system
// (a file that cannot be opened or written) also carries a note, one line
// that says why in the program's words ("couldn't write out.raw: no space
// left on the device"); the entry point writes it on standard error, so
// that standard output stays as it is.
//
// Exit codes: 0 success, 1 file or input error, 2 output exists,
// 3 bad range or unequal sweeps, 4 usage error; 130 a run its host stopped
// (io/cancel_check.h; the program itself never stops so, Ctrl-C ends it by
// the signal).
#ifndef TRACEMILL_IO_RUN_ERROR_H_
#define TRACEMILL_IO_RUN_ERROR_H_

#include <string>

namespace tracemill {

enum ExitCode {
  kExitOk = 0,
  kExitInputError = 1,
  kExitOutputExists = 2,
  kExitBadRange = 3,
  kExitUsage = 4,
  kExitCancelled = 130,
};

struct RunError {
  int exitCode;
  std::string message;  // printed as it stands, its line ends included
  std::string note = {};  // for standard error: one line with its line feed, or empty
};

/// Throws RunError{exitCode, message}.
[[noreturn]] void Fail(int exitCode, std::string message);

/// What the system error `error` (an errno value) means, in the program's
/// words: "no space left on the device", "the file-size limit is reached",
/// "a directory", "no permission", "a read-only file system", "a name too
/// long", ...
std::string FailureReason(int error);

/// Throws "\nERROR: Couldn't open file:>>>name<<<\n", exit code 1; with
/// `error` (an errno value, 0: unknown) its note
/// "couldn't open name: <FailureReason>\n".
[[noreturn]] void FailOpen(const std::string& name, int error = 0);

/// Throws "\nERROR: Couldn't write file:>>>name<<<\n", exit code 1; with
/// `error` its note "couldn't write name: <FailureReason>\n".
[[noreturn]] void FailWrite(const std::string& name, int error = 0);

/// Throws "\nERROR: Stopped at the caller's request.\n", exit code 130.
[[noreturn]] void FailCancelled();

/// Throws "\nERROR: A directory has the name of a work file:>>>name<<<\n",
/// exit code 1.
[[noreturn]] void FailDirectoryAt(const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_IO_RUN_ERROR_H_
