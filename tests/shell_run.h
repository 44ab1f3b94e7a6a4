// Shell command lines for the tests of what lies around the program: the
// build, the install, the package, the manual page and the completion.
#ifndef TRACEMILL_TESTS_SHELL_RUN_H_
#define TRACEMILL_TESTS_SHELL_RUN_H_

#include <string>

namespace tracemill::testing {

struct ShellResult {
  int exit_code = -1;  // of the command line; -1 when it did not end by itself
  std::string out;     // standard output and standard error, as they came
};

/// Runs `command` with /bin/sh -c, standard error joined to standard output.
/// On Windows nothing runs: exit code -1, and `out` says why.
ShellResult RunShell(const std::string& command);

/// True when the shell finds the program `name`; false on Windows.
bool HaveCommand(const std::string& name);

/// `text` quoted for the shell: in single quotes, a quote as '\''.
std::string ShellQuoted(const std::string& text);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_SHELL_RUN_H_
