#include "cli/routes.h"

namespace tracemill {

// Not built yet: the usage page, exit code 4.
void RunEqualize(RunState&, int, char**) { FailUsage(); }

}  // namespace tracemill
