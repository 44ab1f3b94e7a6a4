// The help command: "-h" and a page letter print one page, "-hz" all pages.
//
// Page letters: a about, u usage, and the letter of each command of the
// command table for its help page (h the help index).
#ifndef TRACEMILL_CLI_HELP_ROUTE_H_
#define TRACEMILL_CLI_HELP_ROUTE_H_

#include <string>

#include "workspace/run_context.h"

namespace tracemill {

/// The page of `letter`; the empty text for a letter that names no page.
std::string HelpPageText(char letter);

// What the route prints for a page letter, and the code the run ends with.
struct HelpAnswer {
  std::string text;
  int exit_code;
};

// The answer to `letter`, the third character of the command argument ('\0'
// when the argument has none):
//   a page letter                 that page, exit code 0;
//   'z'                           every page, each after "\n\n", exit code 0;
//   anything else                 "\nNo help for this command!\n" and the
//                                 usage page, exit code 4.
HelpAnswer AnswerHelp(char letter);

/// The route. The banner has been printed; neither the argument count nor
/// the minus sign is checked ("/hc" prints the convert page), further
/// arguments are ignored. Prints the answer on the run's console and
/// returns its exit code.
int RunHelp(int argc, char** argv, RunContext& run);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_HELP_ROUTE_H_
