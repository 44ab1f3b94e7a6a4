#include "interp/sweep_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::FormInfo;
using testing::TempDir;
using testing::WriteFile;

bool SameBits(const double* u, const double* v, int n) {
  return std::memcmp(u, v, sizeof(double) * static_cast<std::size_t>(n)) == 0;
}

// The reader's in-place decoding and its trading of arrays against the
// value-by-value codec: random bits (NaNs of both kinds in single-width
// values, x of both signs) in files of more than one buffer, so points also
// straddle a refill, over sweeps of random lengths. After each Advance,
// `previous` holds the point read before and `current` the new one; at a
// sweep's end Advance leaves both at its last point.
TEST(SweepReader, ReadsEveryPointAsTheValueCodec) {
  const RawFileInfo forms[] = {
      FormInfo(kValReal, 5, 1, 0, kSimTransient), FormInfo(kValReal, 4, 1, 1, kSimDc),
      FormInfo(kValComplex, 3, 1, 0, kSimAc), FormInfo(kValReal, 1, 1, 0, kSimTransient)};
  std::mt19937_64 rng(11);
  for (const RawFileInfo& info : forms) {
    const int n = info.noVariables;
    const bool complex = IsComplex(info);
    const std::size_t size = BinaryPointSize(info);
    const int count = static_cast<int>((kIoBufferSize * 3 / 2) / size) + 7;
    std::string bytes = "Binary:\n";
    for (int k = 0; k < count; ++k) {
      std::string point(size, '\0');
      for (std::size_t i = 0; i < size; ++i) point[i] = static_cast<char>(rng());
      if (!complex && info.flagValDouble == 0) {
        for (std::size_t at = 8; at < size; at += 4) {
          std::uint32_t u;
          std::memcpy(&u, &point[at], 4);
          if (rng() % 3 == 0) u |= 0x7F800000u;   // a NaN or an infinity
          if (rng() % 2 == 0) u &= ~0x00400000u;  // signalling when a NaN
          std::memcpy(&point[at], &u, 4);
        }
      }
      bytes += point;
    }
    SweepTable sweeps{0};
    while (sweeps.back() < count) {
      sweeps.push_back(std::min(count, sweeps.back() + 1 + static_cast<int>(rng() % 500)));
    }
    RawFileInfo swept = info;
    swept.noSweeps = static_cast<int>(sweeps.size()) - 1;
    TempDir dir;
    WriteFile(dir.File("w"), bytes);

    // The plain way: every value through ReadValue, a transient's x made
    // positive.
    ByteReader plain;
    ASSERT_TRUE(plain.Open(dir.File("w")));
    for (int c = 0; c < 8; ++c) plain.Get();
    Point want(n), before(n);
    auto read_plain = [&] {
      before = want;
      ReadValue(plain, info, &want.re[0], &want.im[0], nullptr,
                complex ? ValueKind::kComplexX : ValueKind::kRealX);
      for (int i = 1; i < n; ++i) {
        ReadValue(plain, info, &want.re[i], &want.im[i], nullptr,
                  complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable);
      }
      if (!complex && info.flagSimType == kSimTransient) want.re[0] = std::fabs(want.re[0]);
    };

    SweepReader reader(dir.File("w"), swept, sweeps);
    int faults = 0;
    auto check = [&](const Point& got, const Point& expected, int k) {
      if ((!SameBits(got.re.data(), expected.re.data(), n) ||
           !SameBits(got.im.data(), expected.im.data(), n)) &&
          ++faults <= 5) {
        ADD_FAILURE() << "vars " << n << " point " << k;
      }
    };
    int k = 0;
    for (int s = 0; s < swept.noSweeps; ++s) {
      reader.StartSweep(s);
      read_plain();
      check(reader.current, want, k);
      check(reader.previous, want, k);
      ++k;
      while (!reader.AtSweepEnd()) {
        reader.Advance();
        read_plain();
        check(reader.current, want, k);
        check(reader.previous, before, k);
        ++k;
      }
      reader.Advance();  // at the end: both hold the last point
      check(reader.current, want, k - 1);
      check(reader.previous, want, k - 1);
    }
    EXPECT_EQ(k, count);
    EXPECT_EQ(faults, 0);
  }
}

