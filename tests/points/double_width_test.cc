#include "points/double_width.h"

#include <gtest/gtest.h>

#include <cmath>

#include "intake/raw_input.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::RawSpec;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(DoubleWidth, KnownByTheLengthOfTheDataSection) {
  // 3 points of 4 values: double width 96 bytes, single width 60.
  struct Case {
    int binary, type, dbl, vars, points;
    std::int64_t bytes;
    bool detected;
  } cases[] = {
      {1, kValReal, 0, 4, 3, 96, true},
      {1, kValReal, 0, 4, 3, 60, false},   // single width: read by the flags
      {1, kValReal, 0, 4, 3, 97, false},   // neither length
      {1, kValReal, 0, 4, 3, 95, false},
      {1, kValReal, 1, 4, 3, 96, false},   // already flagged
      {1, kValComplex, 0, 4, 3, 96, false},
      {0, kValReal, 0, 4, 3, 96, false},   // text data
      {1, kValReal, 0, 1, 3, 24, false},   // x alone: both widths alike
      {1, kValReal, 0, 4, 0, 0, false},
      {1, kValReal, 0, 4, 3, -1, false},   // length unknown
  };
  for (const Case& c : cases) {
    RawFileInfo info;
    info.binary = c.binary;
    info.flagValType = c.type;
    info.flagValDouble = c.dbl;
    info.noVariables = c.vars;
    info.noPoints = c.points;
    EXPECT_EQ(IsUnflaggedDoubleWidth(info, c.bytes), c.detected)
        << c.binary << " " << c.type << " " << c.dbl << " " << c.vars << " " << c.bytes;
  }
}


// A transient file in double width with the given flags.
std::string DoubleWidthFile(const std::string& flags) {
  RawSpec spec;
  spec.flags = flags;
  spec.binary = true;
  spec.variables.push_back({"I(R1)", "device_current"});
  spec.variables.push_back({"V(in)", "voltage"});
  std::string file = testing::RawHeader(spec);
  // RawHeader counts no points; RealRawFile would write singles for these flags.
  file.replace(file.find("No. Points: 0"), 13, "No. Points: 3");
  const double rows[3][4] = {{0, 0.1, 1e-3, 1}, {1e-6, 0.2, 2e-3, 1}, {2e-6, 0.3, 3e-3, 1}};
  for (const auto& row : rows) {
    for (double v : row) file += testing::DoubleBytes(v);
  }
  return file;
}

TEST(DoubleWidth, WorkCopiesSayDoubleAndReadLikeTheFlaggedFile) {
  testing::TakenInput found = testing::TakeInput(DoubleWidthFile("real forward"), "_x");
  testing::TakenInput flagged = testing::TakeInput(DoubleWidthFile("real forward double"), "_x");
  EXPECT_TRUE(found.variants.doubleWidthDetected);
  EXPECT_FALSE(flagged.variants.doubleWidthDetected);
  EXPECT_EQ(found.info.flagValDouble, 1);
  EXPECT_EQ(found.info.xAxisEnd, 2e-6);
  EXPECT_EQ(found.info.noPoints, 3);
  EXPECT_NE(found.work0.find("\nFlags: real forward double\n"), std::string::npos) << found.work0;
  // The same cleaned file, header and doubles, as from the file that says so;
  // the names count once although the header was read twice.
  EXPECT_EQ(found.work1, flagged.work1);
  EXPECT_EQ(found.work0, flagged.work0);
  EXPECT_EQ(found.nameChars, flagged.nameChars);
  EXPECT_EQ(found.nameChars, 5 + 9 + 8 + 8);  // time, V(out_x), I(R1_x), V(in_x)
  EXPECT_EQ(testing::RecordText(found.info), testing::RecordText(flagged.info));
}

TEST(DoubleWidth, OtherLengthsAreReadAsBefore) {
  // Single width: the file that needs no detection keeps its flags.
  RawSpec spec;
  spec.binary = true;
  spec.variables.push_back({"V(in)", "voltage"});
  std::string single = testing::RealRawFile(spec, {{0, 1, 2}, {1, 3, 4}});
  testing::TakenInput s = testing::TakeInput(single);
  EXPECT_FALSE(s.variants.doubleWidthDetected);
  EXPECT_EQ(s.info.flagValDouble, 0);
  EXPECT_EQ(s.work1, testing::AsWorkCopy(single, spec));
  // Neither width's points read as finite values whose time runs on: read
  // by the flags.
  std::string broken = DoubleWidthFile("real forward");
  broken.replace(broken.size() - 8, 8, testing::DoubleBytes(std::nan("")));
  testing::TakenInput odd = testing::TakeInput(broken + "x");
  EXPECT_FALSE(odd.variants.doubleWidthDetected);
  EXPECT_EQ(odd.info.flagValDouble, 0);
  EXPECT_NE(odd.work0.find("\nFlags: real forward\n"), std::string::npos);
  // No "Flags:" line to carry the word: read as the header says.
  std::string no_flags = DoubleWidthFile("real forward");
  no_flags.erase(no_flags.find("Flags:"), std::string("Flags: real forward\n").size());
  EXPECT_FALSE(testing::TakeInput(no_flags).variants.doubleWidthDetected);
}

// A file of several plots, or one with a text block after its points: the
// double-width points end where a further header or a text line starts, the
// single-width ones do not; single-width points the other way round.
TEST(DoubleWidth, KnownByWhatStandsWhereEachWidthEnds) {
  RawSpec spec;
  spec.binary = true;
  spec.variables.push_back({"I(R1)", "device_current"});
  spec.variables.push_back({"V(in)", "voltage"});
  const std::string singles =
      testing::RealRawFile(spec, {{0, 0.1, 1e-3, 1}, {1e-6, 0.2, 2e-3, 1}, {2e-6, 0.3, 3e-3, 1}});
  const std::string doubles = DoubleWidthFile("real forward");
  const std::string next_plot = DoubleWidthFile("real forward");
  const std::string text_block = "\nSensitivity of v(out):\n  r1  -1.2e-3\n";
  const struct {
    const char* what;
    std::string file;
    bool detected;
    int plots;
  } cases[] = {
      {"doubles", doubles, true, 1},
      {"doubles, blank lines", doubles + "\n\n", true, 1},
      {"doubles, a plot", doubles + next_plot, true, 2},
      {"doubles, a blank line, a plot", doubles + "\n" + next_plot, true, 2},
      {"doubles, text", doubles + text_block, true, 1},
      // Neither width ends the plot there: the first points read as doubles.
      {"doubles, binary bytes", doubles + "\x01\x02\x03\x04\x05", true, 1},
      {"doubles, a byte", doubles + "x", true, 1},  // too short for a line of text
      {"singles", singles, false, 1},
      {"singles, a plot", singles + next_plot, false, 2},
      {"singles, text", singles + text_block, false, 1},
      {"singles, long text", singles + std::string(100, 'x'), false, 1},  // text at both places
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TakenInput taken = testing::TakeInput(c.file);
    EXPECT_EQ(taken.variants.doubleWidthDetected, c.detected);
    EXPECT_EQ(taken.info.flagValDouble, c.detected ? 1 : 0);
    EXPECT_EQ(taken.variants.plots.count, c.plots);
    // Read in the right width, every point is kept and the last x is right.
    if (c.detected || c.file.compare(0, singles.size(), singles) == 0) {
      EXPECT_EQ(taken.info.noPoints, 3);
      EXPECT_EQ(taken.info.xAxisEnd, 2e-6);
    }
  }
}

}  // namespace
}  // namespace tracemill
