#include "interp/merge_sources.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::FormInfo;
using testing::ReadFile;
using testing::TempDir;

// Random doubles of every kind: any bit pattern (NaNs, infinities,
// subnormals), values beyond a float's range, and plain small numbers.
double RandomValue(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0: return std::bit_cast<double>(rng());
    case 1: return std::ldexp(static_cast<double>(rng() % 1000) - 500.0, rng() % 300);
    case 2: return std::ldexp(static_cast<double>(rng() % 1000), -static_cast<int>(rng() % 160));
    default: return static_cast<double>(static_cast<std::int64_t>(rng() % 2001) - 1000) / 7.0;
  }
}

void Fill(Point& p, bool complex, std::mt19937_64& rng) {
  for (std::size_t i = 0; i < p.re.size(); ++i) {
    p.re[i] = RandomValue(rng);
    p.im[i] = complex ? RandomValue(rng) : 0.0;
  }
}

// The merged binary point in one stretch (and the writer that uses it)
// against the point of source 1 followed by source 2's values, each written
// by the point codec, for every number form and several variable counts.
TEST(MergeSources, BinaryMergedPointMatchesThePointCodec) {
  struct Form {
    int type, vars1, vars2, dbl1, dbl2, sim;
  };
  const Form forms[] = {
      {kValReal, 9, 9, 0, 0, kSimTransient}, {kValReal, 3, 5, 1, 0, kSimDc},
      {kValReal, 4, 2, 0, 1, kSimTransient}, {kValComplex, 3, 4, 0, 0, kSimAc},
      {kValReal, 1, 1, 0, 0, kSimTransient}, {kValReal, 2, 1, 1, 1, kSimTransient}};
  std::mt19937_64 rng(11);
  for (const Form& f : forms) {
    const RawFileInfo info1 = FormInfo(f.type, f.vars1, 1, f.dbl1, f.sim);
    RawFileInfo info2 = FormInfo(f.type, f.vars2, 1, f.dbl2, f.sim);
    const bool complex = f.type == kValComplex;
    TempDir dir;
    {
      ByteWriter plain, fast, writer_out;
      ASSERT_TRUE(plain.Open(dir.File("plain")));
      ASSERT_TRUE(fast.Open(dir.File("fast")));
      ASSERT_TRUE(writer_out.Open(dir.File("writer")));
      MergedPointWriter writer(writer_out, info1, info2, 1);
      RawFileInfo info2_wide = info2;
      info2_wide.flagValDouble = info1.flagValDouble;
      const MergedBinaryForm form = MakeMergedBinaryForm(info1, info2_wide);
      Point one(f.vars1), two(f.vars2);
      for (int k = 0; k < 3000; ++k) {
        Fill(one, complex, rng);
        Fill(two, complex, rng);
        WritePoint(plain, info1, one, k, 1);
        WritePointValues(plain, info2_wide, two.re.data(), two.im.data(), k, 1);
        WriteMergedBinaryPoint(fast, form, one, two);
        writer.Write(one, two);
      }
      EXPECT_EQ(writer.count(), 3000);
    }
    const std::string expected = ReadFile(dir.File("plain"));
    // x and source 1's values, then source 2's values in source 1's width.
    const std::size_t step = complex ? 16 : (f.dbl1 == 1 ? 8 : 4);
    ASSERT_EQ(expected.size(),
              3000 * (BinaryPointSize(info1) + step * static_cast<std::size_t>(f.vars2 - 1)));
    EXPECT_EQ(ReadFile(dir.File("fast")), expected);
    EXPECT_EQ(ReadFile(dir.File("writer")), expected);
  }
}

// Sources the merge cannot pair are refused with their message and code.
TEST(MergeSources, RefusedPairs) {
  auto record = [](int type, int sweeps) {
    RawFileInfo info = testing::FormInfo(type, 2, 1);
    info.noSweeps = sweeps;
    return info;
  };
  const std::string types = "\nERROR: Can't merge real data with complex data.\n";
  const struct {
    RawFileInfo one, two;
    int code;
    std::string message;
  } cases[] = {
      {record(kValReal, 1), record(kValComplex, 1), 1, types},
      {record(kValComplex, 1), record(kValReal, 1), 1, types},
      // A mismatch of types is told before one of sweeps.
      {record(kValReal, 2), record(kValComplex, 1), 1, types},
      {record(kValReal, 2), record(kValReal, 1), 3,
       "\n ERROR: file-2 has fewer x-axis sweeps (1) than file-1 (2)\n"},
      {record(kValComplex, 1), record(kValComplex, 3), -1, ""},  // more sweeps in source 2
      {record(kValReal, 3), record(kValReal, 3), -1, ""},
  };
  for (const auto& c : cases) {
    const RunError error = testing::ErrorOf([&] { CheckMergeSources(c.one, c.two); });
    EXPECT_EQ(error.exitCode, c.code) << c.message;
    EXPECT_EQ(error.message, c.message);
  }
}

}  // namespace
}  // namespace tracemill
