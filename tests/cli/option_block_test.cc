/*
 * Pins how the letters behind a command such as -e or -x turn into settings. Most checks first
 * pass the argument through OptionBlock and hand the block to HasOption or to the parser for
 * interpolation or export letters, while ParseFormList and IsCommand take the argument itself. The
 * combined arguments matter most, as they fix which letter wins.
 */
#include "cli/option_block.h"

#include <gtest/gtest.h>

namespace tracemill {
namespace {

constexpr Interpolation kVector = Interpolation::kVector;
constexpr Interpolation kLinear = Interpolation::kLinear;
constexpr Interpolation kTwoPoint = Interpolation::kTwoPoint;

// Without a letter the mode is kVector. A v overrides l but not m, in either order, and c
// overrides l. The letters c, d, s and t also set skipMerge.
TEST(OptionBlock, InterpolationLetters) {
  struct Case {
    const char* arg;
    Interpolation mode;
    bool skip;
  } cases[] = {{"-e", kVector, false},     {"-emv", kTwoPoint, false}, {"-evm", kTwoPoint, false},
               {"-elv", kVector, false},   {"-el", kLinear, false},    {"-ec", kTwoPoint, true},
               {"-ed", kLinear, true},     {"-es", kTwoPoint, true},   {"-et", kLinear, true},
               {"-ecl", kTwoPoint, true},  {"-eoal", kLinear, false}};
  for (const Case& c : cases) {
    InterpLetters l = ParseInterpLetters(OptionBlock(c.arg, 2));
    EXPECT_EQ(l.interpolation, c.mode) << c.arg;
    EXPECT_EQ(l.skipMerge, c.skip) << c.arg;
  }
  // The kernel's codes: only their sign counts (interpolate_point.h).
  EXPECT_EQ(InterpCode(kVector), 0);
  EXPECT_GT(InterpCode(kLinear), 0);
  EXPECT_LT(InterpCode(kTwoPoint), 0);
}

// Counted from 0 at the dash, the l of "-eoal" stands at 4 and selects kLinear, while that of
// "-eoaal" at 5 is ignored.
TEST(OptionBlock, LettersCountOnlyAtTheirPositions) {
  std::string block = OptionBlock("-coaaaz", 5);
  EXPECT_TRUE(HasOption(block, 'o', 2, 5));
  EXPECT_FALSE(HasOption(block, 'z', 2, 5));  // position 6
  EXPECT_FALSE(HasOption(OptionBlock("-c", 5), '_', 2, 1));
  EXPECT_EQ(ParseInterpLetters(OptionBlock("-eoaal", 2)).interpolation, kVector);  // l at 5
}

TEST(OptionBlock, ExportLetters) {
  constexpr SweepLayout kSeq = SweepLayout::kSequence, kPer = SweepLayout::kPerSweep,
                        kTr = SweepLayout::kTransposed;
  struct Case {
    const char* arg;
    SweepLayout layout;
    // One digit is kept, so "-x12" gives 2, and 1 stands in when there is none. With both s and t,
    // s wins.
    int header;
  } cases[] = {{"-x", kSeq, 1},     {"-x12", kSeq, 2}, {"-xs", kPer, 1},   {"-xt", kTr, 1},
               {"-xts", kPer, 1},   {"-xot1dp", kTr, 1}, {"-xo7d", kSeq, 7}, {"-xdpat", kSeq, 1}};
  for (const Case& c : cases) {
    ExportLetters l = ParseExportLetters(OptionBlock(c.arg, 5));
    EXPECT_EQ(l.layout, c.layout) << c.arg;
    EXPECT_EQ(l.headerDigit, c.header) << c.arg;
  }
}

// What is left after o, s, t and one digit are taken out is the list: "-x12d" keeps "2d", "-xdpoo"
// keeps one o. If nothing is left, it is "rc".
TEST(OptionBlock, FormListFromTheCommandArgument) {
  const struct {
    const char* arg;
    const char* formList;
  } cases[] = {
      {"-xot1dp", "dp"}, {"-xo7d", "d"},   {"-xidp", "idp"}, {"-xo0", "rc"},  {"-x", "rc"},
      {"-xs", "rc"},     {"-x12d", "2d"},  {"-xtsoq", "q"},  {"-xdpoo", "dpo"},
      {"-xo1dparcq", "dparcq"},  // ten characters are accepted
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseFormList(c.arg), std::optional<std::string>(c.formList)) << c.arg;
  }
  EXPECT_EQ(ParseFormList("-xo1dparcqa"), std::nullopt);  // eleven
}

TEST(OptionBlock, IsCommand) {
  EXPECT_TRUE(IsCommand("-ixyz", 'i'));
  EXPECT_FALSE(IsCommand("/i", 'i'));
  EXPECT_FALSE(IsCommand("-", 'i'));
}

}  // namespace
}  // namespace tracemill
