// The entry point's work: banner, command argument checks, route selection.
#ifndef TRACEMILL_CLI_DISPATCHER_H_
#define TRACEMILL_CLI_DISPATCHER_H_

namespace tracemill {

// Returns the exit code of a run that succeeds; throws a RunError when it
// fails.
int Dispatch(int argc, char** argv);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_DISPATCHER_H_
