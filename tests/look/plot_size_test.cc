/*
 * Checks the plot size parser on texts it accepts, with empty text giving 1200 by 600, and on
 * malformed or out-of-range texts, which must raise a usage error that quotes them unchanged.
 */
#include "look/plot_size.h"

#include <gtest/gtest.h>

#include "io/run_error.h"
#include "test_support.h"

namespace tracemill {
namespace {

TEST(PlotSize, ReadsWidthByHeightAndRefusesTheRest) {
  EXPECT_EQ(ParsePlotSize("").width, 1200);
  EXPECT_EQ(ParsePlotSize("").height, 600);
  EXPECT_EQ(ParsePlotSize("800x450").width, 800);
  EXPECT_EQ(ParsePlotSize("800X450").height, 450);
  // Both numbers sit on a limit: the largest width and the smallest height.
  EXPECT_EQ(ParsePlotSize("16000x200").width, 16000);
  // 319, 199 and 16001 each miss a limit by one.
  for (const char* bad : {"1200", "1200x", "x600", "1200x600 ", " 1200x600", "1200*600",
                          "-1200x600", "1200x600x2", "319x600", "1200x199", "16001x600",
                          "99999999999x600", "1e3x600", "1200,5x600"}) {
    const RunError error = testing::ErrorOf([&] { ParsePlotSize(bad); });
    EXPECT_EQ(error.exitCode, kExitUsage) << bad;
    EXPECT_EQ(error.message, std::string("\nERROR: Not a plot size:>>>") + bad +
                                 "<<< (width x height in pixels, from 320x200 to 16000x16000, "
                                 "such as 1200x600)\n");
  }
}

}  // namespace
}  // namespace tracemill
