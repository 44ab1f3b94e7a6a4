#include "intake/clean_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "numbers/format.h"
#include "plain_text_points.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;


// The stored x of point `k` of random data rising from `x` (advanced as it
// rises), with every kind of point the keep rule treats apart: repeats,
// steps back, x not a number, returns to the first x, negative times.
double RandomX(std::mt19937_64& rng, int k, double& x) {
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  double stored = x;
  if (k == 0) return stored;
  if (chance(0.05)) stored = x;                           // a repeat
  else if (chance(0.03)) stored = x - 0.5;                // a step back
  else if (chance(0.01)) stored = std::nan("");           // not a number
  else if (chance(0.002)) stored = 1.0;                   // a new sweep
  else stored = x += std::uniform_real_distribution<double>(0.01, 1)(rng);
  if (chance(0.02)) stored = -stored;                     // a negative time
  return stored;
}

// The x values kept from a one-variable file with the given x values.
struct KeepCase {
  const char* plotname;
  std::vector<double> xs;
  std::vector<double> kept;
  SweepTable sweeps;
};

TEST(CleanRawPoints, KeepRuleAndSweeps) {
  const KeepCase cases[] = {
      {"Transient Analysis", {0, 1, 1, 2, 1.5, 3}, {0, 1, 2, 3}, {0, 4}},
      {"Transient Analysis", {0, 1, 2, 0, 0, 1, 2}, {0, 1, 2, 0, 1, 2}, {0, 3, 6}},
      {"DC transfer characteristic", {5, 4, 3, 3, 2}, {5, 4, 3, 2}, {0, 4}},
      {"AC Analysis", {1, 10, 100, 1, 10, 100}, {1, 10, 100, 1, 10, 100}, {0, 3, 6}},
      {"DC transfer characteristic", {1, 2, 1, 3}, {1, 2, 1, 3}, {0, 2, 4}},
  };
  for (const KeepCase& c : cases) {
    testing::RawSpec spec;
    spec.plotname = c.plotname;
    spec.binary = true;
    spec.flags = "real double";
    std::vector<std::vector<double>> rows;
    for (double x : c.xs) rows.push_back({x, x * 10});
    testing::TakenInput r = testing::TakeInput(testing::RealRawFile(spec, rows));
    std::vector<std::vector<double>> kept_rows;
    for (double x : c.kept) kept_rows.push_back({x, x * 10});
    spec.points = static_cast<int>(c.kept.size());
    EXPECT_EQ(r.work1, testing::AsWorkCopy(testing::RealRawFile(spec, kept_rows), spec)) << c.plotname;
    EXPECT_EQ(r.sweeps, c.sweeps) << c.plotname;
    EXPECT_EQ(r.info.noSweeps, static_cast<int>(c.sweeps.size()) - 1);
    EXPECT_EQ(r.info.noPoints, static_cast<int>(c.kept.size()));
    EXPECT_EQ(r.info.noPointsOrig, static_cast<int>(c.xs.size()));
    EXPECT_EQ(r.work0, testing::AsWorkCopy(testing::RawHeader(spec), spec));
  }
}

TEST(CleanRawPoints, TextPointsAreRenumberedAndCountLineRewritten) {
  std::string content =
      "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
      "No.   Points:     4\nVariables:\n 0 time time\n 1 V(a) voltage\nValues:\n"
      "5 0\n 1\n6 1\n 2\n7 1\n 3\n8 2\n 4\n";
  testing::TakenInput r = testing::TakeInput(content);
  EXPECT_EQ(r.work1,
            "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
            "No. Points: 3\nVariables:\n 0 time time\n 1 V(a) voltage\nValues:\n"
            "0\t  0.000000000000000e+000\n\t  1.000000000000000e+000\n"
            "1\t  1.000000000000000e+000\n\t  2.000000000000000e+000\n"
            "2\t  2.000000000000000e+000\n\t  4.000000000000000e+000\n");
}

