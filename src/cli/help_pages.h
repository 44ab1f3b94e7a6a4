// The help index, the about page and the help page of each command.
//
// Every page is a fixed text: it takes no argument and reads nothing. A page
// is reached on the command line by "-h" and its letter:
//   a about   c convert   e equalize   h help index   i info
//   m merge   n n-merge   t text to raw   u usage   x export
#ifndef TRACEMILL_CLI_HELP_PAGES_H_
#define TRACEMILL_CLI_HELP_PAGES_H_

#include <string>

namespace tracemill {

// The text of the page of `letter` (the usage page for 'u'); the empty text
// for a letter that names no page.
std::string HelpPageText(char letter);

void PrintHelpIndex();
void PrintAbout();
void PrintConvertHelp();
void PrintEqualizeHelp();
void PrintInfoHelp();
void PrintMergeHelp();
void PrintNMergeHelp();
void PrintTextToRawHelp();
void PrintExportHelp();

}  // namespace tracemill

#endif  // TRACEMILL_CLI_HELP_PAGES_H_
