// The about page, the help index and the help page of each command.
//
// Every page is a fixed text: it takes no argument and reads nothing. The
// help route (help_route.h) finds a command's page by the command table.
#ifndef TRACEMILL_CLI_HELP_PAGES_H_
#define TRACEMILL_CLI_HELP_PAGES_H_

#include <string>

namespace tracemill {

std::string AboutPage();          // -ha
std::string HelpIndexPage();      // -hh
std::string ConvertHelpPage();    // -hc
std::string EqualizeHelpPage();   // -he
std::string LookHelpPage();       // -hg
std::string InfoHelpPage();       // -hi
std::string MergeHelpPage();      // -hm
std::string NMergeHelpPage();     // -hn
std::string PlotsHelpPage();      // -hp
std::string TextToRawHelpPage();  // -ht
std::string ExportHelpPage();     // -hx

}  // namespace tracemill

#endif  // TRACEMILL_CLI_HELP_PAGES_H_
