// The text point paths of the point codec against the plain way on random
// files: reading (ReadPoint's lines in place against ReadLine and the exact
// number reader, value by value), stepping over points (SkipTextPoint),
// stable points copied as bytes (MatchStableTextPoint, WriteStableTextPoint,
// CopyPoint) and settled writing (WriteSettledTextPoint), each against
// ReadPoint and WritePoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "io/line_reader.h"
#include "numbers/format.h"
#include "plain_text_points.h"
#include "points/point_codec.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::FormInfo;
using testing::PlainTextPoint;
using testing::SameBits;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// ---- random text points ----

// A number in the printer's field, or one of the texts beside it: random
// 16 digits at any exponent (many of them not stable), powers of ten, zero
// written otherwise, other layouts, words, junk.
std::string RandomField(std::mt19937_64& rng, bool printed_only) {
  char text[80];
  const std::uint64_t bits = rng();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  if (rng() % 2 == 0) v = std::ldexp(static_cast<double>(bits >> 11), -55) - 64.0;
  const int kind = printed_only || rng() % 5 != 0 ? 0 : 2 + static_cast<int>(rng() % 10);
  switch (kind) {
    case 0: {
      char out[kMaxNumberChars];
      return std::string(out, FormatRawValue(out, v));
    }
    case 2: {
      const unsigned long long m = 1000000000000000ULL + rng() % 9000000000000000ULL;
      const int e = static_cast<int>(rng() % 660) - 330;
      std::snprintf(text, sizeof text, " %c%llu.%015llue%c%03d", rng() % 2 ? '-' : ' ',
                    m / 1000000000000000ULL, m % 1000000000000000ULL, e < 0 ? '-' : '+',
                    e < 0 ? -e : e);
      return text;
    }
    case 3: {
      const int e = static_cast<int>(rng() % 620) - 310;
      std::snprintf(text, sizeof text, "  1.000000000000000e%c%03d", e < 0 ? '-' : '+',
                    e < 0 ? -e : e);
      return text;
    }
    case 4: return rng() % 2 ? "  0.000000000000000e+005" : "  1.234567890123456e-000";
    case 5: return "  0.123456789012345e+000";
    case 6: std::snprintf(text, sizeof text, "%.17g", v); return text;
    case 7: std::snprintf(text, sizeof text, "  %.15e", v); return text;  // two exponent digits
    case 8: return rng() % 2 ? "                     inf" : "                    -nan";
    case 9: return "  1.500000000000000e+000x";
    case 10: return "  1.50000000000000\xb5" "e+000";
    default: return " x";
  }
}

struct TextFile {
  std::string bytes;
  int points = 0;
};

// `points` text points of `info`'s form; with `printed_only` every line in
// the printer's form, numbered from `first`. Otherwise now and then an
// index of another form, a blank line, a carriage return, a long line.
TextFile RandomTextFile(std::mt19937_64& rng, const RawFileInfo& info, int points,
                        bool printed_only, long long first = 0) {
  const bool complex = IsComplex(info);
  TextFile file;
  file.points = points;
  for (int k = 0; k < points; ++k) {
    for (int i = 0; i < info.noVariables; ++i) {
      if (i == 0) {
        if (printed_only || rng() % 6 != 0) {
          file.bytes += std::to_string(first + k);
        } else {
          const char* odd[] = {"007", "+3", "-4", " 5", "", "99999999999999999999999"};
          file.bytes += odd[rng() % 6];
        }
      }
      file.bytes += '\t';
      file.bytes += RandomField(rng, printed_only);
      if (complex) file.bytes += ',' + RandomField(rng, printed_only);
      if (!printed_only && rng() % 40 == 0) file.bytes += '\r';
      if (!printed_only && rng() % 200 == 0) file.bytes += std::string(2100, ' ') + "5";
      file.bytes += '\n';
      if (!printed_only && rng() % 30 == 0) file.bytes += rng() % 2 ? "\n" : "  \t \n";
    }
  }
  if (!printed_only && rng() % 2 == 0) file.bytes += "12\t  3.0";  // cut short
  return file;
}

const RawFileInfo kForms[] = {
    FormInfo(kValReal, 4, 0, 0, kSimTransient), FormInfo(kValReal, 3, 0, 0, kSimDc),
    FormInfo(kValComplex, 3, 0, 0, kSimAc), FormInfo(kValReal, 1, 0, 0, kSimTransient),
    FormInfo(kValComplex, 1, 0, 0, kSimAc)};

