/*
 * Checks the format built for integers beside the exported values, and the zero-padded row written
 * with it.
 */
#include "export/export_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(ExportWriter, IntFormatWidth) {
  const struct {
    const char* varfmt;
    long long total;
    int width;
  } cases[] = {
      {"%14.6e", 603, 14},  {"%e", 603, 3},     {"%-20e", 5, 1},  // a flag stops the digits
      {"%3e", 123456, 6},   {"%.3e", 0, 1},     {"%%12%5e", 7, 125},  // runs joined: 12, 5
  };
  for (const auto& c : cases) {
    // The larger of the format's digits and the total's digits wins: 14 over the 3 of 603, but 6
    // for 123456 over "%3e".
    NumberSpec spec = BuildIntFormat(c.varfmt, c.total);
    EXPECT_EQ(spec.conversion, 'd') << c.varfmt;
    EXPECT_EQ(spec.width, c.width) << c.varfmt;
  }
}

TEST(ExportWriter, AutomationRowHasOneFieldPerColumn) {
  TempDir dir;
  NumberSpec spec = BuildIntFormat("%4e", 1);
  {
    // The block destroys the writer before the file is read, so its buffered bytes have arrived.
    ByteWriter out;
    ASSERT_TRUE(out.Open(dir.File("a"), "w"));
    WriteAutomationRow(out, spec, 12, 3, "%");
    WriteAutomationRow(out, spec, 7, 1, "%");
  }
  EXPECT_EQ(ReadFile(dir.File("a")), testing::TextModeBytes("  12%   0%   0\n   7\n"));
}

}  // namespace
}  // namespace tracemill
