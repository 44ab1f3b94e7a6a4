#include "core/double_width.h"

#include <gtest/gtest.h>

#include "core/raw_input.h"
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
  // Double width and one stray byte: neither length, read by the flags.
  testing::TakenInput odd = testing::TakeInput(DoubleWidthFile("real forward") + "x");
  EXPECT_FALSE(odd.variants.doubleWidthDetected);
  EXPECT_EQ(odd.info.flagValDouble, 0);
  EXPECT_NE(odd.work0.find("\nFlags: real forward\n"), std::string::npos);
  // No "Flags:" line to carry the word: read as the header says.
  std::string no_flags = DoubleWidthFile("real forward");
  no_flags.erase(no_flags.find("Flags:"), std::string("Flags: real forward\n").size());
  EXPECT_FALSE(testing::TakeInput(no_flags).variants.doubleWidthDetected);
}

}  // namespace
}  // namespace tracemill
