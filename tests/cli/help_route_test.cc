// The help route: which page each letter prints, the all-pages listing and
// the exit codes.
#include "cli/help_route.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/help_pages.h"
#include "cli/usage_page.h"

namespace tracemill {
namespace {

const std::string kNoHelp = "\nNo help for this command!\n";

TEST(HelpRoute, PageLetterPrintsItsPageAndSucceeds) {
  for (char letter : std::string_view("acehimntux")) {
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

}  // namespace
}  // namespace tracemill
