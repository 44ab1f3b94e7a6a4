#include "merge/merge_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "intake/raw_input.h"
#include "interp/ascii_points.h"
#include "interp/random_raw.h"
#include "merge/merged_header.h"
#include "merge/nmerge_command.h"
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
using testing::Xs;

// A one-variable real file with the value f(x) at each x.
std::string Source(RawSpec spec, const std::vector<double>& xs,
                   const std::function<double(double)>& f) {
  std::vector<std::vector<double>> rows;
  for (double x : xs) rows.push_back({x, f(x)});
  return testing::RealRawFile(spec, rows);
}

double F1(double x) { return 10 * x + 100; }
double F2(double x) { return -10 * x - 1000; }

// f at x, held at its first or last value outside [lo, hi].
double Held(const std::function<double(double)>& f, const std::vector<double>& xs, double x) {
  auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  return f(std::clamp(x, *lo, *hi));
}

RawSpec Dc(const std::string& flags) {
  RawSpec spec;
  spec.plotname = "DC transfer characteristic";
  spec.flags = flags;
  spec.variables = {{"v-sweep", "voltage"}, {"V(out)", "voltage"}};
  return spec;
}

struct Case {
  std::vector<double> x1, x2;
  std::vector<double> merged;
  RawSpec spec = RawSpec{};
};

// Both sources linear in x, so every written value, exact, interpolated or
// held, is its source's line at x clamped to that source's range.
TEST(MergeCommand, WorkedSequences) {
  const Case cases[] = {
      {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}},                            // identical axes
      {{0, 1, 2}, {0.5, 1.5}, {0, 0.5, 1, 1.5, 2}},                 // source 2 inside
      {{1, 2}, {0, 1, 2}, {0, 1, 2}},                               // source 2 first
      {{0, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}},                         // source 2 longer
      {{0, 1, 2, 3}, {0, 1}, {0, 1, 2, 3}},                         // source 2 shorter
      {{0, 1, 2}, {0, 0.5, 1, 1.5, 2}, {0, 0.5, 1, 1, 1.5, 2, 2}},  // finer source 2
      {{1, 2}, {0, 0.5, 1.5, 2.5}, {0, 0.5, 1, 1.5, 2, 2.5}},       // source 1's first not lost
      {{2, 3}, {0, 1}, {0, 1, 2, 3}},                               // source 2 all before
      {{0, 1}, {2, 3}, {0, 1, 2, 3}},                               // source 2 all after
      {{2, 1, 0}, {1.5, 0.5}, {2, 1.5, 1, 0.5, 0}, Dc("real reverse")},
      {{2, 1, 0}, {1.5, 0.5}, {2, 1.5, 1, 0.5, 0}, Dc("real")},  // falling, no direction
  };
  for (const Case& c : cases) {
    TempDir dir;
    RawSpec spec = c.spec;
    spec.binary = true;
    WriteFile(dir.File("a.raw"), Source(spec, c.x1, F1));
    WriteFile(dir.File("b.raw"), Source(spec, c.x2, F2));
    auto r = RunTool(dir.path(), {"-moa", "a.raw", "b.raw", "out.raw", "_1", "_2"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string n = std::to_string(c.merged.size());
    EXPECT_NE(r.out.find(" points of file-2 merged to " + n + " points.\n"), std::string::npos)
        << r.out;
    auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 3);
    EXPECT_NE(points.header.find("\nNo. Points: " + n + "\n"), std::string::npos);
    EXPECT_EQ(Xs(points), c.merged) << "merged to " << n;
    for (std::size_t k = 0; k < points.rows.size(); ++k) {
      const double x = points.rows[k][0];
      EXPECT_EQ(points.index[k], static_cast<long>(k));
      EXPECT_NEAR(points.rows[k][1], Held(F1, c.x1, x), 1e-9) << "x " << x;
      EXPECT_NEAR(points.rows[k][2], Held(F2, c.x2, x), 1e-9) << "x " << x;
    }
  }
}

