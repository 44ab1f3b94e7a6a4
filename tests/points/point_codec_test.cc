#include "points/point_codec.h"

#include <gtest/gtest.h>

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
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string WriteOne(const RawFileInfo& info, const Point& p, int number, int binary) {
  TempDir dir;
  {
    ByteWriter out;
    EXPECT_TRUE(out.Open(dir.File("p")));
    EXPECT_EQ(WritePoint(out, info, p, number, binary), number + 1);
  }
  return ReadFile(dir.File("p"));
}

Point ReadOne(const RawFileInfo& info, const std::string& bytes, long long* index = nullptr) {
  TempDir dir;
  WriteFile(dir.File("p"), bytes);
  ByteReader in;
  EXPECT_TRUE(in.Open(dir.File("p")));
  Point p(info.noVariables);
  EXPECT_EQ(ReadPoint(in, info, p.re.data(), p.im.data(), index, 6), 7);
  return p;
}

TEST(PointCodec, TextFormsOfRealAndComplexPoints) {
  Point p(2);
  p.re = {1.0, -1.5e-3};
  EXPECT_EQ(WriteOne(FormInfo(kValReal, 2, 0), p, 7, 0),
            "7\t  1.000000000000000e+000\n\t -1.500000000000000e-003\n");
  p.im = {0.0, 2.0};
  EXPECT_EQ(WriteOne(FormInfo(kValComplex, 2, 0), p, 0, 0),
            "0\t  1.000000000000000e+000,  0.000000000000000e+000\n"
            "\t -1.500000000000000e-003,  2.000000000000000e+000\n");
}

TEST(PointCodec, ComplexTextRoundTripsTo16Digits) {
  RawFileInfo info = FormInfo(kValComplex, 2, 0);
  Point p(2);
  p.re = {0.1, 1.0 / 3.0};
  p.im = {0.0, -2.0 / 7.0};
  Point q = ReadOne(info, WriteOne(info, p, 0, 0));
  EXPECT_NEAR(q.re[1], p.re[1], 1e-16);
  EXPECT_NEAR(q.im[1], p.im[1], 1e-16);
}

TEST(PointCodec, TextReadingSeparatorsBlankLinesAndEnd) {
  RawFileInfo info = FormInfo(kValReal, 3, 0);
  long long index = -1;
  // Blank separated index, a blank line (as other simulators write), a tab.
  Point p = ReadOne(info, " 12   2.5\n\n   \n\t-3e+0001\n4", &index);
  EXPECT_EQ(index, 12);
  EXPECT_EQ(p.re[0], 2.5);
  EXPECT_EQ(p.re[1], -30.0);
  EXPECT_EQ(p.re[2], 4.0);
  // At the end of the file values are not numbers.
  Point q = ReadOne(info, "0\t1.0\n");
  EXPECT_EQ(q.re[0], 1.0);
  EXPECT_TRUE(std::isnan(q.re[1]));
  EXPECT_TRUE(std::isnan(q.re[2]));
}