TEST(CleanRawPoints, NegativeTimesSinglePrecisionAndShortData) {
  testing::RawSpec spec;
  spec.binary = true;
  spec.points = 5;  // declares more points than the file holds
  std::string file = testing::RealRawFile(spec, {{-0.0, 1.25}, {-1e-9, 2.5}, {2e-9, 3.75}});
  testing::TakenInput r = testing::TakeInput(file);
  spec.points = 3;
  EXPECT_EQ(r.work1, testing::AsWorkCopy(
      testing::RealRawFile(spec, {{0.0, 1.25}, {1e-9, 2.5}, {2e-9, 3.75}}), spec));
  EXPECT_EQ(r.info.noPointsOrig, 5);
  EXPECT_EQ(r.sweeps, (SweepTable{0, 3}));
}

// Binary points are written straight behind the header of the header work
// file; when the kept count has another number of digits than the declared
// one, the pass falls back to writing through the scratch file. Either way
// the work files hold the header with the kept count and the kept points.
struct CountCase {
  const char* flags;
  int declared;
  std::vector<double> xs;  // x of the points in the file, in ns (negative: stored negative)
  std::vector<double> kept;
};

TEST(CleanRawPoints, BinaryCountsOfEveryLength) {
  const CountCase cases[] = {
      {"real", 10, {0, 1, 1, 2, 3, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},           // 10 -> 8
      {"real", 12, {0, 1, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // 12 -> 10
      {"real", 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},               // all kept
      {"real", 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"real double", 10, {0, -1, 2, 2, 3, 4, -5, 6, 7, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"real double", 11, {0, -1, 2, 2, 3, 4, -5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const CountCase& c : cases) {
    testing::RawSpec spec;
    spec.binary = true;
    spec.flags = c.flags;
    spec.points = c.declared;
    std::vector<std::vector<double>> rows;
    for (double x : c.xs) rows.push_back({x * 1e-9, std::fabs(x) + 0.5});
    testing::TakenInput r = testing::TakeInput(testing::RealRawFile(spec, rows));
    std::vector<std::vector<double>> kept_rows;
    for (double x : c.kept) kept_rows.push_back({x * 1e-9, x + 0.5});
    spec.points = static_cast<int>(c.kept.size());
    const std::string expected = testing::AsWorkCopy(testing::RealRawFile(spec, kept_rows), spec);
    EXPECT_EQ(r.work1, expected) << c.flags << " " << c.declared;
    EXPECT_EQ(r.work0, testing::AsWorkCopy(testing::RawHeader(spec), spec)) << c.declared;
    EXPECT_EQ(r.info.noPoints, spec.points);
    EXPECT_EQ(r.sweeps, (SweepTable{0, spec.points}));
  }
}

// Text points: the cleaned work file holds, for each kept point, what the
// plain way gives (reading it, writing it, reading that and writing it
// again: the points went through the scratch file once), whether the pass
// took the point as its bytes or through the codec; the count line is set
// in place or written anew, and the scratch work file holds the header.
// The points are random: printed values (copied as bytes), fields that do
// not read back as themselves (16 random digits, powers of ten, among them
// the double above 1e23, which prints as 1.000000000000000e+023 and reads
// back as 9.999999999999999e+022), other layouts; x values that repeat,
// step back, are not numbers, are negative times or return to the first x;
// blank lines; a count declared with more or fewer digits than the kept one.
TEST(CleanRawPoints, TextPointsMatchTwoPlainRoundsOnRandomData) {
  struct Form {
    const char* plotname;
    const char* flags;
    int variables;
    int points;
    int declared;  // 0: the number of points in the file
  };
  const Form forms[] = {
      {"Transient Analysis", "real", 4, 30000, 0},  // across several buffers
      {"Transient Analysis", "real", 2, 1000, 1000},
      {"Transient Analysis", "real", 2, 1000, 1200},  // short data
      {"DC transfer characteristic", "real", 3, 3000, 0},
      {"AC Analysis", "complex", 3, 3000, 0},
      {"Transient Analysis", "real", 2, 40, 100},
  };
  std::mt19937_64 rng(13);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto value = [&]() -> std::string {
    char text[80];
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (chance(0.5)) v = std::ldexp(static_cast<double>(bits >> 11), -53) * 4 - 2;
    if (chance(0.1)) v = std::nextafter(1e23, INFINITY);
    if (chance(0.05)) v = std::nextafter(std::pow(10.0, static_cast<int>(rng() % 40) - 20), 0.0);
    if (chance(0.1)) {
      const unsigned long long m = 1000000000000000ULL + rng() % 9000000000000000ULL;
      std::snprintf(text, sizeof text, "  %llu.%015llue%+04d", m / 1000000000000000ULL,
                    m % 1000000000000000ULL, static_cast<int>(rng() % 40) - 20);
      return text;
    }
    if (chance(0.05)) {
      std::snprintf(text, sizeof text, "%.17g", v);
      return text;
    }
    if (chance(0.01)) return "  1.610656154792919e-000";  // the printer writes e+000
    char out[kMaxNumberChars];
    return std::string(out, FormatRawValue(out, v));
  };
  for (const Form& form : forms) {
    testing::RawSpec spec;
    spec.plotname = form.plotname;
    spec.flags = form.flags;
    spec.points = form.declared != 0 ? form.declared : form.points;
    spec.variables = {{"x", "time"}, {"a", "voltage"}, {"b", "voltage"}, {"c", "current"}};
    spec.variables.resize(static_cast<std::size_t>(form.variables));
    const bool complex = std::string(form.flags) == "complex";
    std::string data;
    double x = 1.0;
    for (int k = 0; k < form.points; ++k) {
      const double stored = RandomX(rng, k, x);
      char out[kMaxNumberChars];
      data += std::to_string(k) + "\t" + std::string(out, FormatRawValue(out, stored));
      if (complex) data += "," + value();
      data += "\n";
      for (int v = 1; v < form.variables; ++v) {
        data += "\t" + value();
        if (complex) data += "," + value();
        data += "\n";
        if (chance(0.01)) data += "\n";
      }
    }
    testing::TakenInput r = testing::TakeInput(testing::RawHeader(spec) + data);

    // The plain way: every point read, kept or not, written; the kept ones
    // read and written once more.
    TempDir dir;
    WriteFile(dir.File("data"), data);
    RawFileInfo info = r.info;
    info.noPoints = spec.points;
    ByteReader in;
    ASSERT_TRUE(in.Open(dir.File("data"), "rb"));
    ByteWriter once;
    ASSERT_TRUE(once.Open(dir.File("once")));
    Point p(form.variables);
    SweepTable sweeps;
    double previous = -1.1e100;
    int kept = 0;
    for (int k = 0; k < spec.points && !in.AtEnd(); ++k) {
      testing::PlainTextPoint(in, info, p, nullptr);
      if (!KeepPoint(info, p.re[0], previous)) continue;
      previous = p.re[0];
      if (p.re[0] == info.xAxisStart) sweeps.push_back(kept);
      kept = WritePoint(once, info, p, kept, 0);
    }
    sweeps.push_back(kept);
    once.Close();
    ByteReader again;
    ASSERT_TRUE(again.Open(dir.File("once"), "rb"));
    ByteWriter twice;
    ASSERT_TRUE(twice.Open(dir.File("twice")));
    for (int k = 0; k < kept; ++k) {
      testing::PlainTextPoint(again, info, p, nullptr);
      WritePoint(twice, info, p, k, 0);
    }
    twice.Close();
    const std::string expected_points = ReadFile(dir.File("twice"));
    if (form.points >= 1000) {  // the second round changed values
      EXPECT_TRUE(expected_points != ReadFile(dir.File("once")));
    }

    spec.points = kept;
    const std::string header = testing::AsWorkCopy(testing::RawHeader(spec), spec);
    EXPECT_EQ(r.work1.substr(0, header.size()), header) << form.points;
    EXPECT_TRUE(r.work1.substr(header.size()) == expected_points) << form.points;
    EXPECT_EQ(r.work0, header);
    EXPECT_EQ(r.sweeps, sweeps);
    EXPECT_EQ(r.info.noPoints, kept);

    // Every point of the cleaned file is stable (reading and writing it
    // again gives its bytes), but for points with values that are not
    // finite, which are no fields of digits.
    WriteFile(dir.File("cleaned"), expected_points);
    ByteReader cleaned;
    ASSERT_TRUE(cleaned.Open(dir.File("cleaned"), "rb"));
    int stable = 0;
    for (int k = 0; k < kept; ++k) {
      StableTextPoint match;
      const std::uint64_t at = cleaned.Position();
      if (MatchStableTextPoint(cleaned, info, &match)) {
        cleaned.Consume(match.size);
        ++stable;
        continue;
      }
      ReadPoint(cleaned, info, p, k);
      const std::string text = expected_points.substr(at, cleaned.Position() - at);
      EXPECT_TRUE(text.find("inf") != std::string::npos || text.find("nan") != std::string::npos)
          << text;
    }
    EXPECT_GT(stable, kept * 9 / 10);
  }
}

// The pass copies runs of binary points as bytes; on random data with every
// kind of point the keep rule and the codec treat apart (repeats, steps
// back, x not a number, negative times, returns to the first x, signalling
// NaNs in single width), the work file must hold exactly what decoding,
// keeping and encoding every point one by one gives.
TEST(CleanRawPoints, ByteRunsMatchPointByPointOnRandomData) {
  struct Form {
    const char* plotname;
    const char* flags;
    int points;
  };
  const Form forms[] = {
      {"Transient Analysis", "real", 70000},
      {"Transient Analysis", "real double", 40000},
      {"DC transfer characteristic", "real", 30000},
      {"AC Analysis", "complex", 20000},
  };
  std::mt19937_64 rng(7);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  for (const Form& form : forms) {
    testing::RawSpec spec;
    spec.plotname = form.plotname;
    spec.flags = form.flags;
    spec.binary = true;
    spec.points = form.points;
    spec.variables = {{"x", "time"}, {"a", "voltage"}, {"b", "voltage"}, {"c", "current"}};
    const bool complex = std::string(form.flags) == "complex";
    const bool single = std::string(form.flags) == "real";
    std::string data;
    double x = 1.0;
    for (int k = 0; k < form.points; ++k) {
      const double stored = RandomX(rng, k, x);
      data += testing::DoubleBytes(stored);
      if (complex) data += testing::DoubleBytes(0.0);
      for (int v = 1; v < 4; ++v) {
        if (!single) {
          const int parts = complex ? 2 : 1;
          for (int i = 0; i < parts; ++i) {
            std::uint64_t bits = rng();
            double d;
            std::memcpy(&d, &bits, 8);
            data += testing::DoubleBytes(d);
          }
          continue;
        }
        std::uint32_t bits = static_cast<std::uint32_t>(rng()) >> 2;  // mostly finite values
        if (chance(0.01)) bits = 0x7F800000u | static_cast<std::uint32_t>(rng() % 0x400000u);
        if (chance(0.01)) bits = 0xFFC00000u | static_cast<std::uint32_t>(rng() % 0x400000u);
        std::string four(4, '\0');
        std::memcpy(four.data(), &bits, 4);
        data += four;
      }
    }
    testing::TakenInput r = testing::TakeInput(testing::RawHeader(spec) + data);

    // Point by point, through the codec.
    TempDir dir;
    WriteFile(dir.File("data"), data);
    RawFileInfo info = r.info;
    info.noPoints = form.points;
    ByteReader in;
    ASSERT_TRUE(in.Open(dir.File("data"), "rb"));
    std::string expected_points;
    SweepTable sweeps;
    int kept = 0;
    {
      ByteWriter out;
      ASSERT_TRUE(out.Open(dir.File("points"), "wb"));
      Point p(info.noVariables);
      double previous = -1.1e100;
      for (int k = 0; k < form.points; ++k) {
        ReadPoint(in, info, p, k);
        if (!KeepPoint(info, p.re[0], previous)) continue;
        previous = p.re[0];
        if (previous == info.xAxisStart) sweeps.push_back(kept);
        kept = WritePoint(out, info, p, kept, 1);
      }
    }
    sweeps.push_back(kept);
    spec.points = kept;
    const std::string expected =
        testing::AsWorkCopy(testing::RawHeader(spec), spec) + ReadFile(dir.File("points"));
    const auto diff = std::mismatch(r.work1.begin(), r.work1.end(), expected.begin(), expected.end());
    EXPECT_TRUE(r.work1 == expected) << form.plotname << " " << form.flags << ": sizes "
                                     << r.work1.size() << " and " << expected.size()
                                     << ", first difference at byte " << (diff.first - r.work1.begin());
    EXPECT_EQ(r.sweeps, sweeps) << form.flags;
    EXPECT_GT(sweeps.size(), 3u);
  }
}

}  // namespace
}  // namespace tracemill
