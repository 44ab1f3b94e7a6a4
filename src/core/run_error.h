// How a run ends on an error: one exception type that carries the message
// the user sees and the exit code of the process.
//
// Any function may throw a RunError where it meets an error; nothing catches
// it on the way up but the entry point (main, and each fuzz target), which
// prints the message on standard output and ends the run with the code.
// Everything the run opened is closed by its destructor on the way, and what
// was written to a file stays in it (byte_io.h).
//
// Exit codes: 0 success, 1 file or input error, 2 output exists,
// 3 bad range or unequal sweeps, 4 usage error.
#ifndef TRACEMILL_CORE_RUN_ERROR_H_
#define TRACEMILL_CORE_RUN_ERROR_H_

#include <string>

namespace tracemill {

enum ExitCode {
  kExitOk = 0,
  kExitInputError = 1,
  kExitOutputExists = 2,
  kExitBadRange = 3,
  kExitUsage = 4,
};

struct RunError {
  int exitCode;
  std::string message;  // printed as it stands, its line ends included
};

/// Throws RunError{exitCode, message}.
[[noreturn]] void Fail(int exitCode, std::string message);

/// Throws "\nERROR: Couldn't open file:>>>name<<<\n", exit code 1.
[[noreturn]] void FailOpen(const std::string& name);

/// Throws "\nERROR: Couldn't write file:>>>name<<<\n", exit code 1.
[[noreturn]] void FailWrite(const std::string& name);

/// Throws "\nERROR: A directory has the name of a work file:>>>name<<<\n",
/// exit code 1.
[[noreturn]] void FailDirectoryAt(const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_RUN_ERROR_H_
