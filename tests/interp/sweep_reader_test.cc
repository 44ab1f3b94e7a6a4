#include "interp/sweep_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

bool SameBits(const Point& a, const Point& b) {
  return a.re.size() == b.re.size() &&
         std::memcmp(a.re.data(), b.re.data(), sizeof(double) * a.re.size()) == 0 &&
         std::memcmp(a.im.data(), b.im.data(), sizeof(double) * a.im.size()) == 0;
}

// Walking sweeps with Advance (the two points change places) gives, at
// every step, the current and previous points that reading every point of
// the file in turn gives; at a sweep's end Advance only keeps the current
// point. Sweeps are started with points of the sweep before left unread.
TEST(SweepReader, AdvanceGivesThePointsInTurn) {
  for (const int type : {kValReal, kValComplex}) {
    RawFileInfo info;
    info.flagValType = type;
    info.noVariables = 4;
    info.binary = 1;
    info.flagSimType = type == kValComplex ? kSimAc : kSimTransient;
    const SweepTable sweeps = {0, 5, 6, 40, 100};
    std::mt19937_64 rng(3);
    std::string bytes;
    for (std::size_t i = 0; i < 100 * BinaryPointSize(info); ++i) {
      bytes += static_cast<char>(rng() % 256);
    }
    TempDir dir;
    WriteFile(dir.File("w"), "Title: t\nBinary:\n" + bytes);
    // Every point in turn, the plain way.
    std::vector<Point> points(100, Point(info.noVariables));
    {
      ByteReader in;
      ASSERT_TRUE(in.Open(dir.File("w")));
      std::string skip(17, '\0');
      ASSERT_EQ(in.Read(skip.data(), skip.size()), skip.size());
      for (int k = 0; k < 100; ++k) ReadPoint(in, info, points[k], k);
    }
    SweepReader reader(dir.File("w"), info, sweeps);
    for (int s = 0; s < 4; ++s) {
      reader.StartSweep(s);
      int k = sweeps[s];
      ASSERT_TRUE(SameBits(reader.current, points[k]));
      ASSERT_TRUE(SameBits(reader.previous, points[k]));
      // Sweep 2 is left after a few points; the next one starts right.
      const int stop = s == 2 ? sweeps[s] + 3 : sweeps[s + 1] + 2;
      while (k + 1 < stop) {
        reader.Advance();
        const int at = std::min(k + 1, sweeps[s + 1] - 1);
        EXPECT_TRUE(SameBits(reader.current, points[at])) << "sweep " << s << " point " << k;
        EXPECT_TRUE(SameBits(reader.previous, points[at == k + 1 ? k : at]))
            << "sweep " << s << " point " << k;
        ++k;
      }
      EXPECT_EQ(reader.AtSweepEnd(), s != 2);
    }
  }
}

}  // namespace
}  // namespace tracemill
