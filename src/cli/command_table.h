// The commands of the program, one row each: the letter that follows the
// minus sign of the command argument, the route that runs the command, its
// help page, the example line that ends the refusal of an existing output,
// the option letters it reads, and how much it reads (for the progress line,
// progress_line.h). A new command is one row here, the parse of its command
// line (command_args.h) and the file of its layer that carries it out.
#ifndef TRACEMILL_CLI_COMMAND_TABLE_H_
#define TRACEMILL_CLI_COMMAND_TABLE_H_

#include <span>
#include <string>
#include <string_view>

#include "workspace/run_context.h"

namespace tracemill {

struct Command {
  char letter;
  // Parses the command line (command_args.h) and runs the command in the
  // run's work space, printing on its console; returns the exit code of a
  // run that succeeds, throws a RunError when it fails.
  int (*route)(int argc, char** argv, RunContext& run);
  std::string (*helpPage)();
  std::string_view overwriteExample;  // empty for a command that writes no output
  // The option letters the parse of the command line reads (command_args.h),
  // each once; the page letters of -h are those of HelpPageText.
  std::string_view letters;
  // How many arguments after the command argument name sources.
  int sources;
  // How many times a run reads as many bytes as its binary sources hold:
  // once for the header scan and clean-up pass, once more for a command
  // that then reads the cleaned copy.
  int reads;
  // The argument (its index in argv) that, given as "-", makes standard
  // output the command's output, so that the run's text goes to standard
  // error (Console::SendToStandardError, io/console.h); 0 for a command
  // that takes no such argument.
  int standardOutputArgument;
};

/// Every command, in the order of their letters.
std::span<const Command> Commands();

/// The command of `letter`; null when there is none.
const Command* FindCommand(char letter);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_COMMAND_TABLE_H_
