// The envelope against a direct computation: every column's count, minimum,
// maximum, first and last value, taken here from the points themselves.
#include "look/column_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tracemill {
namespace {

struct Expected {
  std::uint64_t count = 0;
  double min = 0, max = 0, first = 0, last = 0;
  std::size_t minAt = 0, maxAt = 0;  // the first point that holds each
};

TEST(ColumnEnvelope, EveryColumnHoldsTheExtremesOfItsPointsAndASpikeShows) {
  // x = i / 128 from 0 to 1024 on 128 columns: column floor(x / 8), exactly.
  constexpr int kColumns = 128;
  // The extra point beyond 2^17 has i = 131072, so x is exactly 1024, the upper end of the span.
  constexpr std::size_t kPoints = (1u << 17) + 1;
  constexpr std::size_t kSpikeAt = 77777;
  ColumnEnvelope envelope(AxisSpan(0.0, 1024.0, false), kColumns);
  std::vector<Expected> expected(kColumns);
  std::uint64_t state = 12345;
  for (std::size_t i = 0; i < kPoints; ++i) {
    const double x = static_cast<double>(i) / 128.0;
    // The seed is fixed and unsigned overflow wraps modulo 2^64, so each run gets the same
    // sequence.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps 53 bits, which a double holds exactly; dividing by 2^53 and subtracting 0.5
    // gives noise from -0.5 up to, but not including, 0.5.
    const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    const double v = i == kSpikeAt ? 1000.0 : std::sin(x / 50.0) + 0.1 * noise;
    envelope.Add(x, v);
    // At x = 1024 the quotient is 128, one past the last column, so the clamp puts that point in
    // column 127.
    const int c = std::min(static_cast<int>(x / 8.0), kColumns - 1);
    Expected& e = expected[c];
    if (e.count++ == 0) e.min = e.max = e.first = v, e.minAt = e.maxAt = i;
    // Strict comparisons here and for the maximum keep the earliest index when values tie.
    if (v < e.min) e.min = v, e.minAt = i;
    if (v > e.max) e.max = v, e.maxAt = i;
    e.last = v;
  }
  EXPECT_EQ(envelope.leftOut(), 0u);
  for (int c = 0; c < kColumns; ++c) {
    const EnvelopeColumn& got = envelope.column(c);
    const Expected& e = expected[c];
    ASSERT_EQ(got.count, e.count) << "column " << c;
    EXPECT_EQ(got.min, e.min) << "column " << c;
    EXPECT_EQ(got.max, e.max) << "column " << c;
    EXPECT_EQ(got.first, e.first) << "column " << c;
    EXPECT_EQ(got.last, e.last) << "column " << c;
    // With <=, a column whose minimum and maximum are the same point must report minFirst as true.
    EXPECT_EQ(got.minFirst, e.minAt <= e.maxAt) << "column " << c;
  }
  // Integer division gives 77777 / 128 = 607, then 607 / 8 = 75, the spike's column.
  EXPECT_EQ(envelope.column(static_cast<int>(kSpikeAt / 128 / 8)).max, 1000.0);
  double lo = 0, hi = 0;
  ASSERT_TRUE(envelope.Range(&lo, &hi));
  EXPECT_EQ(hi, 1000.0);
}

TEST(ColumnEnvelope, LogColumnsAreDecadesAndUnplaceablePointsAreCounted) {
  ColumnEnvelope envelope(AxisSpan(1.0, 1e4, true), 4);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x, v;
    int column;  // -1: left out
  } kPoints[] = {
      {1.0, 1, 0},      {3.2, 2, 0},    {31.6, 3, 1},  {316.0, 4, 2},  {3162.0, 5, 3},
      {1e4, 6, 3},      {0.0, 7, -1},   {-5.0, 8, -1}, {2e4, 9, -1},   {0.5, 10, -1},
      {50.0, nan, -1},  {50.0, -INFINITY, -1},         {nan, 11, -1},
  };
  std::vector<std::uint64_t> counts(4);
  std::uint64_t leftOut = 0;
  for (const auto& p : kPoints) {
    envelope.Add(p.x, p.v);
    if (p.column < 0) ++leftOut; else ++counts[p.column];
  }
  EXPECT_EQ(envelope.leftOut(), leftOut);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(envelope.column(c).count, counts[c]) << "column " << c;
  // Column 3 holds 3162 with value 5 and 1e4 with value 6, so its maximum shows that the span's
  // upper end is kept in the last column.
  EXPECT_EQ(envelope.column(3).min, 5.0);
  EXPECT_EQ(envelope.column(3).max, 6.0);
}

}  // namespace
}  // namespace tracemill