// ReadPoint, whose lines are taken in place where they allow it, against the
// plain way; SkipTextPoint moves as far as ReadPoint.
TEST(TextPoints, ReadAndSkipAsThePlainWay) {
  std::mt19937_64 rng(31);
  for (const RawFileInfo& info : kForms) {
    for (bool printed_only : {true, false}) {
      TempDir dir;
      const TextFile file = RandomTextFile(rng, info, 12000, printed_only);
      WriteFile(dir.File("f"), file.bytes);
      ByteReader fast, plain, skipped;
      ASSERT_TRUE(fast.Open(dir.File("f")));
      ASSERT_TRUE(plain.Open(dir.File("f")));
      ASSERT_TRUE(skipped.Open(dir.File("f")));
      Point a(info.noVariables), b(info.noVariables);
      for (int k = 0; k < file.points + 2; ++k) {
        long long ia = -7, ib = -7;
        ReadPoint(fast, info, a.re.data(), a.im.data(), &ia, k);
        PlainTextPoint(plain, info, b, &ib);
        SkipTextPoint(skipped, info);
        EXPECT_EQ(ia, ib) << "point " << k;
        for (int i = 0; i < info.noVariables; ++i) {
          EXPECT_TRUE(SameBits(a.re[i], b.re[i])) << "point " << k << " value " << i;
          EXPECT_TRUE(SameBits(a.im[i], b.im[i])) << "point " << k << " value " << i;
        }
        ASSERT_EQ(fast.Position(), plain.Position()) << "point " << k;
        ASSERT_EQ(skipped.Position(), plain.Position()) << "point " << k;
      }
    }
  }
}

// A point is matched stable exactly when reading it and writing it again
// gives its bytes (its index aside, which must be digits only, 19 at most,
// and but for points with a value that is not finite, which are no fields),
// and is then written with any number as WritePoint writes it; CopyPoint
// gives what ReadPoint and WritePoint give, every point.
TEST(TextPoints, StablePointsAreThoseThatWriteBackAsThemselves) {
  std::mt19937_64 rng(37);
  for (const RawFileInfo& info : kForms) {
    for (bool printed_only : {true, false}) {
      TempDir dir;
      const TextFile file = RandomTextFile(rng, info, 12000, printed_only);
      WriteFile(dir.File("f"), file.bytes);
      ByteReader in, copied_in;
      ASSERT_TRUE(in.Open(dir.File("f")));
      ASSERT_TRUE(copied_in.Open(dir.File("f")));
      // Per point: WritePoint numbered 0, k and 123456789 + k; the matched
      // point renumbered k and 123456789 + k; the bytes read.
      ByteWriter rewritten, renumbered, plain, copied;
      ASSERT_TRUE(rewritten.Open(dir.File("rewritten")));
      ASSERT_TRUE(renumbered.Open(dir.File("renumbered")));
      ASSERT_TRUE(plain.Open(dir.File("plain")));
      ASSERT_TRUE(copied.Open(dir.File("copied")));
      std::vector<std::uint64_t> starts{0}, rewritten_at, renumbered_at;
      std::vector<bool> matched;
      std::vector<double> xs;
      Point p(info.noVariables), scratch(info.noVariables);
      for (int k = 0; k < file.points; ++k) {
        StableTextPoint match;
        matched.push_back(MatchStableTextPoint(in, info, &match));
        renumbered_at.push_back(renumbered.Written());
        if (matched.back()) {
          EXPECT_EQ(std::string(in.Data(), match.size),
                    file.bytes.substr(in.Position(), match.size));
          WriteStableTextPoint(renumbered, in.Data(), match, k);
          WriteStableTextPoint(renumbered, in.Data(), match, 123456789LL + k);
        }
        ReadPoint(in, info, p, k);
        starts.push_back(in.Position());
        if (matched.back()) {
          EXPECT_EQ(starts[k] + match.size, starts[k + 1]) << "point " << k;
          EXPECT_TRUE(SameBits(match.x, p.re[0])) << "point " << k;
        }
        rewritten_at.push_back(rewritten.Written());
        WritePoint(rewritten, info, p, 0, 0);
        rewritten_at.push_back(rewritten.Written());
        WritePoint(rewritten, info, p, k, 0);
        WritePoint(rewritten, info, p, 123456789 + k, 0);
        WritePoint(plain, info, p, k, 0);
        CopyPoint(copied_in, copied, info, scratch, k);
        ASSERT_EQ(copied_in.Position(), in.Position());
      }
      rewritten_at.push_back(rewritten.Written());
      renumbered_at.push_back(renumbered.Written());
      rewritten.Close();
      renumbered.Close();
      plain.Close();
      copied.Close();
      EXPECT_TRUE(ReadFile(dir.File("copied")) == ReadFile(dir.File("plain")));
      const std::string all_rewritten = ReadFile(dir.File("rewritten"));
      const std::string all_renumbered = ReadFile(dir.File("renumbered"));
      int stable = 0, unstable = 0;
      for (int k = 0; k < file.points; ++k) {
        const std::string original = file.bytes.substr(starts[k], starts[k + 1] - starts[k]);
        const std::string as_zero = all_rewritten.substr(
            rewritten_at[2 * k], rewritten_at[2 * k + 1] - rewritten_at[2 * k]);
        const std::string as_k_and_other = all_rewritten.substr(
            rewritten_at[2 * k + 1], rewritten_at[2 * k + 2] - rewritten_at[2 * k + 1]);
        const std::size_t tab = original.find('\t');
        bool digit_index = tab != std::string::npos && tab >= 1 && tab <= 19;
        for (std::size_t i = 0; digit_index && i < tab; ++i) {
          digit_index = original[i] >= '0' && original[i] <= '9';
        }
        const bool writes_back = digit_index && as_zero.substr(1) == original.substr(tab);
        const bool finite = original.find("inf") == std::string::npos &&
                            original.find("nan") == std::string::npos;
        EXPECT_EQ(matched[k], writes_back && finite) << "point " << k << ":\n" << original;
        if (matched[k]) {
          EXPECT_EQ(all_renumbered.substr(renumbered_at[k], renumbered_at[k + 1] - renumbered_at[k]),
                    as_k_and_other)
              << "point " << k;
        }
        (matched[k] ? stable : unstable) += 1;
      }
      EXPECT_GT(stable, 50);
      if (!printed_only) {
        EXPECT_GT(unstable, 1000);
      }
    }
  }
}

