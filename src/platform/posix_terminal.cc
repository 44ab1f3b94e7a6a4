// Terminals on POSIX: isatty and the window size of the terminal driver.
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tracemill {

namespace {

int Fd(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return STDIN_FILENO;
    case StandardStream::kOutput: return STDOUT_FILENO;
    case StandardStream::kError: break;
  }
  return STDERR_FILENO;
}

}  // namespace

bool IsTerminal(StandardStream stream) { return isatty(Fd(stream)) == 1; }

std::size_t TerminalWidth(StandardStream stream) {
  struct winsize size;
  if (!IsTerminal(stream) || ioctl(Fd(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace tracemill
