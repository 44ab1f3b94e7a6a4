/*
 * Passes single points through a file in a temporary directory and compares the resulting bytes or
 * values. Info builds the record that tells WritePoint and ReadPoint the layout, WriteOne returns
 * the bytes of one written point, and ReadOne decodes a byte string into a new Point. Some tests
 * chain the two as a round trip; others use hand-made text or bytes, so a mistake shared by writer
 * and reader can't cancel out.
 */
#include "core/point_codec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

RawFileInfo Info(int type, int vars, int binary, int dbl = 0, int sim = kSimNone) {
  RawFileInfo info;
  info.flagValType = type;
  info.noVariables = vars;
  info.binary = binary;
  info.flagValDouble = dbl;
  info.flagSimType = sim;
  return info;
}

std::string WriteOne(const RawFileInfo& info, const Point& p, int number, int binary) {
  TempDir dir;
  {
    // The inner scope destroys the writer before ReadFile opens the same file.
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
  // The number passed in comes back plus one, whatever index the text holds and even when the data
  // end early.
  EXPECT_EQ(ReadPoint(in, info, p.re.data(), p.im.data(), index, 6), 7);
  return p;
}

TEST(PointCodec, TextFormsOfRealAndComplexPoints) {
  Point p(2);
  p.re = {1.0, -1.5e-3};
  EXPECT_EQ(WriteOne(Info(kValReal, 2, 0), p, 7, 0),
            "7\t  1.000000000000000e+000\n\t -1.500000000000000e-003\n");
  p.im = {0.0, 2.0};
  EXPECT_EQ(WriteOne(Info(kValComplex, 2, 0), p, 0, 0),
            "0\t  1.000000000000000e+000,  0.000000000000000e+000\n"
            "\t -1.500000000000000e-003,  2.000000000000000e+000\n");
}

TEST(PointCodec, ComplexTextRoundTripsTo16Digits) {
  RawFileInfo info = Info(kValComplex, 2, 0);
  Point p(2);
  p.re = {0.1, 1.0 / 3.0};
  p.im = {0.0, -2.0 / 7.0};
  Point q = ReadOne(info, WriteOne(info, p, 0, 0));
  // Fifteen decimals cut 1/3 to 3.333333333333333e-001, about 3.3e-17 off, so the check allows
  // 1e-16 instead of asking for equality.
  EXPECT_NEAR(q.re[1], p.re[1], 1e-16);
  EXPECT_NEAR(q.im[1], p.im[1], 1e-16);
}

TEST(PointCodec, TextReadingSeparatorsBlankLinesAndEnd) {
  RawFileInfo info = Info(kValReal, 3, 0);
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

TEST(PointCodec, BinaryWidths) {
  Point p(3);
  p.re = {0.5, 1.0 / 3.0, -2.0};
  std::string single = WriteOne(Info(kValReal, 3, 1), p, 0, 1);
  // In single width the first value still takes 8 bytes and the others 4 each: 8 + 4 + 4 = 16.
  EXPECT_EQ(single, testing::DoubleBytes(0.5) + testing::FloatBytes(1.0f / 3.0f) +
                        testing::FloatBytes(-2.0f));
  std::string dbl = WriteOne(Info(kValReal, 3, 1, 1), p, 0, 1);
  EXPECT_EQ(dbl.size(), 24u);
  Point q = ReadOne(Info(kValReal, 3, 1, 1), dbl);
  EXPECT_EQ(q.re, p.re);
  Point s = ReadOne(Info(kValReal, 3, 1), single);
  // The expected value goes through float too, because the write already rounded 1/3.
  EXPECT_EQ(s.re[1], static_cast<double>(1.0f / 3.0f));
  p.im = {0.0, 4.0, 5.0};
  // Complex values are pairs of doubles even with flagValDouble 0: 3 * 2 * 8 = 48.
  EXPECT_EQ(WriteOne(Info(kValComplex, 3, 1), p, 0, 1).size(), 48u);
}

TEST(PointCodec, TransientTimeReadsAsItsAbsoluteValue) {
  RawFileInfo info = Info(kValReal, 2, 1, 0, kSimTransient);
  Point p = ReadOne(info, testing::DoubleBytes(-2e-9) + testing::FloatBytes(-1.0f));
  EXPECT_EQ(p.re[0], 2e-9);
  EXPECT_EQ(p.re[1], -1.0);
  // Complex data keep the sign.
  RawFileInfo ac = Info(kValComplex, 1, 1, 0, kSimTransient);
  EXPECT_EQ(ReadOne(ac, testing::DoubleBytes(-1.0) + testing::DoubleBytes(0.0)).re[0], -1.0);
}

TEST(PointCodec, BinaryPastTheEndIsNotANumber) {
  RawFileInfo info = Info(kValReal, 3, 1);
  // Gives 12 of the 16 bytes this layout needs, so only the third value is missing.
  Point p = ReadOne(info, testing::DoubleBytes(1.0) + testing::FloatBytes(2.0f));
  EXPECT_EQ(p.re[1], 2.0);
  EXPECT_TRUE(std::isnan(p.re[2]));
}

}  // namespace
}  // namespace tracemill
