#include "cli/dispatcher.h"

#include <cstring>

#include "cli/option_block.h"
#include "cli/routes.h"
#include "cli/usage_page.h"
#include "core/console.h"

namespace tracemill {

void FailUsage() {
  PrintUsage();
  EndRun(kExitUsage);
}

void Dispatch(int argc, char** argv) {
  PrintBanner();
  if (argc < 2) FailUsage();
  if (std::strlen(argv[1]) > kMaxCommandArgument) {
    Print("ERROR: Command argument too long!\n");
    FailUsage();
  }
  static RunState run;  // lives for the whole run
  char letter = argv[1][0] != '\0' ? argv[1][1] : '\0';
  switch (letter) {
    case 'c': RunConvert(run, argc, argv);
    case 'e': RunEqualize(run, argc, argv);
    case 'h': RunHelp(argc, argv);
    case 'i': RunInfo(run, argc, argv);
    case 'm': RunMerge(run, argc, argv);
    case 'n': RunNMerge(run, argc, argv);
    case 't': RunTextToRaw(run, argc, argv);
    case 'x': RunExport(run, argc, argv);
    default: FailUsage();
  }
}

}  // namespace tracemill
