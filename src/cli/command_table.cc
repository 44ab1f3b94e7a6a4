/*
 * Turns a command letter into what the dispatcher needs to run that command. Dispatch finds the
 * row with FindCommand, sizes the progress line from its sources and reads, then calls its route;
 * RouteOf parses the options and hands them to the command. The rows are constants, so a lookup
 * needs no set-up before it, and the pointers and spans handed out stay valid for the whole run.
 */
#include "cli/command_table.h"

#include "cli/command_args.h"
#include "cli/help_pages.h"
#include "cli/help_route.h"
#include "convert/convert_command.h"
#include "equalize/equalize_command.h"
#include "export/export_command.h"
#include "info/info_command.h"
#include "io/run_error.h"
#include "merge/merge_command.h"
#include "merge/nmerge_command.h"
#include "plots/plots_command.h"
#include "text_to_raw/text_to_raw_command.h"
#include "look/look_command.h"

namespace tracemill {

namespace {

// The route of a command whose options `parse` reads and `command` carries
// out in the run's work space, on its console.
template <auto parse, auto command>
int RouteOf(int argc, char** argv, RunContext& run) {
  // The arguments are parsed before the command is entered, so a usage error is thrown before the
  // command has done any work.
  command(run, parse(argc, argv));
  return kExitOk;
}

constexpr std::string_view kMergeExample = "\n        Example:  tracemill.exe -mo. ...  .\n";
constexpr std::string_view kPlainExample =
    "\n        Example:  tracemill.exe -moa in.raw out.raw  .\n";

constexpr std::string_view kInterpLetters = "oablvmcdstw";

// With 2 sources and 2 reads, merging files of 10 and 20 MB counts as 60 MB of expected reading;
// the 0 reads of 'h' keep the progress line off.
constexpr Command kCommands[] = {
    {'c', RouteOf<ParseConvertArguments, RunConvert>, ConvertHelpPage, kPlainExample, "oabszw", 1,
     2, 0},
    {'e', RouteOf<ParseEqualizeArguments, RunEqualize>, EqualizeHelpPage,
     "\n        Example:  tracemill.exe -eo in.raw out.raw 2001 .\n", kInterpLetters, 1, 2, 0},
    {'g', RouteOf<ParseLookArguments, RunLook>, LookHelpPage,
     "\n        Example:  tracemill.exe -go in.raw out.svg v(out) .\n", "o0123456789", 1, 2, 3},
    {'h', RunHelp, HelpIndexPage, "", "", 0, 0, 0},
    {'i', RouteOf<ParseInfoArguments, RunInfo>, InfoHelpPage, "", "v", 1, 1, 0},
    {'m', RouteOf<ParseMergeArguments, RunMerge>, MergeHelpPage, kMergeExample, kInterpLetters, 2,
     2, 0},
    {'n', RouteOf<ParseNMergeArguments, RunNMerge>, NMergeHelpPage, kMergeExample, kInterpLetters,
     2, 2, 0},
    {'p', RouteOf<ParsePlotsArguments, RunPlots>, PlotsHelpPage,
     "\n        Example:  tracemill.exe -po in.raw out.raw  .\n", "oabj", 1, 1, 0},
    {'t', RouteOf<ParseTextToRawArguments, RunTextToRaw>, TextToRawHelpPage, kPlainExample,
     "oabzw", 1, 1, 0},
    {'x', RouteOf<ParseExportArguments, RunExport>, ExportHelpPage,
     "\n        Example:  tracemill.exe -xo. ...  .\n", "ost0123456789idapqrc", 1, 2, 0},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

// The '\0' that Dispatch passes for an empty argument matches no row and gives null.
const Command* FindCommand(char letter) {
  for (const Command& command : kCommands) {
    if (command.letter == letter) return &command;
  }
  return nullptr;
}

}  // namespace tracemill
