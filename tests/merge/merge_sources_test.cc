#include "merge/merge_sources.h"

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
    case 0:
      return std::bit_cast<double>(rng());
    case 1:
      return std::ldexp(static_cast<double>(rng() % 1000) - 500.0, rng() % 300);
    case 2:
      return std::ldexp(static_cast<double>(rng() % 1000), -static_cast<int>(rng() % 160));
    default:
      return static_cast<double>(static_cast<std::int64_t>(rng() % 2001) - 1000) / 7.0;
  }
}

void Fill(Point& p, bool complex, std::mt19937_64& rng) {
  for (std::size_t i = 0; i < p.re.size(); ++i) {
    p.re[i] = RandomValue(rng);
    p.im[i] = complex ? RandomValue(rng) : 0.0;
  }
}

// The merged binary point in one stretch against the point of source 1
// followed by source 2's values, each written by the point codec, for every
// number form and several variable counts.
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
      ByteWriter plain, fast;
      ASSERT_TRUE(plain.Open(dir.File("plain")));
      ASSERT_TRUE(fast.Open(dir.File("fast")));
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
      }
    }
    const std::string expected = ReadFile(dir.File("plain"));
    // x and source 1's values, then source 2's values in source 1's width.
    const std::size_t step = complex ? 16 : (f.dbl1 == 1 ? 8 : 4);
    ASSERT_EQ(expected.size(),
              3000 * (BinaryPointSize(info1) + step * static_cast<std::size_t>(f.vars2 - 1)));
    EXPECT_EQ(ReadFile(dir.File("fast")), expected);
  }
}

// A work file of `count` random points of `info`'s form, in its data form
// (binary, or text when info.binary is 0), as the clean-up pass leaves
// them: every point as decoding and encoding give it back, x never
// negative. Now and then two points in a row share their x, or their values.
std::string RandomWorkFile(const RawFileInfo& info, int count, std::mt19937_64& rng) {
  TempDir dir;
  {
    ByteWriter out;
    EXPECT_TRUE(out.Open(dir.File("w")));
    out.Write(info.binary != 0 ? "Binary:\n" : "Values:\n");
    Point p(info.noVariables);
    double x = 0.0;
    for (int k = 0; k < count; ++k) {
      const Point before = p;
      Fill(p, IsComplex(info), rng);
      if (rng() % 8 == 0) p = before;
      x += rng() % 9 == 0 ? 0.0 : std::ldexp(static_cast<double>(1 + rng() % 1000), -8);
      p.re[0] = x;
      p.im[0] = IsComplex(info) && rng() % 2 == 0 ? RandomValue(rng) : 0.0;
      if (info.binary != 0) {
        WriteBinaryPoint(out, MakeBinaryPointForm(info), p.re.data(), p.im.data());
      } else {
        WritePoint(out, info, p, k, 0);
      }
    }
    out.Close();
  }
  return ReadFile(dir.File("w"));
}

// The writer's fastest way (bytes copied, values interpolated from the
// bytes, changed to the output's width) against its plain way (every point
// decoded, interpolated by the kernel and encoded) on random work files of
// every number form and of both data forms, in every mode, in source 1's
// number width and widened (w): every kind of merged point, at random x
// values, while the readers walk their sweeps at random; the two outputs are
// the same bytes.
TEST(MergeSources, FastestWayWritesThePlainBytes) {
  struct Form {
    int type, vars1, vars2, dbl1, dbl2, sim, binary1, binary2;
  };
  const Form forms[] = {
      {kValReal, 9, 9, 0, 0, kSimTransient, 1, 1}, {kValReal, 3, 5, 1, 0, kSimDc, 1, 1},
      {kValReal, 4, 2, 0, 1, kSimTransient, 1, 1}, {kValReal, 2, 3, 1, 1, kSimDc, 1, 1},
      {kValComplex, 3, 4, 0, 0, kSimAc, 1, 1},     {kValComplex, 2, 2, 0, 0, kSimAc, 0, 1},
      {kValReal, 5, 3, 0, 0, kSimTransient, 1, 0}, {kValReal, 1, 1, 0, 0, kSimTransient, 1, 1},
      {kValReal, 3, 1, 0, 1, kSimDc, 1, 1}};
  std::mt19937_64 rng(23);
  for (const Form& f : forms) {
    for (const Interpolation mode :
         {Interpolation::kVector, Interpolation::kLinear, Interpolation::kTwoPoint}) {
      for (const bool wide : {false, true}) {
        const RawFileInfo info1 = FormInfo(f.type, f.vars1, f.binary1, f.dbl1, f.sim);
        const RawFileInfo info2 = FormInfo(f.type, f.vars2, f.binary2, f.dbl2, f.sim);
        TempDir dir;
        testing::WriteFile(dir.File("one"), RandomWorkFile(info1, 700, rng));
        testing::WriteFile(dir.File("two"), RandomWorkFile(info2, 900, rng));
        const SweepTable sweeps1 = {0, 1, 300, 700}, sweeps2 = {0, 400, 401, 900};
        const std::uint64_t seed = rng();
        for (const PointPath path : {PointPath::kPlain, PointPath::kFastest}) {
          std::mt19937_64 walk(seed);  // the same walk both ways
          SweepReader one(testing::OutsideRun(), dir.File("one"), info1, sweeps1);
          SweepReader two(testing::OutsideRun(), dir.File("two"), info2, sweeps2);
          ByteWriter out;
          ASSERT_TRUE(out.Open(dir.File(path == PointPath::kPlain ? "plain" : "fast")));
          const MergeOutput output{"", "", DataForm::kBinary, wide, mode, path};
          MergedPointWriter writer(out, one, two, output);
          for (int s = 0; s < 3; ++s) {
            one.StartSweep(s);
            two.StartSweep(s);
            for (int step = 0; step < 400; ++step) {
              const double x = one.x() + (two.x() - one.x()) * static_cast<double>(walk() % 5) / 4;
              switch (walk() % 6) {
                case 0:
                  writer.Both();
                  break;
                case 1:
                  writer.HoldOne(x);
                  break;
                case 2:
                  writer.OneWithTwoAt();
                  break;
                case 3:
                  writer.BetweenOne(x);
                  break;
                case 4:
                  one.Advance();
                  break;
                default:
                  two.Advance();
                  break;
              }
            }
          }
          EXPECT_GT(writer.count(), 3 * 400 / 2);
          out.Close();
        }
        EXPECT_EQ(ReadFile(dir.File("fast")), ReadFile(dir.File("plain")))
            << "form " << (&f - forms) << " mode " << InterpCode(mode) << " wide " << wide;
      }
    }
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