// Whether a text point's lines are in step: its first line an index word
// and one value, each further line one value ("re,im" for complex data),
// whatever the words say; every case read in place and, with CR LF line
// ends, through the line reader, followed by a further point. The values
// read are ReadPoint's either way.
TEST(PointCodec, TextPointsInStep) {
  const RawFileInfo real = FormInfo(kValReal, 3, 0), complex = FormInfo(kValComplex, 2, 0);
  const struct {
    const RawFileInfo& info;
    const char* point;
    bool in_step;
  } cases[] = {
      {real, "0\t1.0\n\t2.0\n\t3.0\n", true},
      {real, " 7   1e-3\n\n   \n 2\n\t-nan  \n", true},  // blank lines skipped
      {real, "+3 x\n\tabc\n\t1.0x\n", true},            // words that do not scan
      {real, "-1\t1.0\n\t2.0\n\t3.0\n", true},
      {real, "0\t1.0\n\t2.0\n1\t3.0\n", false},           // a further line with two
      {real, "0 1.0 2.0\n\t2.0\n\t3.0\n", false},          // a first line with three
      {real, "\t1.0\n\t2.0\n\t3.0\n", false},              // no index
      {real, "1.0e+00\n\t2.0\n\t3.0\n", false},             // a value, no index
      {real, "5\n\t2.0\n\t3.0\n", false},                   // an index, no value
      {real, "1.5 2\n\t2.0\n\t3.0\n", false},               // no index word
      {complex, "0\t1.0,0.0\n\t2.0,-1.0\n", true},
      {complex, "0\t1.0, 0.0\n\t2.0,  -1.0  \n", true},   // blanks after the comma
      {complex, "0\t1.0,0.0\n\t2.0\n", true},              // one word, no imaginary part
      {complex, "0\t1.0,0.0\n\t2.0 -1.0\n", false},
      {complex, "0\t1.0,0.0\n1\t2.0,-1.0\n", false},
      {complex, "\t2.0,-1.0\n\t2.0,-1.0\n", false},
  };
  for (const auto& c : cases) {
    std::string crlf;
    for (const char* q = c.point; *q != '\0'; ++q) crlf += *q == '\n' ? "\r\n" : std::string(1, *q);
    for (const std::string& text : {std::string(c.point), crlf}) {
      TempDir dir;
      WriteFile(dir.File("p"), text + "9\t1.0\n");
      ByteReader in, plain;
      ASSERT_TRUE(in.Open(dir.File("p")));
      ASSERT_TRUE(plain.Open(dir.File("p")));
      Point p(c.info.noVariables), q(c.info.noVariables);
      EXPECT_EQ(ReadPointInStep(in, c.info, p), c.in_step) << c.point;
      ReadPoint(plain, c.info, q, 0);
      EXPECT_EQ(in.Position(), plain.Position()) << c.point;
      for (int i = 0; i < c.info.noVariables; ++i) {
        EXPECT_TRUE(std::isnan(p.re[i]) ? std::isnan(q.re[i]) : p.re[i] == q.re[i]) << c.point;
        EXPECT_TRUE(std::isnan(p.im[i]) ? std::isnan(q.im[i]) : p.im[i] == q.im[i]) << c.point;
      }
    }
  }
  // A last line cut by the end of the file is left to the reading of a cut
  // file, and binary points are always in step.
  TempDir dir;
  WriteFile(dir.File("cut"), "0\t1.0\n\t2.0\n1");
  WriteFile(dir.File("binary"), "\x01\x02");
  ByteReader cut, binary;
  ASSERT_TRUE(cut.Open(dir.File("cut")));
  ASSERT_TRUE(binary.Open(dir.File("binary")));
  Point p(3);
  EXPECT_TRUE(ReadPointInStep(cut, real, p));
  EXPECT_TRUE(ReadPointInStep(binary, FormInfo(kValReal, 3, 1), p));
}

TEST(PointCodec, BinaryWidths) {
  Point p(3);
  p.re = {0.5, 1.0 / 3.0, -2.0};
  std::string single = WriteOne(FormInfo(kValReal, 3, 1), p, 0, 1);
  EXPECT_EQ(single, testing::DoubleBytes(0.5) + testing::FloatBytes(1.0f / 3.0f) +
                        testing::FloatBytes(-2.0f));
  std::string dbl = WriteOne(FormInfo(kValReal, 3, 1, 1), p, 0, 1);
  EXPECT_EQ(dbl.size(), 24u);
  Point q = ReadOne(FormInfo(kValReal, 3, 1, 1), dbl);
  EXPECT_EQ(q.re, p.re);
  Point s = ReadOne(FormInfo(kValReal, 3, 1), single);
  EXPECT_EQ(s.re[1], static_cast<double>(1.0f / 3.0f));
  p.im = {0.0, 4.0, 5.0};
  EXPECT_EQ(WriteOne(FormInfo(kValComplex, 3, 1), p, 0, 1).size(), 48u);
}

TEST(PointCodec, TransientTimeReadsAsItsAbsoluteValue) {
  RawFileInfo info = FormInfo(kValReal, 2, 1, 0, kSimTransient);
  Point p = ReadOne(info, testing::DoubleBytes(-2e-9) + testing::FloatBytes(-1.0f));
  EXPECT_EQ(p.re[0], 2e-9);
  EXPECT_EQ(p.re[1], -1.0);
  // Complex data keep the sign.
  RawFileInfo ac = FormInfo(kValComplex, 1, 1, 0, kSimTransient);
  EXPECT_EQ(ReadOne(ac, testing::DoubleBytes(-1.0) + testing::DoubleBytes(0.0)).re[0], -1.0);
}

