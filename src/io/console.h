// Console output: all messages, reports and pages go to standard output
// through Print, in the program's own formatter (format.h). Standard error
// gets only a run's note that it waits for another (PrintNote) and, on a
// terminal, the progress line (cli/progress_line.h), and the note of a
// failed run, why a file could not be opened or written (run_error.h).
// A run whose output is standard output itself sends the console's text to
// standard error instead (SendConsoleToStandardError), ahead of its notes.
//
// The console is one buffered writer for the whole process. Its text reaches
// standard output when the buffer fills and when FlushConsole is called: the
// entry point (main, each fuzz target) calls it at the end of every run, on
// every path.
#ifndef TRACEMILL_IO_CONSOLE_H_
#define TRACEMILL_IO_CONSOLE_H_

#include <string_view>

#include "numbers/format.h"

namespace tracemill {

/// Writes `text` to standard output (buffered).
void Print(std::string_view text);

/// Formats with the program's formatter and writes to standard output.
template <typename... Args>
void PrintF(std::string_view format, const Args&... args) {
  Print(Format(format, args...));
}

/// Hands everything printed so far to standard output.
void FlushConsole();

/// Writes `text` to standard error at once (after the console's text
/// when that goes there too).
void PrintNote(std::string_view text);

/// From now on what Print writes goes to standard error, which leaves
/// standard output to a run's output. What was printed before and is still
/// in the console's buffer stays on standard output.
void SendConsoleToStandardError();

}  // namespace tracemill

#endif  // TRACEMILL_IO_CONSOLE_H_