TEST(MergeCommand, ReportAndOutputText) {
  TempDir dir;
  WriteFile(dir.File("a.raw"), Source(RawSpec{}, {0, 1, 2}, F1));
  WriteFile(dir.File("b.raw"), Source(RawSpec{}, {0, 0.5, 1, 1.5, 2}, F2));
  auto r = RunTool(dir.path(), {"-moa", "a.raw", "b.raw", "out.raw", "_1", "_2"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\n MERGING RAW FILES, CROSS INTERPOLATION\n\n  X-axis sweeps: 1\n"
                       "\n  3 points of file-1 and 5 points of file-2 merged to 7 points.\n"
                       "\n OK\n");
  // The header copied from the merged header (lines as read, so the
  // variables' tabs are blanks), then the points.
  const std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_EQ(out.substr(0, out.find("Values:\n") + 8),
            "Title: * test circuit\nDate: Tue Dec 22 10:00:00 2026\nPlotname: Transient Analysis\n"
            "Flags: real forward\nNo. Variables: 3\nNo. Points: 7\nVariables:\n"
            " 0 time time\n 1 V(out_1) voltage\n 2 V(out_2) voltage\nValues:\n");
  const std::string first_points =
      "0\t  0.000000000000000e+000\n\t  1.000000000000000e+002\n\t -1.000000000000000e+003\n"
      "1\t  5.000000000000000e-001\n\t  1.050000000000000e+002\n\t -1.005000000000000e+003\n";
  EXPECT_EQ(out.substr(out.find("Values:\n") + 8, first_points.size()), first_points);
}

TEST(MergeCommand, SweepsPairByNumber) {
  // Two sweeps of source 1; source 2 has three, the last one ignored.
  TempDir dir;
  RawSpec spec;
  spec.flags = "real forward stepped";
  std::vector<std::vector<double>> rows1, rows2;
  for (int j = 0; j < 2; ++j) {
    for (double x : {0.0, 1.0, 2.0}) rows1.push_back({x, F1(x) + 1000 * j});
  }
  const std::vector<std::vector<double>> xs2 = {{0, 2}, {0, 0.5, 1, 1.5, 2}, {0, 9}};
  for (int j = 0; j < 3; ++j) {
    for (double x : xs2[j]) rows2.push_back({x, F2(x) - 1000 * j});
  }
  WriteFile(dir.File("a.raw"), testing::RealRawFile(spec, rows1));
  WriteFile(dir.File("b.raw"), testing::RealRawFile(spec, rows2));
  auto r = RunTool(dir.path(), {"-moa", "a.raw", "b.raw", "out.raw", "", ""});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\n  X-axis sweeps: 2\n\n  6 points of file-1 and 9 points of file-2 "
                       "merged to 10 points.\n"),
            std::string::npos)
      << r.out;
  auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 3);
  EXPECT_EQ(Xs(points), (std::vector<double>{0, 1, 2, 0, 0.5, 1, 1, 1.5, 2, 2}));
  for (std::size_t k = 0; k < points.rows.size(); ++k) {
    const int j = k < 3 ? 0 : 1;
    const double x = points.rows[k][0];
    EXPECT_NEAR(points.rows[k][1], F1(x) + 1000 * j, 1e-9) << k;
    EXPECT_NEAR(points.rows[k][2], F2(x) - 1000 * j, 1e-9) << k;
  }
}

