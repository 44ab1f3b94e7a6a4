// What the shell lines of the tests share; they are run by
// posix_shell_run.cc (and, on Windows, not at all: win32_shell_run.cc).
#include "shell_run.h"

namespace tracemill::testing {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Closes the quotes, adds an escaped quote, reopens: it's gives 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace tracemill::testing
