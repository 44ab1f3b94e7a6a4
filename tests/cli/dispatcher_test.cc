#include "cli/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/help_route.h"
#include "cli/usage_page.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ErrorOf;

// Dispatch of "tracemill <args>".
RunError DispatchError(std::vector<std::string> args) {
  args.insert(args.begin(), "tracemill");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Console console;
  return ErrorOf([&] { Dispatch(static_cast<int>(args.size()), argv.data(), console); });
}

// Every usage error ends with the usage page, whoever raised it: the
// dispatcher, a command line's parse, or a command (text-to-raw's count of
// copies is refused after its title).
TEST(Dispatcher, UsageErrorsEndWithTheUsagePage) {
  const std::string usage = UsagePageText();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, usage},
      {{""}, usage},
      {{"-"}, usage},
      {{"-q", "in.raw"}, usage},
      {{"-d", "x"}, usage},
      {{"-a"}, usage},  // the usage page lists -a, but no command has it
      {{"-ixxxxxxxxxx", "x"}, "ERROR: Command argument too long!\n" + usage},
      {{"/i", "x"}, usage},
      {{"-i"}, usage},
      {{"-i", "a", "b"}, usage},
      {{"-c", "in.raw"}, usage},
      {{"/c", "in.raw", "out.raw"}, usage},
      {{"-x", "in.raw", "out.txt"}, usage},
      {{"-t", "in.txt", "out.raw", "0"},
       "\nERROR: The number of sweeps must be 1 or more:>>>0<<<\n" + usage},
  };
  for (const auto& c : cases) {
    const RunError error = DispatchError(c.args);
    EXPECT_EQ(error.exitCode, 4) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(error.message, c.message) << (c.args.empty() ? "(none)" : c.args[0]);
  }
  // Eleven characters are accepted: the command runs (and fails on its own).
  const RunError eleven = DispatchError({"-ixxxxxxxxx", "no/such/source"});
  EXPECT_EQ(eleven.exitCode, 1);
  EXPECT_EQ(eleven.message, "\nERROR: Couldn't open file:>>>no/such/source<<<\n");
}

// One row per command: found by its letter, with a route and a help page
// that "-h" and the letter prints; the commands that write an output have
// the example line of their refusal.
TEST(CommandTable, RowsByLetter) {
  std::string letters;
  for (const Command& command : Commands()) {
    letters += command.letter;
    EXPECT_EQ(FindCommand(command.letter), &command);
    ASSERT_NE(command.route, nullptr);
    EXPECT_EQ(HelpPageText(command.letter), command.helpPage()) << command.letter;
    const bool writes = std::string("cegmnptx").find(command.letter) != std::string::npos;
    EXPECT_EQ(command.overwriteExample.starts_with("\n        Example:  tracemill.exe -"), writes)
        << command.letter;
  }
  EXPECT_EQ(letters, "ceghimnptx");
  EXPECT_EQ(FindCommand('a'), nullptr);
  EXPECT_EQ(FindCommand('z'), nullptr);
  EXPECT_EQ(FindCommand('\0'), nullptr);
}

// "--help" prints the banner and the usage page on standard output, and
// "--version" its one line and nothing else, both with exit code 0, also
// with further arguments; "--" and other long words stay usage errors.
TEST(Dispatcher, HelpAndVersionEndWithSuccess) {
  testing::TempDir dir;
  const std::string usage = UsagePageText();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"--help"}, 0, std::string(testing::kBanner) + usage},
      {{"--help", "-c"}, 0, std::string(testing::kBanner) + usage},
      {{"--version"}, 0, "tracemill 2.95a\n"},
      {{"--version", "x"}, 0, "tracemill 2.95a\n"},
      {{"--"}, 4, std::string(testing::kBanner) + usage},
      {{"--helpx"}, 4, std::string(testing::kBanner) + usage},
      {{"-version"}, 4, std::string(testing::kBanner) + usage},
  };
  for (const auto& c : cases) {
    const testing::RunResult r = testing::RunTool(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no work file, no lock";
}

}  // namespace
}  // namespace tracemill
