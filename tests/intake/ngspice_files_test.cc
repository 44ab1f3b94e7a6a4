// The raw files ngspice writes, read by the core: double-width binary data
// flagged only "real", ASCII data with an empty line after every point and
// index lines that begin with a blank, and their UTF-16 twins.
#include <gtest/gtest.h>

#include "intake/raw_input.h"
#include "ngspice_fixture.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::RawNumbers;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct Taken {
  RawFileInfo info;
  SourceVariants variants;
  SweepTable sweeps;
  std::string work1;
  std::vector<Point> points;  // the cleaned points, read back from work file _1
};

Taken Take(const std::string& source) {
  TempDir dir;
  Taken t;
  const std::string work1 = dir.File("tmp_1"), work0 = dir.File("tmp_0");
  RawInput input = TakeRawInput(testing::OutsideRun(), source, {work1, work0}, "");
  t.info = input.info;
  t.variants = input.variants;
  t.sweeps = input.sweeps;
  t.work1 = ReadFile(work1);
  ByteReader in;
  EXPECT_TRUE(in.Open(work1, "rb"));
  EXPECT_TRUE(SkipHeader(in, DataMarker(t.info)));
  for (int k = 0; k < t.info.noPoints; ++k) {
    Point p(t.info.noVariables);
    ReadPoint(in, t.info, p, k);
    t.points.push_back(p);
  }
  return t;
}

int SimTypeOf(const std::string& analysis) {
  if (analysis == "tran") return kSimTransient;
  if (analysis == "ac") return kSimAc;
  if (analysis == "dc") return kSimDc;
  return kSimNoise;
}

