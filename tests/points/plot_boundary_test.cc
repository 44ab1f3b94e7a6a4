#include "points/plot_boundary.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

// What stands after the four bytes "DATA" of a file "DATA" + `tail`, behind
// points of `form`.
PlotBoundary BoundaryAfterData(const std::string& tail, bool utf16 = false,
                               PointsForm form = PointsForm::kBinary) {
  TempDir dir;
  WriteFile(dir.File("f"), "DATA" + (utf16 ? testing::Utf16Le(tail) : tail));
  ByteReader in;
  EXPECT_TRUE(in.Open(dir.File("f")));
  if (utf16) in.SetTextForm(TextForm::kUtf16Le);
  return FindPlotBoundary(in, 4, form);
}

const std::string kHeader =
    "Title: * two\nPlotname: DC transfer characteristic\nFlags: real\nNo. Variables: 2\n"
    "No. Points: 1\nVariables:\n\t0\tv1\tvoltage\n\t1\tv(out)\tvoltage\nBinary:\n";

TEST(PlotBoundary, WhatFollowsThePoints) {
  const struct {
    std::string tail;
    AfterPoints kind;
    std::uint64_t header;  // where the header starts, counted from the tail's start
  } cases[] = {
      {"", AfterPoints::kEndOfFile, 0},
      {"\n", AfterPoints::kEndOfFile, 0},
      {" \t\r\n\n  \n", AfterPoints::kEndOfFile, 0},
      {kHeader, AfterPoints::kHeader, 0},
      {kHeader + "binary data", AfterPoints::kHeader, 0},
      {"\n\n" + kHeader, AfterPoints::kHeader, 2},
      {"\r\n" + kHeader, AfterPoints::kHeader, 2},
      {"\n  " + kHeader, AfterPoints::kHeader, 1},  // the blanks belong to the header's line
      {"Plotname: AC Analysis\nNo. Variables: 1\nValues:\n", AfterPoints::kHeader, 0},
      {"No. Variables: 1\nValues:\n", AfterPoints::kHeader, 0},
      // Not a header the scan accepts, but a line of text.
      {"Title: * two\nNo. Variables: 2\n", AfterPoints::kTextLine, 0},           // no marker
      {"Title: * two\nNo. Variables: 0\nBinary:\n", AfterPoints::kTextLine, 0},  // no variables
      {"Title: * two\nNo. Variables: 2000001\nBinary:\n", AfterPoints::kTextLine, 0},
      {"Version: 2\nNo. Variables: 2\nBinary:\n", AfterPoints::kTextLine, 0},  // no start keyword
      {"Binary:\n", AfterPoints::kTextLine, 0},
      {"\nSensitivity of v(out):\n  r1  -1.2e-3\n", AfterPoints::kTextLine, 0},
      {"\tabcd", AfterPoints::kTextLine, 0},
      {"abcd\r\n", AfterPoints::kTextLine, 0},
      {std::string(3000, 'x'), AfterPoints::kTextLine, 0},
      // Neither.
      {"abc\n", AfterPoints::kOther, 0},
      {"abc", AfterPoints::kOther, 0},
      {std::string("\0\0\0\0\0\0\xF0\x3F", 8), AfterPoints::kOther, 0},
      {"ab\x90" "cdef\n", AfterPoints::kOther, 0},
      {"abcd\x01\n", AfterPoints::kOther, 0},
      {std::string("\0Title:", 7), AfterPoints::kOther, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.tail));
    for (PointsForm form : {PointsForm::kBinary, PointsForm::kText}) {
      const PlotBoundary found = BoundaryAfterData(c.tail, false, form);
      EXPECT_EQ(found.kind, c.kind);
      if (c.kind == AfterPoints::kHeader) {
        EXPECT_EQ(found.header, 4 + c.header);
      }
    }
  }
}

TEST(PlotBoundary, ZeroBytesBehindBinaryPointsAreData) {
  // The last values of a point that are 0.0, then the next plot: behind
  // binary points the zero bytes are data, so a point does not end before
  // them; behind text points they read as blanks, as the line reader has them.
  const std::string zeros(4, '\0');
  EXPECT_EQ(BoundaryAfterData(zeros + kHeader).kind, AfterPoints::kOther);
  EXPECT_EQ(BoundaryAfterData("\n" + zeros + kHeader).kind, AfterPoints::kOther);
  EXPECT_EQ(BoundaryAfterData(zeros + "Sensitivity\n").kind, AfterPoints::kOther);
  const PlotBoundary text = BoundaryAfterData(zeros + kHeader, false, PointsForm::kText);
  EXPECT_EQ(text.kind, AfterPoints::kHeader);
  EXPECT_EQ(text.header, 4u);
}

TEST(PlotBoundary, OffsetsAtAndPastTheEnd) {
  TempDir dir;
  WriteFile(dir.File("f"), "DATA");
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("f")));
  EXPECT_EQ(FindPlotBoundary(in, 4, PointsForm::kBinary).kind, AfterPoints::kEndOfFile);
  EXPECT_EQ(FindPlotBoundary(in, 5, PointsForm::kBinary).kind, AfterPoints::kOther);
  EXPECT_EQ(FindPlotBoundary(in, 1 << 20, PointsForm::kBinary).kind, AfterPoints::kOther);
  EXPECT_EQ(FindPlotBoundary(in, 0, PointsForm::kText).kind, AfterPoints::kTextLine);
}

TEST(PlotBoundary, Utf16TextIsReadInItsUnits) {
  const PlotBoundary header = BoundaryAfterData("\n" + kHeader, true);
  EXPECT_EQ(header.kind, AfterPoints::kHeader);
  EXPECT_EQ(header.header, 4u + 2u);
  EXPECT_EQ(BoundaryAfterData("Sensitivity\n", true).kind, AfterPoints::kTextLine);
  EXPECT_EQ(BoundaryAfterData("\n\n", true).kind, AfterPoints::kEndOfFile);
  // Read as single bytes, the same UTF-16 text holds zero bytes.
  TempDir dir;
  WriteFile(dir.File("f"), "DATA" + testing::Utf16Le(kHeader));
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("f")));
  EXPECT_EQ(FindPlotBoundary(in, 4, PointsForm::kBinary).kind, AfterPoints::kOther);
}

}  // namespace
}  // namespace tracemill
