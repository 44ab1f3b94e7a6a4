// Shell lines run by /bin/sh through popen.
#include "shell_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace tracemill::testing {

// Runs a command line through popen and gathers its output and exit code; the leading exec points
// standard error at the same pipe, so result.out holds both streams.
ShellResult RunShell(const std::string& command) {
  ShellResult result;
  const std::string line = "exec 2>&1; " + command;
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.out.append(buffer, n);
  }
  const int status = pclose(pipe);
  // A shell ended by a signal leaves exit_code at its initial value.
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

bool HaveCommand(const std::string& name) {
  return RunShell("command -v " + ShellQuoted(name) + " >/dev/null").exit_code == 0;
}

}  // namespace tracemill::testing
