#include "cli/dispatcher.h"

#include <cstring>

#include "cli/option_block.h"
#include "cli/routes.h"
#include "cli/usage_page.h"
#include "core/console.h"

namespace tracemill {

void FailUsage(const std::string& message) { Fail(kExitUsage, message + UsagePageText()); }

int Dispatch(int argc, char** argv) {
  PrintBanner();
  if (argc < 2) FailUsage();
  if (std::strlen(argv[1]) > kMaxCommandArgument) {
    FailUsage("ERROR: Command argument too long!\n");
  }
  static RunState run;  // lives for the whole run
  char letter = argv[1][0] != '\0' ? argv[1][1] : '\0';
  switch (letter) {
    case 'c': return RunConvert(run, argc, argv);
    case 'e': return RunEqualize(run, argc, argv);
    case 'h': return RunHelp(argc, argv);
    case 'i': return RunInfo(run, argc, argv);
    case 'm': return RunMerge(run, argc, argv);
    case 'n': return RunNMerge(run, argc, argv);
    case 't': return RunTextToRaw(run, argc, argv);
    case 'x': return RunExport(run, argc, argv);
    default: FailUsage();
  }
}

}  // namespace tracemill
