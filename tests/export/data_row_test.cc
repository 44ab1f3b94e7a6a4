#include "export/data_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "raw/raw_file_info.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;

const double kDegree = 4.0 * std::atan(1.0) / 180.0;

TEST(TotalPhase, CountsTurnsAndRestartsEachSweep) {
  const struct {
    double raw;  // degrees
    bool first;
    double total;
  } steps[] = {
      {0, true, 0},       {179, false, 179},   {-179, false, 181},  // +179 -> -179: +181
      {179, false, 179},                                             // and back
      {-179, false, 181}, {-90, false, 270},   {0, false, 360},     {120, false, 480},
      {-120, false, 600},                                            // a second turn
      {-179, true, -179},                                            // new sweep: raw phase
      {179, false, -181},                                            // turns from there
  };
  PhaseState state;
  for (const auto& step : steps) {
    double total = TotalPhase(step.raw * kDegree, step.first, state) / kDegree;
    EXPECT_NEAR(total, step.total, 1e-9) << "raw " << step.raw;
  }
}

// One row written through a file, as the export writes it.
constexpr SweepLayout kSeq = SweepLayout::kSequence;
constexpr SweepLayout kTr = SweepLayout::kTransposed;

struct RowCase {
  int valType;
  SweepLayout layout;
  int sweep;
  std::string formList;
  std::vector<std::int32_t> columns;
  std::string delimiter;
  std::string row;
};

std::string WriteRow(const RowCase& c, const Point& point) {
  TempDir dir;
  ExportFormats formats = CompileExportFormats("%.3f", c.delimiter, "");
  const RowShape shape{c.layout, c.formList, c.columns, c.valType};
  DataRowWriter rows(shape, formats);
  {
    ByteWriter out;
    EXPECT_TRUE(out.Open(dir.File("row"), "w"));
    rows.Write(out, point, 7, c.sweep, true);
  }
  return ReadFile(dir.File("row"));
}

Point TestPoint() {
  Point point(4);
  point.re = {1000, 3, 0, 0};  // x; 3+4j (5, 13.979 dB, 53.130 deg); 0; -2j
  point.im = {0, 4, 0, -2};
  return point;
}

const std::vector<RowCase>& RowCases() {
  static const std::vector<RowCase> cases = {
      // Real data: one field per column; only a leading 'i' counts.
      {kValReal, kSeq, 0, "dp", {0, 1, 1}, ",", "1000.000,3.000,3.000\n"},
      {kValReal, kSeq, 0, "idp", {0, 1}, ",", "       7,1000.000,3.000\n"},
      // Complex: the x axis once, the forms per signal.
      {kValComplex, kSeq, 0, "dp", {0, 1}, ",", "1000.000,13.979,53.130\n"},
      {kValComplex, kSeq, 0, "idp", {0, 3}, ",", "       7,1000.000,6.021,-90.000\n"},
      {kValComplex, kSeq, 0, "rcaq", {1}, ",", "3.000,4.000,5.000,53.130\n"},
      {kValComplex, kSeq, 0, "dp", {3, 0}, ",", "6.021,-90.000,1000.000\n"},
      // Magnitude 0: minus infinity dB, both phases 0.
      {kValComplex, kSeq, 0, "adpq", {2}, ",", "0.000,-inf,0.000,0.000\n"},
      // A letter that names no form leaves an empty field.
      {kValComplex, kSeq, 0, "dzr", {1}, ",", "13.979,,3.000\n"},
      // "%%": one '%' where the delimiter is a format, both where it is text.
      {kValComplex, kSeq, 0, "idp", {0, 1}, "%%", "       7%1000.000%%13.979%%53.130\n"},
      {kValReal, kSeq, 0, "", {0, 1}, "%%", "1000.000%3.000\n"},
      // Transposed, a later sweep: no index, no x; every field after a delimiter.
      {kValComplex, kTr, 1, "id", {0, 1, 3}, ",", ",13.979,6.021\n"},
      {kValComplex, kTr, 1, "d", {1, 0}, ",", ",13.979,\n"},
      {kValReal, kTr, 2, "i", {1, 0, 3}, ",", ",3.000,,0.000\n"},
      // The first sweep of a transposed table writes whole rows.
      {kValComplex, kTr, 0, "id", {0, 1}, ",", "       7,1000.000,13.979\n"},
      {kValComplex, kTr, 0, "idp", {0, 1, 3}, ",",
       "       7,1000.000,13.979,53.130,6.021,-90.000\n"},
      {kValComplex, kTr, 1, "idp", {0, 1, 3}, ",", ",13.979,53.130,6.021,-90.000\n"},
      {kValComplex, kSeq, 0, "i", {0, 1}, ",", "       7,1000.000\n"},
  };
  return cases;
}

TEST(DataRow, Fields) {
  const Point point = TestPoint();
  for (const RowCase& c : RowCases()) {
    EXPECT_EQ(WriteRow(c, point), testing::TextModeBytes(c.row))
        << c.formList << " " << c.delimiter;
  }
}

// The fields DataRowFields counts are those of the rows written: a whole
// row holds one more field than delimiters, the part a later transposed
// sweep adds one field after each delimiter.
TEST(DataRow, FieldCountsAreThoseOfTheRowsWritten) {
  for (const RowCase& c : RowCases()) {
    if (c.delimiter != ",") continue;
    const RowFields fields = DataRowFields({c.layout, c.formList, c.columns, c.valType});
    const long long delimiters = std::count(c.row.begin(), c.row.end(), ',');
    if (c.layout == kTr && c.sweep > 0) {
      EXPECT_EQ(fields.continued, delimiters) << c.row;
    } else {
      EXPECT_EQ(fields.whole, delimiters + 1) << c.row;
    }
  }
  // The part a later sweep adds, written as the first sweep's row goes on.
  const RowCase first = {kValComplex, kTr, 0, "dp", {0, 1, 3}, ",", ""};
  const RowFields fields =
      DataRowFields({first.layout, first.formList, first.columns, first.valType});
  EXPECT_EQ(fields.whole, 5);
  EXPECT_EQ(fields.continued, 4);
}

}  // namespace
}  // namespace tracemill
