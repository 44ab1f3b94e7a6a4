// The help route: picks the page by the third character of the command
// argument and prints it.
#include "cli/help_route.h"

#include <string>
#include <string_view>
#include <utility>

#include "cli/command_table.h"
#include "cli/help_pages.h"
#include "cli/usage_page.h"
#include "io/run_error.h"

namespace tracemill {

namespace {

// The pages that "-hz" prints, in order; the usage page stands twice.
constexpr std::string_view kAllPages = "auceimnuxth";

constexpr std::string_view kNoHelp = "\nNo help for this command!\n";

}  // namespace

std::string HelpPageText(char letter) {
  if (letter == 'a') return AboutPage();
  if (letter == 'u') return UsagePageText();
  const Command* command = FindCommand(letter);
  return command != nullptr ? command->helpPage() : std::string();
}

HelpAnswer AnswerHelp(char letter) {
  if (letter == 'z') {
    std::string text;
    for (char page : kAllPages) {
      text += "\n\n";
      text += HelpPageText(page);
    }
    return {std::move(text), kExitOk};
  }
  std::string page = HelpPageText(letter);
  if (!page.empty()) return {std::move(page), kExitOk};
  return {std::string(kNoHelp) + UsagePageText(), kExitUsage};
}

int RunHelp(int argc, char** argv, RunContext& run) {
  // The page letter: the third character, if the argument has one.
  const std::string_view command = argc >= 2 ? std::string_view(argv[1]) : std::string_view();
  const char letter = command.size() >= 3 ? command[2] : '\0';
  const HelpAnswer answer = AnswerHelp(letter);
  run.console.Print(answer.text);
  return answer.exit_code;
}

}  // namespace tracemill