TEST(PointCodec, BinaryPastTheEndIsNotANumber) {
  RawFileInfo info = FormInfo(kValReal, 3, 1);
  Point p = ReadOne(info, testing::DoubleBytes(1.0) + testing::FloatBytes(2.0f));
  EXPECT_EQ(p.re[1], 2.0);
  EXPECT_TRUE(std::isnan(p.re[2]));
}

// The binary fast paths against the value-by-value codec on random points:
// WritePoint's one-stretch encoding and WriteBinaryPoint against a
// WriteValue per value, the form's X against ReadPoint's x, and its
// RoundTrips and CopyPoint against decoding and encoding. The points are random bits with
// x values of both signs and single-width values that are often NaNs,
// quiet and signalling.
TEST(PointCodec, BinaryFastPathsMatchTheValueCodec) {
  const RawFileInfo forms[] = {
      FormInfo(kValReal, 5, 1, 0, kSimTransient), FormInfo(kValReal, 5, 1, 0, kSimDc),
      FormInfo(kValReal, 4, 1, 1, kSimTransient), FormInfo(kValComplex, 3, 1, 0, kSimAc),
      FormInfo(kValReal, 1, 1, 0, kSimTransient)};
  std::mt19937_64 rng(5);
  for (const RawFileInfo& info : forms) {
    const std::size_t size = BinaryPointSize(info);
    std::string bytes;
    for (int k = 0; k < 2000; ++k) {
      std::string point(size, '\0');
      for (std::size_t i = 0; i < size; ++i) point[i] = static_cast<char>(rng());
      if (!IsComplex(info) && info.flagValDouble == 0) {
        for (std::size_t at = 8; at < size; at += 4) {
          std::uint32_t u;
          std::memcpy(&u, &point[at], 4);
          if (rng() % 3 == 0) u |= 0x7F800000u;                 // a NaN or an infinity
          if (rng() % 2 == 0) u &= ~0x00400000u;                // signalling when a NaN
          if (rng() % 4 == 0) u = 0x3F800000u;                  // 1.0
          std::memcpy(&point[at], &u, 4);
        }
      }
      if (rng() % 2 == 0) point[7] = static_cast<char>(point[7] & 0x3F);  // x: positive, modest
      bytes += point;
    }
    TempDir dir;
    WriteFile(dir.File("in"), bytes);
    ByteReader in, again;
    ASSERT_TRUE(in.Open(dir.File("in")));
    ASSERT_TRUE(again.Open(dir.File("in")));
    ByteWriter plain, fast, copied, direct;
    ASSERT_TRUE(plain.Open(dir.File("plain")));
    ASSERT_TRUE(direct.Open(dir.File("direct")));
    const BinaryPointForm form = MakeBinaryPointForm(info);
    ASSERT_TRUE(fast.Open(dir.File("fast")));
    ASSERT_TRUE(copied.Open(dir.File("copied")));
    const bool complex = IsComplex(info);
    Point p(info.noVariables), scratch(info.noVariables);
    int round_trips = 0;
    for (int k = 0; k < 2000; ++k) {
      const char* at = bytes.data() + k * size;
      ReadPoint(in, info, p, k);
      const double x = form.X(at);
      EXPECT_TRUE(std::memcmp(&x, &p.re[0], sizeof x) == 0 || (std::isnan(x) && std::isnan(p.re[0])));
      const std::uint64_t before = plain.Written();
      WriteValue(plain, info, k, p.re[0], complex ? p.im[0] : 0.0, 1,
                 complex ? ValueKind::kComplexX : ValueKind::kRealX);
      for (int i = 1; i < info.noVariables; ++i) {
        WriteValue(plain, info, k, p.re[i], p.im[i], 1,
                   complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable);
      }
      plain.Flush();
      const std::string encoded = ReadFile(dir.File("plain")).substr(before);
      ASSERT_EQ(encoded.size(), size);
      const bool same = encoded == std::string(at, size);
      EXPECT_EQ(form.RoundTrips(at), same) << "point " << k;
      round_trips += same ? 1 : 0;
      WritePoint(fast, info, p, k, 1);
      WriteBinaryPoint(direct, form, p.re.data(), p.im.data());
      CopyPoint(again, copied, info, scratch, k);
    }
    fast.Close();
    direct.Close();
    copied.Close();
    plain.Close();
    const std::string expected = ReadFile(dir.File("plain"));
    EXPECT_EQ(ReadFile(dir.File("fast")), expected);
    EXPECT_EQ(ReadFile(dir.File("direct")), expected);
    EXPECT_EQ(ReadFile(dir.File("copied")), expected);
    // Complex points are doubles only and always round-trip; the others
    // took both ways.
    EXPECT_GT(round_trips, 0);
    if (complex) EXPECT_EQ(round_trips, 2000);
    else EXPECT_LT(round_trips, 2000);
  }
}

