#include "cli/dispatcher.h"

#include <cstdlib>
#include <cstring>

#include "cli/command_args.h"
#include "cli/command_table.h"
#include "cli/option_block.h"
#include "cli/usage_page.h"
#include "core/run_error.h"
#include "core/work_space.h"

namespace tracemill {

int Dispatch(int argc, char** argv) {
  PrintBanner();
  // The run's work files and lock: where the environment says, else here.
  const char* work_directory = std::getenv(kWorkDirVariable);
  WorkSpace work_space(work_directory != nullptr ? work_directory : "");
  const Command* command = nullptr;
  try {
    if (argc < 2) FailUsage();
    if (std::strlen(argv[1]) > kMaxCommandArgument) {
      FailUsage("ERROR: Command argument too long!\n");
    }
    command = FindCommand(argv[1][0] != '\0' ? argv[1][1] : '\0');
    if (command == nullptr) FailUsage();
    return command->route(argc, argv);
  } catch (RunError& error) {
    if (error.exitCode == kExitUsage) error.message += UsagePageText();
    if (error.exitCode == kExitOutputExists && command != nullptr) {
      error.message += command->overwriteExample;
    }
    throw;
  }
}

}  // namespace tracemill
