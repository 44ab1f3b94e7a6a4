// The routes of the commands: each carries out one command from its
// argument checks to the end of the run, which it ends with EndRun.
#ifndef TRACEMILL_CLI_ROUTES_H_
#define TRACEMILL_CLI_ROUTES_H_

#include "cli/run_state.h"

namespace tracemill {

[[noreturn]] void RunConvert(RunState& run, int argc, char** argv);     // -c
[[noreturn]] void RunEqualize(RunState& run, int argc, char** argv);    // -e
[[noreturn]] void RunHelp(int argc, char** argv);                       // -h
[[noreturn]] void RunInfo(RunState& run, int argc, char** argv);        // -i
[[noreturn]] void RunMerge(RunState& run, int argc, char** argv);       // -m
[[noreturn]] void RunNMerge(RunState& run, int argc, char** argv);      // -n
[[noreturn]] void RunTextToRaw(RunState& run, int argc, char** argv);   // -t
[[noreturn]] void RunExport(RunState& run, int argc, char** argv);      // -x

// Prints the usage page and ends with exit code 4.
[[noreturn]] void FailUsage();

}  // namespace tracemill

#endif  // TRACEMILL_CLI_ROUTES_H_
