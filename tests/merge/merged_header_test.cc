// The merged header through the program: the letters c, d, s and t write it
// (work file _12) and skip the merge itself; and the writer called itself.
#include <gtest/gtest.h>

#include <utility>

#include "intake/raw_input.h"
#include "merge/merged_header.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::kBanner;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kSource1 =
    "Title: * first\nDate: d1\nPlotname: Transient Analysis\nFlags: real forward\n"
    "No. Variables: 2\nNo. Points:    3\nBackannotation: u1 a b\nBackannotation: u2 c\n"
    "Command: run\nVariables:\n  0   time    time\n\t1\tV(out)\t\tvoltage  extra\nValues:\n"
    "0 0\n 1\n1 1\n 2\n2 2\n 3\n";

std::string Source2(const std::string& variables, int count) {
  std::string text =
      "Title: * second\nDate: d2\nPlotname: Transient Analysis\nFlags: real forward\n"
      "No. Variables: " + std::to_string(count) + "\nNo. Points: 5\n"
      "Backannotation: u7 x\nOffset: 0\nBackannotation: u8 y\nVariables:\n" + variables +
      "Values:\n";
  for (int k = 0; k < 5; ++k) {
    text += std::to_string(k) + " " + std::to_string(k) + "\n";
    for (int v = 1; v < count; ++v) text += " 7\n";
  }
  return text;
}

constexpr const char* kHeaderStart =
    "Title: * first\nDate: d1\nPlotname: Transient Analysis\nFlags: real forward\n";
constexpr const char* kHeaderMiddle =
    "Backannotation: u1_1 a b\nBackannotation: u2_1 c\nCommand: run\n"
    "Backannotation: u7_2 x\nBackannotation: u8_2 y\nVariables:\n";

TEST(MergedHeader, MergeAndNMergeHeaders) {
  TempDir dir;
  WriteFile(dir.File("a.raw"), kSource1);
  WriteFile(dir.File("b.raw"),
            Source2(" 0 time time\n 1   V(out)  voltage\n\t2\tI(R1)\tdevice_current\n", 3));
  const std::string variables =
      "\t0\ttime\ttime\n\t1\tV(out_1)\tvoltage\n\t2\tV(out_2)\tvoltage\n"
      "\t3\tI(R1_2)\tdevice_current\n";
  struct Case {
    const char* command;
    const char* title;
    int count;
    const char* last;
  };
  const Case cases[] = {
      {"-mc", "\n MERGING RAW FILES, CROSS INTERPOLATION\n", 8, "Values:\n"},
      {"-mdoa", "\n MERGING RAW FILES, CROSS INTERPOLATION\n", 8, "Values:\n"},
      {"-ns", "\n N-Merge RAW FILES, SINGLE INTREPOLATION\n", 3, "Binary:\n"},
      {"-nta", "\n N-Merge RAW FILES, SINGLE INTREPOLATION\n", 3, "Values:\n"},
  };
  for (const Case& c : cases) {
    auto r = RunTool(dir.path(), {c.command, "a.raw", "b.raw", "out.raw", "_1", "_2"});
    EXPECT_EQ(r.exit_code, 0) << c.command;
    // No destination; the statistics with the header's count.
    EXPECT_EQ(r.out, std::string(kBanner) + c.title + "\n  X-axis sweeps: 1\n\n  3 points of file-1 "
                         "and 5 points of file-2 merged to " + std::to_string(c.count) +
                         " points.\n\n OK\n");
    EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
    EXPECT_EQ(testing::ReadTextFile(dir.File("tmp$x$y%z&_12.tmp")),
              std::string(kHeaderStart) + "No. Variables: 4\nNo. Points: " +
                  std::to_string(c.count) + "\n" + kHeaderMiddle + variables + c.last)
        << c.command;
  }
  // A source 2 of its x axis alone adds no variable.
  WriteFile(dir.File("b.raw"), Source2(" 0 time time\n", 1));
  EXPECT_EQ(RunTool(dir.path(), {"-mc", "a.raw", "b.raw", "out.raw", "_1", "_2"}).exit_code, 0);
  EXPECT_EQ(testing::ReadTextFile(dir.File("tmp$x$y%z&_12.tmp")),
            std::string(kHeaderStart) + "No. Variables: 2\nNo. Points: 8\n" + kHeaderMiddle +
                "\t0\ttime\ttime\n\t1\tV(out_1)\tvoltage\nValues:\n");
}

