// On Windows the tests have no POSIX shell: no shell line runs, and no
// program is found, so the tests that need one skip.
#include "shell_run.h"

namespace tracemill::testing {

ShellResult RunShell(const std::string& command) {
  ShellResult result;
  result.out = "not run: Windows has no POSIX shell for \"" + command + "\"\n";
  return result;
}

bool HaveCommand(const std::string&) { return false; }

}  // namespace tracemill::testing