bool SamePoint(const Point& a, const Point& b) {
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
      ASSERT_TRUE(SamePoint(reader.current, points[k]));
      ASSERT_TRUE(SamePoint(reader.previous, points[k]));
      // Sweep 2 is left after a few points; the next one starts right.
      const int stop = s == 2 ? sweeps[s] + 3 : sweeps[s + 1] + 2;
      while (k + 1 < stop) {
        reader.Advance();
        const int at = std::min(k + 1, sweeps[s + 1] - 1);
        EXPECT_TRUE(SamePoint(reader.current, points[at])) << "sweep " << s << " point " << k;
        EXPECT_TRUE(SamePoint(reader.previous, points[at == k + 1 ? k : at]))
            << "sweep " << s << " point " << k;
        ++k;
      }
      EXPECT_EQ(reader.AtSweepEnd(), s != 2);
    }
  }
}

// The bytes a point was decoded from in place are the point in the file's
// binary form: the clean-up pass leaves only points that decoding and
// encoding keep as they are, also where the source held signalling NaNs or
// negative times, so a pass may copy them instead of encoding `current`.
TEST(SweepReader, CurrentBytesAreTheEncodedPoint) {
  for (const char* flags : {"real", "real double", "complex"}) {
    testing::RawSpec spec;
    spec.binary = true;
    spec.flags = flags;
    spec.plotname = std::string(flags) == "complex" ? "AC Analysis" : "Transient Analysis";
    spec.variables = {{"x", "time"}, {"a", "voltage"}, {"b", "voltage"}};
    spec.points = 30000;
    const bool complex = std::string(flags) == "complex";
    const bool single = std::string(flags) == "real";
    std::mt19937_64 rng(5);
    std::string data;
    for (int k = 0; k < spec.points; ++k) {
      const double x = (k % 7 == 3 ? -1.0 : 1.0) * (1 + k / 2);  // repeats and negative times
      data += testing::DoubleBytes(x);
      if (complex) data += testing::DoubleBytes(0.0);
      for (int v = 0; v < (complex ? 4 : 2); ++v) {
        std::uint32_t bits = static_cast<std::uint32_t>(rng());
        if (rng() % 5 == 0) bits = 0x7F800001u + static_cast<std::uint32_t>(rng() % 0x3FFFFEu);
        if (single) {
          std::string four(4, '\0');
          std::memcpy(four.data(), &bits, 4);
          data += four;
        } else {
          const std::uint64_t wide = (std::uint64_t{bits} << 32) | (rng() >> 32);
          double d;
          std::memcpy(&d, &wide, 8);
          data += testing::DoubleBytes(d);
        }
      }
    }
    const testing::TakenInput r = testing::TakeInput(testing::RawHeader(spec) + data);
    TempDir dir;
    WriteFile(dir.File("w"), r.work1);
    SweepReader reader(dir.File("w"), r.info, r.sweeps);
    const BinaryPointForm form = MakeBinaryPointForm(r.info);
    std::string encoded(form.size, '\0');
    int with_bytes = 0, points = 0;
    for (int s = 0; s < r.info.noSweeps; ++s) {
      reader.StartSweep(s);
      EXPECT_EQ(reader.CurrentBytes(), nullptr);  // read the plain way
      while (!reader.AtSweepEnd()) {
        reader.Advance();
        ++points;
        if (reader.CurrentBytes() == nullptr) continue;
        ++with_bytes;
        form.Encode(encoded.data(), reader.current.re.data(), reader.current.im.data());
        ASSERT_EQ(std::memcmp(encoded.data(), reader.CurrentBytes(), form.size), 0)
            << flags << " point " << points;
      }
    }
    EXPECT_GT(with_bytes, points * 9 / 10) << flags;
  }
}

}  // namespace
}  // namespace tracemill