// WriteSettledTextPoint writes what WritePoint, ReadPoint and WritePoint
// again give, and its points are stable: among the values, the doubles
// beside powers of ten, which print as 1.000000000000000e+k and read back
// as a value that prints otherwise.
TEST(TextPoints, SettledPointsAreWrittenTwiceAndStable) {
  std::mt19937_64 rng(41);
  for (const RawFileInfo& info : kForms) {
    TempDir dir;
    ByteWriter once, settled;
    ASSERT_TRUE(once.Open(dir.File("once")));
    ASSERT_TRUE(settled.Open(dir.File("settled")));
    Point p(info.noVariables);
    const int points = 4000;
    for (int k = 0; k < points; ++k) {
      for (int i = 0; i < info.noVariables; ++i) {
        for (double* v : {&p.re[i], &p.im[i]}) {
          const std::uint64_t bits = rng();
          std::memcpy(v, &bits, sizeof *v);
          if (rng() % 2 == 0) {
            const double ten = std::pow(10.0, static_cast<int>(rng() % 600) - 300);
            *v = rng() % 2 ? std::nextafter(ten, INFINITY) : std::nextafter(ten, 0.0);
          }
        }
      }
      if (!IsComplex(info) && info.flagSimType == kSimTransient) p.re[0] = std::fabs(p.re[0]);
      WritePoint(once, info, p, k, 0);
      WriteSettledTextPoint(settled, info, p.re.data(), p.im.data(), k);
    }
    once.Close();
    settled.Close();
    ByteReader in;
    ASSERT_TRUE(in.Open(dir.File("once")));
    ByteWriter twice;
    ASSERT_TRUE(twice.Open(dir.File("twice")));
    for (int k = 0; k < points; ++k) {
      ReadPoint(in, info, p, k);
      WritePoint(twice, info, p, k, 0);
    }
    twice.Close();
    const std::string expected = ReadFile(dir.File("twice"));
    EXPECT_TRUE(expected != ReadFile(dir.File("once")));  // some values did change
    EXPECT_TRUE(ReadFile(dir.File("settled")) == expected);
    ByteReader settled_in;
    ASSERT_TRUE(settled_in.Open(dir.File("settled")));
    for (int k = 0; k < points; ++k) {
      StableTextPoint match;
      if (!MatchStableTextPoint(settled_in, info, &match)) {
        // Only a point with a value that is not finite is not in the form.
        const std::uint64_t at = settled_in.Position();
        ReadPoint(settled_in, info, p, k);
        const std::string text = expected.substr(at, settled_in.Position() - at);
        EXPECT_TRUE(text.find("inf") != std::string::npos || text.find("nan") != std::string::npos)
            << text;
        continue;
      }
      settled_in.Consume(match.size);
    }
  }
}

}  // namespace
}  // namespace tracemill
