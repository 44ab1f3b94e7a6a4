// Console output and the end of a run.
//
// All messages, reports and pages go to standard output through Print, in
// the program's own formatter (format.h). A run ends with EndRun, which
// flushes standard output and every open file writer and exits with the code.
//
// Exit codes: 0 success, 1 file or input error, 2 output exists,
// 3 bad range or unequal sweeps, 4 usage error.
#ifndef TRACEMILL_CORE_CONSOLE_H_
#define TRACEMILL_CORE_CONSOLE_H_

#include <string>
#include <string_view>

#include "core/format.h"

namespace tracemill {

enum ExitCode {
  kExitOk = 0,
  kExitInputError = 1,
  kExitOutputExists = 2,
  kExitBadRange = 3,
  kExitUsage = 4,
};

// Writes text to standard output (buffered).
void Print(std::string_view text);

// Formats with the program's formatter and writes to standard output.
template <typename... Args>
void PrintF(std::string_view format, const Args&... args) {
  Print(Format(format, args...));
}

// Flushes standard output and all open writers, then ends the process.
[[noreturn]] void EndRun(int exit_code);

// A harness that runs routes inside its own process (the fuzz targets) may
// have EndRun hand the exit code to `handler` after the flush instead of
// ending the process. The handler must not return: it throws, and the
// harness catches. Without a handler (nullptr, the default) EndRun exits.
using EndRunHandler = void (*)(int exit_code);
void SetEndRunHandler(EndRunHandler handler);

// Prints "\nERROR: Couldn't open file:>>>name<<<\n" and ends with code 1.
[[noreturn]] void FailOpen(const std::string& name);

// Prints "\nERROR: Couldn't write file:>>>name<<<\n" and ends with code 1.
[[noreturn]] void FailWrite(const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_CONSOLE_H_
