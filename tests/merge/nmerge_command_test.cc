#include "merge/nmerge_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "interp/interpolate_point.h"

#include "interp/ascii_points.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::kBanner;
using testing::RawSpec;
using testing::ReadAsciiPoints;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

using Rows = std::vector<std::vector<double>>;

RawSpec Dc(const std::string& flags) {
  RawSpec spec;
  spec.plotname = "DC transfer characteristic";
  spec.flags = flags;
  spec.variables = {{"v-sweep", "voltage"}, {"V(out)", "voltage"}};
  return spec;
}

struct Case {
  Rows one, two;  // x and one value per point
  Rows merged;    // x, source 1's value, source 2's value
  RawSpec spec = RawSpec{};
};

TEST(NMergeCommand, SourceTwoAtSourceOnesX) {
  const Case cases[] = {
      // Held first values before source 2, halfway between, last values after.
      {{{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {{0.5, 7}, {1.5, 9}},
       {{0, 1, 7}, {1, 2, 8}, {2, 3, 9}, {3, 4, 9}}},
      // Beyond source 2's end its last values, not extrapolated.
      {{{0, 1}, {3, 2}}, {{0, 1}, {1, 4}, {2, 9}}, {{0, 1, 1}, {3, 2, 9}}},
      // Points of source 2 on source 1's x give their own values; 2 lies
      // two thirds of the way from 1 to 2.5.
      {{{0, 1}, {1, 2}, {2, 3}}, {{0, 0}, {0.5, 0.25}, {1, 1}, {2.5, 6.25}},
       {{0, 1, 0}, {1, 2, 1}, {2, 3, 4.5}}},
      // Identical axes: side by side.
      {{{0, 1}, {1, 2}, {2, 3}}, {{0, 1}, {1, 4}, {2, 9}}, {{0, 1, 1}, {1, 2, 4}, {2, 3, 9}}},
      // Falling x, stated or not.
      {{{3, 1}, {2, 2}, {1, 3}, {0, 4}}, {{2.5, 7}, {0.5, 9}},
       {{3, 1, 7}, {2, 2, 7.5}, {1, 3, 8.5}, {0, 4, 9}}, Dc("real reverse")},
      {{{3, 1}, {2, 2}, {1, 3}, {0, 4}}, {{2.5, 7}, {0.5, 9}},
       {{3, 1, 7}, {2, 2, 7.5}, {1, 3, 8.5}, {0, 4, 9}}, Dc("real")},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RawSpec spec = c.spec;
    spec.binary = true;
    WriteFile(dir.File("a.raw"), testing::RealRawFile(spec, c.one));
    WriteFile(dir.File("b.raw"), testing::RealRawFile(spec, c.two));
    auto r = RunTool(dir.path(), {"-noa", "a.raw", "b.raw", "out.raw", "_1", "_2"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 3);
    EXPECT_EQ(points.rows, c.merged);
    for (std::size_t k = 0; k < points.rows.size(); ++k) {
      EXPECT_EQ(points.index[k], static_cast<long>(k));
    }
  }
}

TEST(NMergeCommand, CoincidingPointsGoOutBitForBit) {
  // Complex data, vector interpolation: source 2's point at 1 is taken as it
  // is, where interpolating up to it (t = 1) would change its last bits.
  const double a_re = 0.3, a_im = -0.2, v_re = 0.1, v_im = 0.7;
  TempDir dir;
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = "complex forward linear";
  spec.binary = true;
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  WriteFile(dir.File("a.raw"), testing::ComplexRawFile(spec, {{0.6, 1, 2}, {1, 3, 4}}));
  WriteFile(dir.File("b.raw"), testing::ComplexRawFile(spec, {{0.6, a_re, a_im}, {1, v_re, v_im}}));
  auto r = RunTool(dir.path(), {"-no", "a.raw", "b.raw", "out.raw", "_1", "_2"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string out = ReadFile(dir.File("out.raw"));
  const std::size_t data = out.find("\nBinary:\n") + 9;
  ASSERT_EQ(out.size() - data, 2 * 3 * 16u);
  std::vector<double> values(12);
  std::memcpy(values.data(), out.data() + data, 96);
  EXPECT_EQ(values, (std::vector<double>{0.6, 0, 1, 2, a_re, a_im, 1, 0, 3, 4, v_re, v_im}));
  EXPECT_TRUE(testing::VectorEndDiffersFromStored(0.6, a_re, a_im, 1, v_re, v_im));
}

TEST(NMergeCommand, SweepsSkipWhatSourceTwoHasLeft) {
  // Two sweeps 0 .. 2 in source 1, two sweeps 0 .. 4 in source 2: the points
  // 3 and 4 of source 2's first sweep are skipped; its second sweep starts
  // at its sixth point.
  TempDir dir;
  RawSpec spec;
  spec.flags = "real forward stepped";
  Rows one, two, merged;
  for (int j = 1; j <= 2; ++j) {
    for (double x : {0.0, 1.0, 2.0}) one.push_back({x, j * 100 + x});
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) two.push_back({x, j * 10 + x});
    for (double x : {0.0, 1.0, 2.0}) merged.push_back({x, j * 100 + x, j * 10 + x});
  }
  WriteFile(dir.File("a.raw"), testing::RealRawFile(spec, one));
  WriteFile(dir.File("b.raw"), testing::RealRawFile(spec, two));
  auto r = RunTool(dir.path(), {"-noa", "a.raw", "b.raw", "out.raw", "_1", "_2"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\n N-Merge RAW FILES, SINGLE INTREPOLATION\n\n  X-axis sweeps: 2\n"
                       "\n  6 points of file-1 and 10 points of file-2 merged to 6 points.\n"
                       "\n OK\n");
  const std::string out = ReadFile(dir.File("out.raw"));
  auto points = ReadAsciiPoints(out, 3);
  EXPECT_EQ(points.rows, merged);
  EXPECT_EQ(points.index, (std::vector<long>{0, 1, 2, 3, 4, 5}));
  // The header as the merged header holds it, the lines as read.
  EXPECT_EQ(points.header,
            "Title: * test circuit\nDate: Tue Dec 22 10:00:00 2026\nPlotname: Transient Analysis\n"
            "Flags: real forward stepped\nNo. Variables: 3\nNo. Points: 6\nVariables:\n"
            " 0 time time\n 1 V(out_1) voltage\n 2 V(out_2) voltage\nValues:\n");
}

}  // namespace
}  // namespace tracemill
