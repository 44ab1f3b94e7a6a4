// The help route: which page each letter prints, the all-pages listing and
// the exit codes.
#include "cli/help_route.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/help_pages.h"
#include "cli/usage_page.h"
#include "test_support.h"

namespace tracemill {
namespace {

const std::string kNoHelp = "\nNo help for this command!\n";

TEST(HelpRoute, PageLetterPrintsItsPageAndSucceeds) {
  for (char letter : std::string_view("aceghimnptux")) {
    const HelpAnswer answer = AnswerHelp(letter);
    EXPECT_EQ(answer.exit_code, 0) << letter;
    EXPECT_FALSE(answer.text.empty()) << letter;
    EXPECT_EQ(answer.text, HelpPageText(letter)) << letter;
  }
  EXPECT_EQ(AnswerHelp('u').text, UsagePageText());
  EXPECT_TRUE(AnswerHelp('c').text.starts_with(
      "\n  Conversion between binary raw file and ASCII raw file format.\n"));
}

// about, usage, convert, equalize, info, merge, n-merge, usage, export,
// text to raw, help index; each after "\n\n".
TEST(HelpRoute, AllPagesInOrderWithTheUsagePageSecondAndEighth) {
  const HelpAnswer answer = AnswerHelp('z');
  EXPECT_EQ(answer.exit_code, 0);

  std::string expected;
  for (char letter : {'a', 'u', 'c', 'e', 'i', 'm', 'n', 'u', 'x', 't', 'h'}) {
    expected += "\n\n" + HelpPageText(letter);
  }
  EXPECT_EQ(answer.text, expected);

  const std::string usage = "\n\n" + UsagePageText();
  const std::size_t first = answer.text.find(usage);
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = answer.text.find(usage, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(answer.text.find(usage, second + 1), std::string::npos);
  EXPECT_EQ(first, ("\n\n" + HelpPageText('a')).size());
}

TEST(HelpRoute, NoPageLetterPrintsNoHelpAndTheUsagePage) {
  for (char letter : std::string_view("bdqsHZ-/?")) {
    const HelpAnswer answer = AnswerHelp(letter);
    EXPECT_EQ(answer.exit_code, 4) << letter;
    EXPECT_EQ(answer.text, kNoHelp + UsagePageText()) << letter;
  }
  EXPECT_EQ(AnswerHelp('\0').exit_code, 4);  // a bare "-h"
  EXPECT_EQ(AnswerHelp('\0').text, kNoHelp + UsagePageText());
}

// The route as the program runs it: the banner, then the answer; further
// arguments are ignored and the minus sign is not checked.
TEST(HelpRoute, RunsFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    char letter;
  };
  const Case cases[] = {
      {{"-hu"}, 'u'},
      {{"-hz"}, 'z'},
      {{"-ha", "extra", "arguments"}, 'a'},
      {{"/hc"}, 'c'},
      {{"xhx"}, 'x'},
      {{"-h"}, '\0'},
      {{"-hq", "in.raw"}, 'q'},
      {{"-hcz"}, 'c'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    testing::TempDir dir;
    const testing::RunResult r = testing::RunTool(dir.path(), c.args);
    const HelpAnswer answer = AnswerHelp(c.letter);
    EXPECT_EQ(r.exit_code, answer.exit_code);
    EXPECT_EQ(r.out, testing::kBanner + answer.text);
  }
}

// "-hu", a usage error of the dispatcher and each of the two usage pages of
// "-hz" print the same page.
TEST(HelpRoute, UsagePageIsTheSameEverywhere) {
  testing::TempDir dir;
  const std::string banner = testing::kBanner;
  const testing::RunResult help = testing::RunTool(dir.path(), {"-hu"});
  const testing::RunResult error = testing::RunTool(dir.path(), {"-q"});
  const testing::RunResult all = testing::RunTool(dir.path(), {"-hz"});
  ASSERT_TRUE(help.out.starts_with(banner));
  const std::string usage = help.out.substr(banner.size());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(error.exit_code, 4);
  EXPECT_EQ(error.out, banner + usage);
  EXPECT_EQ(all.exit_code, 0);

  const std::string page = "\n\n" + usage;
  const std::size_t first = all.out.find(page);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(all.out.find(page, first + page.size()), std::string::npos);
}

}  // namespace
}  // namespace tracemill
