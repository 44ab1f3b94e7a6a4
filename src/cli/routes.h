// The routes of the commands: each carries out one command from its
// argument checks to the end of the run; each returns the exit code of a run
// that succeeds and throws a RunError when it fails.
#ifndef TRACEMILL_CLI_ROUTES_H_
#define TRACEMILL_CLI_ROUTES_H_

#include <string>

#include "cli/run_state.h"

namespace tracemill {

int RunConvert(RunState& run, int argc, char** argv);     // -c
int RunEqualize(RunState& run, int argc, char** argv);    // -e
int RunHelp(int argc, char** argv);                       // -h
int RunInfo(RunState& run, int argc, char** argv);        // -i
int RunMerge(RunState& run, int argc, char** argv);       // -m
int RunNMerge(RunState& run, int argc, char** argv);      // -n
int RunTextToRaw(RunState& run, int argc, char** argv);   // -t
int RunExport(RunState& run, int argc, char** argv);      // -x

// Fails with `message` and the usage page, exit code 4.
[[noreturn]] void FailUsage(const std::string& message = "");

}  // namespace tracemill

#endif  // TRACEMILL_CLI_ROUTES_H_
