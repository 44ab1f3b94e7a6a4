// The commands of the program, one row each: the letter that follows the
// minus sign of the command argument, the route that runs the command, its
// help page and the example line that ends the refusal of an existing
// output. A new command is one row here, the parse of its command line
// (command_args.h) and the file of its layer that carries it out.
#ifndef TRACEMILL_CLI_COMMAND_TABLE_H_
#define TRACEMILL_CLI_COMMAND_TABLE_H_

#include <span>
#include <string>
#include <string_view>

namespace tracemill {

struct Command {
  char letter;
  // Parses the command line (command_args.h) and runs the command; returns
  // the exit code of a run that succeeds, throws a RunError when it fails.
  int (*route)(int argc, char** argv);
  std::string (*helpPage)();
  std::string_view overwriteExample;  // empty for a command that writes no output
};

/// Every command, in the order of their letters.
std::span<const Command> Commands();

/// The command of `letter`; null when there is none.
const Command* FindCommand(char letter);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_COMMAND_TABLE_H_
