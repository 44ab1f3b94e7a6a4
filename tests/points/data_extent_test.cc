/*
 * Tests how far the points of a plot reach and where sweeps begin in them. The first test feeds x
 * values straight to an XRun, which takes or refuses them one by one by the rules of the analysis
 * kind. The second builds whole transient files in memory, damages or extends them, and puts them
 * through testing::TakeInput, then compares the point count, x range, plot count and sweep table.
 * What the data holds decides the expected count, not what the header declares.
 */
#include "points/data_extent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "points/x_run.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::RawSpec;

TEST(XRun, RunsAsTheAnalysisRuns) {
  const double nan = std::nan("");
  const struct {
    int kind;
    std::vector<double> xs;
    std::size_t accepted;  // the x values accepted before the first refused one
    std::int64_t sweeps;
  } cases[] = {
      {kSimTransient, {0, 1, 1, 2, 0, 1, 2}, 7, 2},  // repeats, a return to the first x
      {kSimTransient, {0, 0, 0, 1}, 4, 1},          // a repeat of the first x is no return
      {kSimTransient, {0, 1, 0.5}, 2, 1},
      {kSimTransient, {0, 1, nan}, 2, 1},
      {kSimTransient, {0, INFINITY}, 1, 1},
      {kSimAc, {10, 100, 100, 1000, 10}, 5, 2},
      {kSimAc, {0, 10}, 0, 0},  // a frequency is positive
      {kSimAc, {10, -10}, 1, 1},
      {kSimNoise, {10, 5}, 1, 1},
      {kSimDc, {5, 4, 3, 3, 2, 5, 6, 7}, 8, 2},  // falling, then rising after the return
      {kSimDc, {1, 2, 1.5}, 2, 1},
      {kSimNone, {3, -7, 1e300, 0}, 4, 1},
      {kSimNone, {3, nan}, 1, 1},
  };
  for (const auto& c : cases) {
    RawFileInfo info;
    info.flagSimType = c.kind;
    // A run carries its first x, last x and sweep count from call to call, so each case needs a
    // fresh one.
    XRun run(info);
    std::size_t accepted = 0;
    while (accepted < c.xs.size() && run.Accepts(c.xs[accepted])) ++accepted;
    EXPECT_EQ(accepted, c.accepted) << c.kind << " " << ::testing::PrintToString(c.xs);
    // Only accepted values count towards sweeps: the AC case {0, 10} is refused at once and leaves
    // 0, while {10, 100, 100, 1000, 10} comes back to its first x and makes 2.
    EXPECT_EQ(run.sweeps(), c.sweeps) << c.kind << " " << ::testing::PrintToString(c.xs);
  }
  // Resumed after points from 0 to 2, the run goes on from 2.
  RawFileInfo info;
  info.flagSimType = kSimTransient;
  XRun run(info);
  run.Resume(0, 2);
  // 1 is neither at or above the last x, 2, nor equal to the first x, 0. The refusal leaves the
  // run usable, so 3 is still accepted, and 0 then opens the second sweep.
  EXPECT_FALSE(run.Accepts(1));
  EXPECT_TRUE(run.Accepts(3));
  EXPECT_TRUE(run.Accepts(0));
  EXPECT_EQ(run.sweeps(), 2);
}

// A transient of time and one voltage, its points `rows`, declaring
// `declared`, as binary doubles or text.
std::string Transient(const std::vector<std::vector<double>>& rows, int declared, bool binary) {
  RawSpec spec;
  spec.binary = binary;
  // With the double flag, time and voltage take 8 bytes each, so a binary point is 16 bytes; the
  // cuts in the cases below rely on that.
  spec.flags = binary ? "real forward double" : "real forward";
  spec.points = declared;
  std::string file = testing::RealRawFile(spec, rows);
  if (declared == 0) {
    // With spec.points at 0 the header carries the row count, so the 0 is patched in afterwards.
    // The 13 characters are the 12 of "No. Points: " and one digit, which holds for fewer than ten
    // rows.
    file.replace(file.find("No. Points: " + std::to_string(rows.size())), 13, "No. Points: 0");
  }
  return file;
}

// `file` without its last `n` bytes.
std::string Shortened(const std::string& file, std::size_t n) {
  // n must not exceed the file's size, or the unsigned subtraction wraps.
  return file.substr(0, file.size() - n);
}

// Four binary points take 64 bytes: cutting 9 leaves 55, three whole points and 7 stray bytes, and
// cutting 32 leaves exactly two. Points beyond the declared count are taken while their time runs
// on and their values are finite, so times 0, 1, 2, 1.5 give three points ending at 2.
TEST(DataExtent, WholePointsAsFarAsTheyGo) {
  const std::vector<std::vector<double>> four = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  const std::string text_block = "\nSensitivity of v(out):\n  r1  -1.2e-3\n";
  const std::string next_plot = Transient({{0, 5}}, 1, true);
  const struct {
    std::string what;
    std::string file;
    int points;
    double last_x;
    int plots;
  } cases[] = {
      {"binary, all there", Transient(four, 4, true), 4, 3, 1},
      {"binary, a part of a point", Shortened(Transient(four, 4, true), 9), 3, 2, 1},
      {"binary, cut on a point's end", Shortened(Transient(four, 4, true), 32), 2, 1, 1},
      {"binary, more than declared", Transient(four, 2, true), 4, 3, 1},
      {"binary, none declared", Transient(four, 0, true), 4, 3, 1},
      {"binary, then a falling time", Transient({{0, 1}, {1, 2}, {2, 3}, {1.5, 9}}, 2, true), 3,
       2, 1},
      {"binary, then a value not a number",
       Transient({{0, 1}, {1, 2}, {2, std::nan("")}}, 2, true), 2, 1, 1},
      {"binary, more, a text block", Transient(four, 2, true) + text_block, 4, 3, 1},
      {"binary, a further plot", Transient(four, 4, true) + next_plot, 4, 3, 2},
      {"binary, more, a further plot", Transient(four, 3, true) + next_plot, 4, 3, 2},
      {"text, all there", Transient(four, 4, false), 4, 3, 1},
      {"text, the last line cut", Shortened(Transient(four, 4, false), 1), 3, 2, 1},
      {"text, a line missing",
       Transient(four, 4, false).substr(0, Transient(four, 4, false).rfind('\t')), 3, 2, 1},
      {"text, more than declared", Transient(four, 2, false), 4, 3, 1},
      {"text, none declared", Transient(four, 0, false), 4, 3, 1},
      {"text, more, a text block", Transient(four, 2, false) + text_block, 4, 3, 1},
      {"text, then a falling time", Transient({{0, 1}, {1, 2}, {0.5, 3}}, 2, false), 2, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TakenInput taken = testing::TakeInput(c.file);
    EXPECT_EQ(taken.variants.dataPoints, c.points);
    EXPECT_EQ(taken.info.noPoints, c.points);  // all of them kept
    EXPECT_EQ(taken.info.xAxisStart, 0.0);
    EXPECT_EQ(taken.info.xAxisEnd, c.last_x);
    EXPECT_EQ(taken.variants.plots.count, c.plots);
    // No case returns to its first x within the plot, so the table holds a single sweep from 0 to
    // the point count.
    EXPECT_EQ(taken.sweeps, (SweepTable{0, c.points}));
  }
}

}  // namespace
}  // namespace tracemill
