// Whether a standard stream is a terminal (a console window on Windows),
// and how wide it is.
#ifndef TRACEMILL_PLATFORM_TERMINAL_H_
#define TRACEMILL_PLATFORM_TERMINAL_H_

#include <cstddef>

namespace tracemill {

enum class StandardStream { kInput, kOutput, kError };

/// True when `stream` is a terminal (a console on Windows; a pipe or a
/// file never is).
bool IsTerminal(StandardStream stream);

/// The columns of the terminal `stream` is; 0 when it is none or does not
/// say.
std::size_t TerminalWidth(StandardStream stream);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_TERMINAL_H_
