// The entry point's work: the banner, the command argument's checks and the
// command's route, by the command table.
#ifndef TRACEMILL_CLI_DISPATCHER_H_
#define TRACEMILL_CLI_DISPATCHER_H_

#include "io/console.h"

namespace tracemill {

/// Prints the banner on `console` (the program's, which the caller flushes)
/// and runs the command of argv[1] with it, in a work space of its
/// own (workspace/work_space.h: the directory TRACEMILL_WORK_DIR names, else the
/// current one; its lock is let go when the run ends); returns the exit code
/// of a run that succeeds. "--version" prints the version line and nothing
/// else, "--help" the banner and the usage page, both with exit code 0. A
/// run whose standard error is a terminal shows its progress there
/// (progress_line.h). Throws the RunError of a run that fails, with the
/// console's endings added: the usage page after a usage error (exit code
/// 4; also for no command argument, one longer than 11 characters, or a
/// letter that names no command), the command's example line after the
/// refusal of an existing output (exit code 2).
int Dispatch(int argc, char** argv, Console& console);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_DISPATCHER_H_
