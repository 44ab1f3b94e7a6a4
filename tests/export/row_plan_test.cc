#include "export/row_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "raw/raw_file_info.h"
#include "test_support.h"

namespace tracemill {
namespace {

// The row of `values` (one per column of variables 0, 1, 2, ...) at point
// `index`, written by `plan`.
std::string Row(RowPlan& plan, std::int32_t index, const std::vector<double>& values) {
  std::vector<char> out(plan.MaxSize());
  const std::size_t n = plan.Write(out.data(), index, [&](const RowPlan::Field& field) {
    return values[static_cast<std::size_t>(field.variable)];
  });
  return std::string(out.data(), n);
}

// Rows whose values repeat in every way a column can (held, alternating,
// back after a change, zeros of both signs, NaN) read as printf prints them,
// the index column ("%8d") beside them up to and past eight digits.
TEST(RowPlan, RepeatedValuesAndTheIndexPrintAsPrintf) {
  const ExportFormats formats = CompileExportFormats("<%.9g>", ";", "");
  const std::vector<std::int32_t> columns = {0, 1, 2, 3};
  RowPlan plan("i", columns, kValReal, false, formats);
  const double nan = std::nan("");
  const std::vector<std::vector<double>> rows = {
      {0.5, 1.25, 0.0, nan},  {0.5, 1.25, -0.0, nan},  {0.5, 2.5, -0.0, 3.0},
      {0.75, 1.25, 0.0, 3.0}, {0.75, 1.25, 0.0, -nan}, {1e-3, 1.25, 123456.789, -nan},
  };
  const std::int32_t indices[] = {0, 7, 12345678, 99999999, 100000000, 2147483647};
  // printf's "%.9g" of `v`; a NaN as glibc prints it, with its sign (MinGW's
  // printf drops the sign).
  const auto c_text = [](double v) -> std::string {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    char index[32];
    std::snprintf(index, sizeof index, "%8d", indices[r]);
    const std::vector<double>& v = rows[r];
    const std::string want = std::string(index) + ";<" + c_text(v[0]) + ">;<" + c_text(v[1]) +
                             ">;<" + c_text(v[2]) + ">;<" + c_text(v[3]) + ">\n";
    EXPECT_EQ(Row(plan, indices[r], v), testing::TextModeBytes(want)) << "row " << r;
  }
}

// A continuation row of the transposed layout: no index, no x axis, a
// delimiter before every field; a format without a conversion prints its
// text for every value.
TEST(RowPlan, ContinuationAndLiteralFormats) {
  const ExportFormats formats = CompileExportFormats("x%%", ", ", "");
  const std::vector<std::int32_t> columns = {0, 1, 2};
  RowPlan plan("i", columns, kValReal, true, formats);
  EXPECT_EQ(Row(plan, 3, {1.0, 2.0, 3.0}), testing::TextModeBytes(", x%, x%\n"));
  RowPlan whole("i", columns, kValReal, false, formats);
  EXPECT_EQ(Row(whole, 3, {1.0, 2.0, 3.0}), testing::TextModeBytes("       3, x%, x%, x%\n"));
}

}  // namespace
}  // namespace tracemill
