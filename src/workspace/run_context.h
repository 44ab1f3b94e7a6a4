// What a command runs with: the run's work space (its work files, lock and
// readers' observer) and the console its report goes to. The entry point
// (the dispatcher, the library's commands) makes both and passes them
// together to the command, which passes them on to what opens files and
// what prints.
#ifndef TRACEMILL_WORKSPACE_RUN_CONTEXT_H_
#define TRACEMILL_WORKSPACE_RUN_CONTEXT_H_

#include "io/console.h"
#include "workspace/work_space.h"

namespace tracemill {

struct RunContext {
  WorkSpace& space;
  Console& console;
};

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_RUN_CONTEXT_H_