TEST(MergeCommand, ComplexSourcesFollowTheInterpolationLetter) {
  // Source 1 turns from 1 to j between x 0 and 2; source 2 has a point at 1.
  TempDir dir;
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = "complex forward linear";
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  WriteFile(dir.File("a.raw"), testing::ComplexRawFile(spec, {{0, 1, 0}, {2, 0, 1}}));
  WriteFile(dir.File("b.raw"), testing::ComplexRawFile(spec, {{1, 5, 5}}));
  const double h = std::sqrt(0.5);
  for (auto [command, re, im] : {std::tuple{"-moa", h, h}, {"-moal", 0.5, 0.5}}) {
    auto r = RunTool(dir.path(), {command, "a.raw", "b.raw", "out.raw", "_1", "_2"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 3, true);
    // Per row: x re, x im, source 1 re, im, source 2 re, im.
    ASSERT_EQ(points.rows.size(), 3u);
    EXPECT_EQ(points.rows[0], (std::vector<double>{0, 0, 1, 0, 5, 5}));
    EXPECT_EQ(points.rows[1][0], 1.0);
    EXPECT_EQ(points.rows[1][1], 0.0);
    EXPECT_NEAR(points.rows[1][2], re, 1e-15) << command;
    EXPECT_NEAR(points.rows[1][3], im, 1e-15) << command;
    EXPECT_EQ(points.rows[2], (std::vector<double>{2, 0, 0, 1, 5, 5}));
  }
}

// Binary output in source 1's number width, for merge and n-merge alike.
TEST(MergeCommand, BinaryOutputInSourceOnesWidth) {
  for (const char* command : {"-mo", "-no"}) {
    for (bool first_double : {false, true}) {
      TempDir dir;
      RawSpec single, dbl;
      single.binary = dbl.binary = true;
      dbl.flags = "real forward double";
      WriteFile(dir.File("a.raw"), Source(first_double ? dbl : single, {0, 1, 2}, F1));
      WriteFile(dir.File("b.raw"), Source(first_double ? single : dbl, {0, 1, 2}, F2));
      auto r = RunTool(dir.path(), {command, "a.raw", "b.raw", "out.raw", "_1", "_2"});
      ASSERT_EQ(r.exit_code, 0) << r.out;
      const std::string out = ReadFile(dir.File("out.raw"));
      const std::size_t data = out.find("\nBinary:\n");
      ASSERT_NE(data, std::string::npos);
      const std::size_t width = first_double ? 8 : 4;
      const std::size_t point = 8 + 2 * width;
      ASSERT_EQ(out.size() - (data + 9), 3 * point) << command;
      for (int k = 0; k < 3; ++k) {
        const char* p = out.data() + data + 9 + k * point;
        double x, v1, v2;
        std::memcpy(&x, p, 8);
        if (first_double) {
          std::memcpy(&v1, p + 8, 8);
          std::memcpy(&v2, p + 16, 8);
        } else {
          float f1, f2;
          std::memcpy(&f1, p + 8, 4);
          std::memcpy(&f2, p + 12, 4);
          v1 = f1;
          v2 = f2;
        }
        EXPECT_EQ(x, k);
        EXPECT_EQ(v1, F1(k));
        EXPECT_EQ(v2, F2(k));
      }
    }
  }
}

// Binary output is written straight behind a header counted in advance
// when the count's bounds have as many digits or the sources are binary
// (then counted by a walk over their x values), else the plain way. Either
// way, and whatever the count turns out to be (the advance count or another
// one), the output is the header of the text output with the binary data
// marker, then the merged points: those of the scratch file the plain way,
// the text output's values the direct way, which leaves the scratch file as
// it was.
TEST(MergeCommand, BinaryOutputIsTheMergedPointsBehindTheHeader) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  // Sorted x values from a grid of halves, so the sources share some.
  auto axis = [&](int n) {
    std::vector<double> xs;
    double x = 0;
    for (int k = 0; k < n; ++k) xs.push_back(x += 0.5 * (1 + rng() % 3));
    return xs;
  };
  auto source = [&](const RawSpec& spec, const std::vector<double>& xs) {
    std::vector<std::vector<double>> rows;
    for (double x : xs) rows.push_back({x, value(rng), value(rng)});
    return testing::RealRawFile(spec, rows);
  };
  RawSpec single, dbl, text;
  single.binary = dbl.binary = true;
  single.variables = dbl.variables =
      text.variables = {{"time", "time"}, {"V(a)", "voltage"}, {"V(b)", "voltage"}};
  dbl.flags = "real forward double";
  // Counts between 5 and 10: the plain way; between 10 and 12: the direct one.
  const std::vector<double> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<std::pair<std::vector<double>, std::vector<double>>> fixed = {
      {{0, 1, 2, 3, 4}, {0.5, 1.5, 2.5, 3.5, 4.5}},  // 10
      {{0, 1, 2, 3, 4}, {0, 1.5, 2.5, 3.5, 4.5}},    // 9
      {ten, {0.5, 10.5}},                            // 12, as counted in advance
      {ten, {0, 10.5}},                              // 11, written in place
  };
  for (int trial = 0; trial < 32; ++trial) {
    // Text sources from trial 24 on, the first four of them again with the
    // fixed axes.
    const bool text_sources = trial >= 24;
    const RawSpec& spec1 = text_sources ? text : trial % 2 == 0 ? single : dbl;
    const RawSpec& spec2 = text_sources ? text : trial % 3 == 0 ? single : dbl;
    std::vector<double> x1, x2;
    if (trial % 24 < 4) {
      std::tie(x1, x2) = fixed[trial % 24];
    } else {
      x1 = axis(1 + rng() % 40);
      x2 = axis(1 + rng() % 40);
    }
    TempDir dir;
    WriteFile(dir.File("a.raw"), source(spec1, x1));
    WriteFile(dir.File("b.raw"), source(spec2, x2));
    auto text = RunTool(dir.path(), {"-moa", "a.raw", "b.raw", "text.raw", "_1", "_2"});
    ASSERT_EQ(text.exit_code, 0) << text.out;
    auto r = RunTool(dir.path(), {"-mo", "a.raw", "b.raw", "out.raw", "_1", "_2"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string text_file = ReadFile(dir.File("text.raw"));
    const std::string header = text_file.substr(0, text_file.find("Values:\n")) + "Binary:\n";
    const std::string out = ReadFile(dir.File("out.raw"));
    const std::size_t most = x1.size() + x2.size(), least = std::max(x1.size(), x2.size());
    if (text_sources && std::to_string(most).size() != std::to_string(least).size()) {
      // The plain way: the scratch file's points behind the header.
      EXPECT_EQ(out, header + ReadFile(dir.File("tmp$x$y%z&_0.tmp"))) << "trial " << trial;
      continue;
    }
    // The direct way: the scratch file keeps the cleaned header of source 2,
    // and the points are the text output's, in source 1's width.
    const std::string work2 = ReadFile(dir.File("tmp$x$y%z&_2.tmp"));
    const std::string marker = text_sources ? "Values:\n" : "Binary:\n";
    EXPECT_EQ(testing::ReadTextFile(dir.File("tmp$x$y%z&_0.tmp")),
              work2.substr(0, work2.find(marker) + 8))
        << "trial " << trial;
    ASSERT_EQ(out.substr(0, header.size()), header) << "trial " << trial;
    const testing::AsciiPoints want = ReadAsciiPoints(text_file, 5);
    const bool wide = &spec1 == &dbl;  // text sources: single width
    const std::size_t size = wide ? 5 * 8 : 8 + 4 * 4;
    ASSERT_EQ(out.size(), header.size() + want.rows.size() * size) << "trial " << trial;
    const char* at = out.data() + header.size();
    for (const std::vector<double>& row : want.rows) {
      for (int i = 0; i < 5; ++i) {
        double got;
        if (i == 0 || wide) {
          std::memcpy(&got, at, 8);
          at += 8;
        } else {
          float f;
          std::memcpy(&f, at, 4);
          got = f;
          at += 4;
        }
        EXPECT_NEAR(got, row[i], std::fabs(row[i]) * (wide || i == 0 ? 1e-14 : 1e-6) + 1e-300)
            << "trial " << trial << " value " << i;
      }
    }
  }
}

// Through the program: sources that cannot be paired are refused after
// both are taken in, before any output (the refusals themselves:
// merge_sources_test.cc).
TEST(MergeCommand, RefusedSources) {
  RawSpec stepped;
  stepped.flags = "real forward stepped";
  const std::string real = Source(RawSpec{}, {0, 1}, F1);
  const std::string two_sweeps = Source(stepped, {0, 1, 0, 1}, F1);
  const std::string message = "\n ERROR: file-2 has fewer x-axis sweeps (1) than file-1 (2)\n";
  for (const char* command : {"-mo", "-no"}) {
    TempDir dir;
    WriteFile(dir.File("a.raw"), two_sweeps);
    WriteFile(dir.File("b.raw"), real);
    auto r = RunTool(dir.path(), {command, "a.raw", "b.raw", "out.raw", "_1", "_2"});
    EXPECT_EQ(r.exit_code, 3) << command;
    EXPECT_TRUE(r.out.ends_with(message)) << r.out;
    EXPECT_TRUE(testing::Exists(dir.File("tmp$x$y%z&_2.tmp")));  // source 2 was taken in
    EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
    // More sweeps in source 2 are fine.
    WriteFile(dir.File("a.raw"), real);
    WriteFile(dir.File("b.raw"), two_sweeps);
    EXPECT_EQ(RunTool(dir.path(), {command, "a.raw", "b.raw", "out.raw", "_1", "_2"}).exit_code, 0);
  }
}

TEST(MergeCommand, UsageAndExistingOutput) {
  TempDir dir;
  WriteFile(dir.File("a.raw"), Source(RawSpec{}, {0, 1}, F1));
  for (const char* command : {"-m", "-n"}) {
    auto r = RunTool(dir.path(), {command, "a.raw", "a.raw", "out.raw", "_1"});
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_NE(r.out.find("Usage: "), std::string::npos);
    WriteFile(dir.File("out.raw"), "old");
    r = RunTool(dir.path(), {command, "a.raw", "a.raw", "out.raw", "_1", "_2"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find("\n        Example:  tracemill.exe -mo. ...  .\n"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.File("out.raw")), "old");
  }
}

// The fastest way (points copied as bytes, source 2 changed to source 1's
// width, values interpolated from the bytes) against the plain way (every
// point decoded and encoded), for merge and n-merge, on random pairs of
// files of every number form, of both widths mixed, falling, stepped, one
// read as text, by every interpolation mode, in source 1's number width and
// widened (w): the same bytes and counts, the count the one
// CountMergedPoints gives beforehand.
TEST(MergeCommand, FastestWayWritesThePlainBytes) {
  using testing::RandomRawSpec;
  RandomRawSpec single, dbl, dc, ac, stepped1, stepped2, text, noise;
  single.variables = 5;
  dbl.dbl = true;
  dbl.variables = 3;
  dc.sim = kSimDc;
  dc.reverse = true;
  ac.type = kValComplex;
  ac.sim = kSimAc;
  ac.log = true;
  stepped1.sweeps = 2;
  stepped2.sweeps = 3;
  stepped2.variables = 2;
  text.binary = false;
  noise.sim = kSimNoise;
  noise.variables = 1;
  const std::pair<RandomRawSpec, RandomRawSpec> pairs[] = {
      {single, single},     {single, dbl},  {dbl, single},  {dc, dc},        {ac, ac},
      {stepped1, stepped2}, {text, single}, {single, text}, {noise, single}, {dbl, noise}};
  std::mt19937_64 rng(41);
  int compared = 0;
  for (const auto& [spec1, spec2] : pairs) {
    TempDir dir;
    WriteFile(dir.File("a.raw"), testing::RandomRawFile(spec1, rng));
    WriteFile(dir.File("b.raw"), testing::RandomRawFile(spec2, rng));
    const RawInput one = TakeRawInput(testing::OutsideRun(), dir.File("a.raw"),
                                      {dir.File("w1"), dir.File("w0")}, "_1");
    const RawInput two = TakeRawInput(testing::OutsideRun(), dir.File("b.raw"),
                                      {dir.File("w2"), dir.File("w0")}, "_2");
    ASSERT_GE(two.info.noSweeps, one.info.noSweeps);
    RawFileInfo merged, nmerged;
    WriteMergedHeader(testing::OutsideRun(), one, two, {"", dir.File("w12")}, merged);
    WriteNMergedHeader(testing::OutsideRun(), one, two, {"", dir.File("w12n"), DataForm::kBinary},
                       nmerged);
    for (const Interpolation mode :
         {Interpolation::kVector, Interpolation::kLinear, Interpolation::kTwoPoint}) {
      for (const bool wide : {false, true}) {
        int counts[2] = {0, 0};
        for (const PointPath path : {PointPath::kPlain, PointPath::kFastest}) {
          const std::string way = path == PointPath::kPlain ? "plain" : "fast";
          RawFileInfo m = merged;
          MergeRawFiles(
              testing::OutsideRun(), one, two,
              {dir.File("m." + way), dir.File("w12"), DataForm::kBinary, wide, mode, path},
              dir.File("scratch." + way), m);
          counts[path == PointPath::kPlain ? 0 : 1] = m.noPoints;
          NMergeRawFiles(
              testing::OutsideRun(), one, two,
              {dir.File("n." + way), dir.File("w12n"), DataForm::kBinary, wide, mode, path},
              nmerged);
        }
        const std::string at = "pair " + std::to_string(compared / 6) + " mode " +
                               std::to_string(InterpCode(mode)) + " wide " + std::to_string(wide);
        EXPECT_EQ(counts[1], counts[0]) << at;
        EXPECT_EQ(CountMergedPoints(testing::OutsideRun(), one, two), counts[0]) << at;
        EXPECT_GT(counts[0], std::max(one.info.noPoints, two.info.noPoints) - 1) << at;
        EXPECT_EQ(ReadFile(dir.File("m.fast")), ReadFile(dir.File("m.plain"))) << at;
        EXPECT_EQ(ReadFile(dir.File("n.fast")), ReadFile(dir.File("n.plain"))) << at;
        ++compared;
      }
    }
  }
}

}  // namespace
}  // namespace tracemill
