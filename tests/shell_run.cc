// What the shell lines of the tests share; they are run by
// shell_run_posix.cc (and, on Windows, not at all: shell_run_win32.cc).
#include "shell_run.h"

namespace tracemill::testing {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace tracemill::testing
