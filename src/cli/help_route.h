// The help command: "-h" and a page letter print one page, "-hz" all pages.
#ifndef TRACEMILL_CLI_HELP_ROUTE_H_
#define TRACEMILL_CLI_HELP_ROUTE_H_

#include <string>

namespace tracemill {

// What the route prints for a page letter, and the code the run ends with.
struct HelpAnswer {
  std::string text;
  int exit_code;
};

// The answer to `letter`, the third character of the command argument ('\0'
// when the argument has none):
//   a page letter (help_pages.h)  that page, exit code 0;
//   'z'                           every page, each after "\n\n", exit code 0;
//   anything else                 "\nNo help for this command!\n" and the
//                                 usage page, exit code 4.
HelpAnswer AnswerHelp(char letter);

// The route. The banner has been printed; neither the argument count nor the
// minus sign is checked ("/hc" prints the convert page), further arguments
// are ignored. Returns the answer's exit code.
int RunHelp(int argc, char** argv);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_HELP_ROUTE_H_
