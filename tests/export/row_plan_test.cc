#include "export/row_plan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "export/c_reference.h"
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

// printf's text of `v` in `format` (one conversion, no '-' or '0' flag),
// with the program's three exponent digits: a two-digit exponent widened,
// the field then one blank shorter in front. A NaN as glibc prints it, with
// its sign (MinGW's printf drops the sign): the infinity's field, "nan" for
// "inf".
std::string CText(const char* format, double v) {
  const bool nan = std::isnan(v);
  std::string s = testing::CFormat(format, nan ? std::copysign(INFINITY, v) : v);
  if (nan) {
    const std::size_t at = s.find_first_of("iI");
    s.replace(at, 3, s[at] == 'i' ? "nan" : "NAN");
  }
  const std::size_t e = s.find_first_of("eE");
  if (!nan && e != std::string::npos && s.size() - e == 4) {
    s.insert(e + 2, "0");
    if (s[0] == ' ') s.erase(0, 1);
  }
  return s;
}

// Every kind of field the printer has a way of its own for (e of 6, 15 and
// other digits after the point, %g of 9 digits and of fewer, the rest), each
// with values that leave the printer's first way at every place of the row
// (zeros, subnormals, NaN, infinities, the extremes), and values held and
// repeated so that a field keeps its text and stops again, read as printf
// prints them.
TEST(RowPlan, EveryFieldOfEveryFormatPrintsAsPrintf) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::vector<std::vector<double>> rows = {
      {0.0, 1.5, -2.25e-7, 3.0e12, 5e-324},
      {-0.0, 1.5, -2.25e-7, nan, -inf},
      {1.0e23, 1.5, 0.0, nan, inf},
      {2.2250738585072009e-308, -1.5, 0.0, 123456.789, DBL_MAX},
      {-nan, 1.5, 0.0, 123456.789, -DBL_MAX},
      {0.1, 1.5, 7.0, 0.333333333333, -5e-324},
      {0.1, 1.5, 7.0, 9.9999996e-5, 1e-300},
      {-inf, 1.5, 7.0, 9.9999996e-5, 1e-300},
      {-inf, 1.5, -7.0, 1e-5, 0.0},
  };
  for (const char* format : {"%14.6e", "%24.15e", "%11.2E", "%.9g", "%12.5g", "%+.9g", "%10.4f"}) {
    const ExportFormats formats = CompileExportFormats(format, ",", "");
    const std::vector<std::int32_t> columns = {0, 1, 2, 3, 4};
    RowPlan plan("", columns, kValReal, false, formats);
    for (int pass = 0; pass < 3; ++pass) {  // again, with the fields' state as the rows left it
      for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string want;
        for (std::size_t c = 0; c < columns.size(); ++c) {
          want += (c == 0 ? "" : ",") + CText(format, rows[r][c]);
        }
        EXPECT_EQ(Row(plan, 0, rows[r]), testing::TextModeBytes(want + "\n")) << format << ", row " << r;
      }
    }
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
