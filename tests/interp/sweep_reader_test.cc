#include "interp/sweep_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

RawFileInfo BinaryInfo(int type, int vars, int dbl, int sim) {
  RawFileInfo info;
  info.flagValType = type;
  info.noVariables = vars;
  info.binary = 1;
  info.flagValDouble = dbl;
  info.flagSimType = sim;
  return info;
}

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
      BinaryInfo(kValReal, 5, 0, kSimTransient), BinaryInfo(kValReal, 4, 1, kSimDc),
      BinaryInfo(kValComplex, 3, 0, kSimAc), BinaryInfo(kValReal, 1, 0, kSimTransient)};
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

}  // namespace
}  // namespace tracemill
