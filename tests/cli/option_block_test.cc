#include "cli/option_block.h"

#include <gtest/gtest.h>

namespace tracemill {
namespace {

TEST(OptionBlock, InterpolationLetters) {
  struct Case {
    const char* arg;
    int mode, skip;
  } cases[] = {{"-e", 0, 0},   {"-emv", -1, 0}, {"-evm", -1, 0}, {"-elv", 0, 0}, {"-el", 1, 0},
               {"-ec", -3, 1}, {"-ed", 3, 1},   {"-es", -2, 1},  {"-et", 2, 1},  {"-ecl", -3, 1},
               {"-eoal", 1, 0}};
  for (const Case& c : cases) {
    InterpLetters l = ParseInterpLetters(OptionBlock(c.arg, 2));
    EXPECT_EQ(l.interpMode, c.mode) << c.arg;
    EXPECT_EQ(l.skipMerge, c.skip) << c.arg;
  }
}

TEST(OptionBlock, LettersCountOnlyAtTheirPositions) {
  std::string block = OptionBlock("-coaaaz", 5);
  EXPECT_TRUE(HasOption(block, 'o', 2, 5));
  EXPECT_FALSE(HasOption(block, 'z', 2, 5));  // position 6
  EXPECT_FALSE(HasOption(OptionBlock("-c", 5), '_', 2, 1));
  EXPECT_EQ(ParseInterpLetters(OptionBlock("-eoaal", 2)).interpMode, 0);  // l at position 5
}

TEST(OptionBlock, ExportLetters) {
  struct Case {
    const char* arg;
    int sweep, header;
  } cases[] = {{"-x", 0, 1}, {"-x12", 0, 2}, {"-xs", 1, 1}, {"-xt", -1, 1}, {"-xts", 1, 1},
               {"-xot1dp", -1, 1}, {"-xo7d", 0, 7}, {"-xdpat", 0, 1}};
  for (const Case& c : cases) {
    ExportLetters l = ParseExportLetters(OptionBlock(c.arg, 5));
    EXPECT_EQ(l.sweepMode, c.sweep) << c.arg;
    EXPECT_EQ(l.headerMode, c.header) << c.arg;
  }
}

TEST(OptionBlock, IsCommand) {
  EXPECT_TRUE(IsCommand("-ixyz", 'i'));
  EXPECT_FALSE(IsCommand("/i", 'i'));
  EXPECT_FALSE(IsCommand("-", 'i'));
}

}  // namespace
}  // namespace tracemill
