#include "cli/dispatcher.h"

#include <cstring>
#include <memory>

#include "cli/command_args.h"
#include "cli/command_table.h"
#include "cli/option_block.h"
#include "cli/progress_line.h"
#include "cli/usage_page.h"
#include "io/byte_io.h"
#include "io/run_error.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/file_entry.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// The bytes a run of `command` is expected to read: its sources' size times
// its reads; 0 when a source is no regular file (a pipe) or not given.
std::uint64_t ExpectedReads(const Command& command, int argc, char** argv) {
  if (argc < 2 + command.sources) return 0;
  std::uint64_t size = 0;
  for (int i = 0; i < command.sources; ++i) {
    const EntryFacts facts = LookAt(argv[2 + i], true);
    if (facts.kind != EntryKind::kRegular) return 0;
    size += facts.size;
  }
  return size * static_cast<std::uint64_t>(command.reads);
}

// True when the command line gives "-" where its command takes standard
// output for its output.
bool OutputIsStandardOutput(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '\0') return false;
  const Command* command = FindCommand(argv[1][1]);
  const int at = command != nullptr ? command->standardOutputArgument : 0;
  return at > 0 && at < argc && std::strcmp(argv[at], "-") == 0;
}

}  // namespace

int Dispatch(int argc, char** argv, Console& console) {
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    console.Print(kVersionLine);
    return kExitOk;
  }
  // The run's text, the banner first, leaves standard output to the output.
  if (OutputIsStandardOutput(argc, argv)) console.SendToStandardError();
  console.Print(BannerText());
  // The run's work files and lock: where the environment says, else here.
  std::string work_directory;
  EnvironmentValue(kWorkDirVariable, &work_directory);
  WorkSpace work_space(work_directory, &console);
  const Command* command = nullptr;
  try {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
      console.Print(UsagePageText());
      return kExitOk;
    }
    if (argc < 2) FailUsage();
    if (std::strlen(argv[1]) > kMaxCommandArgument) {
      FailUsage("ERROR: Command argument too long!\n");
    }
    command = FindCommand(argv[1][0] != '\0' ? argv[1][1] : '\0');
    if (command == nullptr) FailUsage();
    // The progress line on standard error, erased when the run ends here.
    ByteWriter terminal;
    std::unique_ptr<ProgressLine> progress;
    if (command->reads > 0 && ProgressWanted()) {
      terminal.Attach(StandardError());
      progress = std::make_unique<ProgressLine>(argv[1], ExpectedReads(*command, argc, argv),
                                                terminal, true);
    }
    ObservedReads observed(work_space, progress.get());
    RunContext run{work_space, console};
    return command->route(argc, argv, run);
  } catch (RunError& error) {
    if (error.exitCode == kExitUsage) error.message += UsagePageText();
    if (error.exitCode == kExitOutputExists && command != nullptr) {
      error.message += command->overwriteExample;
    }
    throw;
  }
}

}  // namespace tracemill
