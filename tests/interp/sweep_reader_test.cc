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

// The reader's decoding and its keeping of bytes against the value-by-value
// codec: random bits (NaNs of both kinds in single-width values, x of both
// signs) in files of more than two buffers, so points also straddle a
// refill, over sweeps of random lengths, the last point cut short by the end
// of the file in one of them. After each Advance, the previous point is the
// one read before and the current point the new one, as decoded points, as
// x values, as places in the file and as the bytes of the file (0xFF past
// its end), whether the decoded points are asked for or not; at a sweep's
// end Advance leaves both at its last point.
TEST(SweepReader, ReadsEveryPointAsTheValueCodec) {
  struct Form {
    RawFileInfo info;
    bool cut;  // the file ends in the middle of its last point
  };
  const Form forms[] = {{FormInfo(kValReal, 5, 1, 0, kSimTransient), false},
                        {FormInfo(kValReal, 4, 1, 1, kSimDc), true},
                        {FormInfo(kValComplex, 3, 1, 0, kSimAc), false},
                        {FormInfo(kValReal, 1, 1, 0, kSimTransient), false},
                        {FormInfo(kValReal, 7, 1, 0, kSimTransient), true}};
  std::mt19937_64 rng(11);
  for (const auto& [info, cut] : forms) {
    const int n = info.noVariables;
    const bool complex = IsComplex(info);
    const std::size_t size = BinaryPointSize(info);
    const int count = static_cast<int>((kIoBufferSize * 5 / 2) / size) + 7;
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
    // The points as the file holds them, 0xFF past its end.
    std::string padded = bytes.substr(8);
    if (cut) bytes.resize(bytes.size() - size / 2);
    std::fill(padded.begin() + static_cast<std::ptrdiff_t>(bytes.size() - 8), padded.end(), '\xFF');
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

    SweepReader reader(testing::OutsideRun(), dir.File("w"), swept, sweeps);
    int faults = 0;
    auto fault = [&](const char* what, int k) {
      if (++faults <= 5) ADD_FAILURE() << what << ": vars " << n << " point " << k;
    };
    // The current point is `k` (decoded `now`), the previous one `k_before`
    // (`then`); the decoded points are asked for only when `decoded`.
    auto check = [&](int k, const Point& now, int k_before, const Point& then, bool decoded) {
      if (std::memcmp(reader.currentBytes(), padded.data() + k * size, size) != 0) {
        fault("current bytes", k);
      }
      if (std::memcmp(reader.previousBytes(), padded.data() + k_before * size, size) != 0) {
        fault("previous bytes", k);
      }
      const double x = reader.x(), previous_x = reader.previousX();
      if (!SameBits(&now.re[0], &x, 1) || !SameBits(&then.re[0], &previous_x, 1)) {
        fault("x", k);
      }
      if (reader.number() != k || reader.previousNumber() != k_before) fault("numbers", k);
      if (!decoded) return;
      const Point& current = reader.current();
      const Point& previous = reader.previous();
      if (!SameBits(current.re.data(), now.re.data(), n) ||
          !SameBits(current.im.data(), now.im.data(), n)) {
        fault("current", k);
      }
      if (!SameBits(previous.re.data(), then.re.data(), n) ||
          !SameBits(previous.im.data(), then.im.data(), n)) {
        fault("previous", k);
      }
    };
    int k = 0;
    for (int s = 0; s < swept.noSweeps; ++s) {
      reader.StartSweep(s);
      read_plain();
      check(k, want, k, want, rng() % 2 == 0);
      ++k;
      while (!reader.AtSweepEnd()) {
        reader.Advance();
        read_plain();
        check(k, want, k - 1, before, rng() % 3 != 0);
        ++k;
      }
      reader.Advance();  // at the end: both hold the last point
      check(k - 1, want, k - 1, want, true);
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
    SweepReader reader(testing::OutsideRun(), dir.File("w"), info, sweeps);
    for (int s = 0; s < 4; ++s) {
      reader.StartSweep(s);
      int k = sweeps[s];
      ASSERT_TRUE(SamePoint(reader.current(), points[k]));
      ASSERT_TRUE(SamePoint(reader.previous(), points[k]));
      // Sweep 2 is left after a few points; the next one starts right.
      const int stop = s == 2 ? sweeps[s] + 3 : sweeps[s + 1] + 2;
      while (k + 1 < stop) {
        reader.Advance();
        const int at = std::min(k + 1, sweeps[s + 1] - 1);
        EXPECT_TRUE(SamePoint(reader.current(), points[at])) << "sweep " << s << " point " << k;
        EXPECT_TRUE(SamePoint(reader.previous(), points[at == k + 1 ? k : at]))
            << "sweep " << s << " point " << k;
        ++k;
      }
      EXPECT_EQ(reader.AtSweepEnd(), s != 2);
    }
  }
}

// The bytes of a cleaned work file's points are the points in the file's
// binary form: the clean-up pass leaves only points that decoding and
// encoding keep as they are, also where the source held signalling NaNs or
// negative times, so a pass may copy them instead of encoding the decoded
// points.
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
    SweepReader reader(testing::OutsideRun(), dir.File("w"), r.info, r.sweeps);
    const BinaryPointForm form = MakeBinaryPointForm(r.info);
    std::string encoded(form.size, '\0');
    int points = 0;
    for (int s = 0; s < r.info.noSweeps; ++s) {
      reader.StartSweep(s);
      for (;;) {
        ++points;
        const Point& current = reader.current();
        form.Encode(encoded.data(), current.re.data(), current.im.data());
        ASSERT_EQ(std::memcmp(encoded.data(), reader.currentBytes(), form.size), 0)
            << flags << " point " << points;
        if (reader.AtSweepEnd()) break;
        reader.Advance();
      }
    }
    EXPECT_EQ(points, r.info.noPoints) << flags;
    EXPECT_LT(r.info.noPoints, spec.points) << flags;  // some were dropped
  }
}

}  // namespace
}  // namespace tracemill