// Text points written in stretches (WritePoint, WritePointValues) against a
// WriteValue per value, with random doubles of every kind (NaNs, infinities,
// subnormals, negative zero) and more variables than one stretch holds.
TEST(PointCodec, TextFastPathsMatchTheValueCodec) {
  const RawFileInfo forms[] = {FormInfo(kValReal, 9, 0, 0, kSimTransient), FormInfo(kValComplex, 3, 0),
                               FormInfo(kValReal, 600, 0), FormInfo(kValComplex, 300, 0),
                               FormInfo(kValReal, 1, 0)};
  std::mt19937_64 rng(9);
  for (const RawFileInfo& info : forms) {
    const bool complex = IsComplex(info);
    TempDir dir;
    ByteWriter plain, fast;
    ASSERT_TRUE(plain.Open(dir.File("plain")));
    ASSERT_TRUE(fast.Open(dir.File("fast")));
    Point p(info.noVariables);
    for (int k = 0; k < 300; ++k) {
      for (int i = 0; i < info.noVariables; ++i) {
        for (double* v : {&p.re[i], &p.im[i]}) {
          const std::uint64_t bits = rng();
          std::memcpy(v, &bits, sizeof *v);
          if (rng() % 2 == 0) *v = std::ldexp(static_cast<double>(bits >> 11), -60);
        }
      }
      const long long number = k % 3 == 0 ? -k : 1000000LL * k;
      WriteValue(plain, info, number, p.re[0], complex ? p.im[0] : 0.0, 0,
                 complex ? ValueKind::kComplexX : ValueKind::kRealX);
      for (int i = 1; i < info.noVariables; ++i) {
        WriteValue(plain, info, number, p.re[i], p.im[i], 0,
                   complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable);
      }
      EXPECT_EQ(WritePoint(fast, info, p.re.data(), p.im.data(), static_cast<int>(number), 0),
                static_cast<int>(number) + 1);
      // The values alone, as the interpolation commands write them after their own x.
      for (int i = 1; i < info.noVariables; ++i) {
        WriteValue(plain, info, number, p.re[i], p.im[i], 0,
                   complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable);
      }
      WritePointValues(fast, info, p.re.data(), p.im.data(), static_cast<int>(number), 0);
    }
    plain.Close();
    fast.Close();
    const std::string expected = ReadFile(dir.File("plain"));
    EXPECT_GT(expected.size(), 300u * info.noVariables * 24);
    EXPECT_EQ(ReadFile(dir.File("fast")), expected);
  }
}

// The signalling-NaN test over runs of single-width words of every length
// (the block of eight and the rest), against the definition word by word:
// a NaN whose quiet bit is clear.
TEST(PointCodec, SignallingSinglesAmongAnyNumberOfWords) {
  std::mt19937_64 rng(3);
  for (int trial = 0; trial < 4000; ++trial) {
    const int count = static_cast<int>(rng() % 41);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(count));
    bool want = false;
    for (std::uint32_t& w : words) {
      w = static_cast<std::uint32_t>(rng());
      if (rng() % 8 == 0) w |= 0x7F800000u;                  // a NaN or an infinity
      if (rng() % 64 == 0) w = (w & 0x80000000u) | 0x7F800000u;  // an infinity
      float f;
      std::memcpy(&f, &w, 4);
      want = want || (std::isnan(f) && (w & 0x00400000u) == 0);
    }
    std::string bytes(4 * words.size(), '\0');
    if (count > 0) std::memcpy(bytes.data(), words.data(), bytes.size());
    EXPECT_EQ(HasSignallingSingle(bytes.data(), count), want) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tracemill