// Lines without a word in the variables sections stay as they are and are
// no variables: the numbers follow the variables, and source 2's x axis is
// dropped, not the blank line before it. A source without a "Variables:"
// line lists no variable, though it declares one, and is refused; the writer,
// given a work header without one, writes its lines up to its marker, never
// the data behind it.
TEST(MergedHeader, BlankLinesAndAMissingVariablesLine) {
  TempDir dir;
  const std::string points = "Values:\n0 0\n 1\n1 1\n 2\n";
  WriteFile(dir.File("a.raw"), "Title: a\nFlags: real forward\nNo. Variables: 2\nNo. Points: 2\n"
                               "Variables:\n\n 0 time time\n\n 1 V(a) voltage\n" + points);
  const std::string x_header =
      "Title: x\nFlags: real forward\nNo. Variables: 1\nNo. Points: 2\nValues:\n";
  WriteFile(dir.File("x.raw"), x_header + "0 0\n1 1\n");
  auto r = RunTool(dir.path(), {"-mc", "a.raw", "a.raw", "out.raw", "_1", "_2"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(testing::ReadTextFile(dir.File("tmp$x$y%z&_12.tmp")),
            "Title: a\nFlags: real forward\nNo. Variables: 3\nNo. Points: 4\nVariables:\n"
            "\n\t0\ttime\ttime\n\n\t1\tV(a_1)\tvoltage\n"
            "\n\n\t2\tV(a_2)\tvoltage\nValues:\n");
  for (const auto& [one, two] : {std::pair{"x.raw", "a.raw"}, std::pair{"a.raw", "x.raw"}}) {
    r = RunTool(dir.path(), {"-mc", one, two, "out.raw", "_1", "_2"});
    EXPECT_EQ(r.exit_code, 1) << one;
    EXPECT_TRUE(r.out.ends_with(
        "\nERROR: The header declares 1 variables but lists 0:>>>x.raw<<<\n"))
        << r.out;
    EXPECT_FALSE(testing::Exists(dir.File("out.raw"))) << one;
  }

  // The writer itself, with x's cleaned file as the clean-up pass leaves it.
  WriteFile(dir.File("x.work"), x_header + "0\t  0.000000000000000e+000\n"
                                           "1\t  1.000000000000000e+000\n");
  RawFileInfo x;
  x.flagValType = kValReal;
  x.flagValDir = kDirForward;
  x.noVariables = 1;
  x.noPoints = x.noPointsNew = 2;
  x.binary = 0;
  RawInput x_input;
  x_input.workFile = dir.File("x.work");
  x_input.info = x;
  const RawInput a1 = TakeRawInput(testing::OutsideRun(), dir.File("a.raw"),
                                   {dir.File("a1.work"), dir.File("w0")}, "_1");
  const RawInput a2 = TakeRawInput(testing::OutsideRun(), dir.File("a.raw"),
                                   {dir.File("a2.work"), dir.File("w0")}, "_2");
  RawFileInfo merged;
  WriteMergedHeader(testing::OutsideRun(), x_input, a2, {"", dir.File("w12")}, merged);
  EXPECT_EQ(testing::ReadTextFile(dir.File("w12")),
            "Title: x\nFlags: real forward\nNo. Variables: 2\nNo. Points: 4\nVariables:\n"
            "\n\n\t1\tV(a_2)\tvoltage\nValues:\n");
  // Both ways round: the header of a source 2 without it ends at its marker too.
  WriteMergedHeader(testing::OutsideRun(), a1, x_input, {"", dir.File("w12")}, merged);
  EXPECT_EQ(testing::ReadTextFile(dir.File("w12")),
            "Title: a\nFlags: real forward\nNo. Variables: 2\nNo. Points: 4\nVariables:\n"
            "\n\t0\ttime\ttime\n\n\t1\tV(a_1)\tvoltage\nValues:\n");
}

}  // namespace
}  // namespace tracemill