TEST(NgspiceFiles, AsciiAndBinaryReadAsTheNumbersNgspiceWrote) {
  for (const std::string& analysis : testing::kNgspiceAnalyses) {
    SCOPED_TRACE(analysis);
    const RawNumbers numbers = testing::ReadAsciiNumbers(NgspiceFile(analysis + "_ascii.raw"));
    const int n = static_cast<int>(numbers.points.size());
    ASSERT_GT(n, 10);
    for (const char* form : {"ascii", "binary"}) {
      SCOPED_TRACE(form);
      const bool binary = std::string(form) == "binary";
      Taken t = Take(NgspiceFile(analysis + "_" + form + ".raw"));
      EXPECT_EQ(t.info.flagSimType, SimTypeOf(analysis));
      EXPECT_EQ(t.info.flagValType, numbers.complex ? kValComplex : kValReal);
      EXPECT_EQ(t.info.binary, binary ? 1 : 0);
      // ngspice stores every real value as a double and says only "real".
      const bool doubles = binary && !numbers.complex;
      EXPECT_EQ(t.info.flagValDouble, doubles ? 1 : 0);
      EXPECT_EQ(t.variants.doubleWidthDetected, doubles);
      EXPECT_EQ(t.work1.find("\nFlags: real double\n") != std::string::npos, doubles);
      EXPECT_FALSE(t.variants.utf16Header);
      EXPECT_EQ(t.info.noVariables, static_cast<int>(numbers.names.size()));
      // Every point ngspice wrote is kept, as one sweep.
      EXPECT_EQ(t.info.noPointsOrig, n);
      ASSERT_EQ(t.info.noPoints, n);
      EXPECT_EQ(t.sweeps, (SweepTable{0, n}));
      EXPECT_TRUE(testing::Near(t.info.xAxisStart, numbers.points.front()[0].real()));
      EXPECT_TRUE(testing::Near(t.info.xAxisEnd, numbers.points.back()[0].real()));
      int mismatches = 0;
      for (int k = 0; k < n; ++k) {
        for (std::size_t v = 0; v < numbers.names.size(); ++v) {
          const std::complex<double> want = numbers.points[k][v];
          // The ASCII file is read to the digit; the binary one holds the
          // doubles that its 16 digits were printed from.
          bool same = binary ? testing::Near(t.points[k].re[v], want.real()) &&
                                   testing::Near(t.points[k].im[v], want.imag())
                             : t.points[k].re[v] == want.real() && t.points[k].im[v] == want.imag();
          if (!same && ++mismatches <= 3) {
            ADD_FAILURE() << "point " << k << " " << numbers.names[v] << ": " << t.points[k].re[v]
                          << "," << t.points[k].im[v] << " vs " << want;
          }
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

TEST(NgspiceFiles, Utf16TwinsGiveTheSameWorkFiles) {
  TempDir dir;
  for (const std::string& analysis : testing::kNgspiceAnalyses) {
    for (const char* form : {"ascii", "binary"}) {
      SCOPED_TRACE(analysis + "_" + form);
      const std::string name = analysis + "_" + form + ".raw";
      Taken single = Take(NgspiceFile(name));
      WriteFile(dir.File(name), testing::Utf16Twin(ReadFile(NgspiceFile(name)), true));
      Taken twin = Take(dir.File(name));
      EXPECT_TRUE(twin.variants.utf16Header);
      EXPECT_EQ(twin.variants.doubleWidthDetected, single.variants.doubleWidthDetected);
      EXPECT_EQ(testing::RecordText(twin.info), testing::RecordText(single.info));
      EXPECT_EQ(twin.work1, single.work1);
    }
  }
}

// Each plot of a file of several is taken in, from where its header starts,
// as the file that holds it alone is: the same record, sweeps, name bytes and
// work files. The scan of the first plot counts the plots; each scan finds
// where the next plot starts.
TEST(NgspiceFiles, EachPlotIsTakenInAsIfTheFileHeldItAlone) {
  TempDir dir;
  for (const auto& [name, count] : testing::kNgspicePlotFiles) {
    for (const char* form : {"ascii", "binary"}) {
      SCOPED_TRACE(name + "_" + form);
      const std::string file = ReadFile(NgspiceFile(name + "_" + form + ".raw"));
      const std::vector<std::string> cut = testing::CutPlots(file);
      ASSERT_EQ(static_cast<int>(cut.size()), count);
      WriteFile(dir.File("in.raw"), file);
      std::uint64_t plot = 0;
      std::uint64_t offset = 0;
      for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k + 1);
        const RawInput input = TakeRawInput(testing::OutsideRun(), dir.File("in.raw"),
                                            {dir.File("w1"), dir.File("w0")}, "_x", plot);
        const std::string work1 = ReadFile(dir.File("w1")), work0 = ReadFile(dir.File("w0"));
        WriteFile(dir.File("alone.raw"), cut[k]);
        const RawInput alone = TakeRawInput(testing::OutsideRun(), dir.File("alone.raw"),
                                            {dir.File("w1"), dir.File("w0")}, "_x");
        EXPECT_EQ(testing::RecordText(input.info), testing::RecordText(alone.info));
        EXPECT_EQ(input.sweeps, alone.sweeps);
        EXPECT_EQ(input.nameChars, alone.nameChars);
        EXPECT_EQ(input.variants.doubleWidthDetected, alone.variants.doubleWidthDetected);
        EXPECT_EQ(work1, ReadFile(dir.File("w1")));
        EXPECT_EQ(work0, ReadFile(dir.File("w0")));
        EXPECT_EQ(input.variants.plots.count, k == 0 ? count : 1);
        EXPECT_EQ(alone.variants.plots.count, 1);
        EXPECT_FALSE(alone.variants.plots.next.has_value());
        offset += cut[k].size();
        if (k + 1 < count) {
          ASSERT_TRUE(input.variants.plots.next.has_value());
          EXPECT_EQ(*input.variants.plots.next, offset);
          plot = *input.variants.plots.next;
        } else {
          EXPECT_FALSE(input.variants.plots.next.has_value());
        }
      }
    }
  }
}

}  // namespace
}  // namespace tracemill
