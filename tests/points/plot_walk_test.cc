#include "points/plot_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/text_form.h"
#include "ngspice_fixture.h"
#include "test_support.h"
#include "workspace/source_file.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The plots a walk of `content` from its start finds.
std::vector<PlotFacts> Walk(const std::string& content) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), content);
  ByteReader in;
  EXPECT_TRUE(OpenRawSource(testing::OutsideRun(), in, dir.File("in.raw"), "rb"));
  PlotWalk walk(in, in.Position());
  std::vector<PlotFacts> plots;
  while (walk.Next()) {
    EXPECT_EQ(walk.number(), static_cast<int>(plots.size()) + 1);
    plots.push_back(walk.plot());
  }
  EXPECT_FALSE(walk.Next());
  return plots;
}

// Every plot of the ngspice files, where the test's own cut finds it, with
// the counts its header declares and the first x of its ASCII twin.
TEST(PlotWalk, FindsEveryPlotOfNgspiceFiles) {
  for (const auto& [name, count] : testing::kNgspicePlotFiles) {
    const std::vector<std::string> ascii =
        testing::CutPlots(ReadFile(NgspiceFile(name + "_ascii.raw")));
    ASSERT_EQ(static_cast<int>(ascii.size()), count) << name;
    for (const char* form : {"ascii", "binary"}) {
      SCOPED_TRACE(name + "_" + form);
      const bool binary = std::string(form) == "binary";
      const std::string file = ReadFile(NgspiceFile(name + "_" + form + ".raw"));
      const std::vector<std::string> cut = testing::CutPlots(file);
      const std::vector<PlotFacts> plots = Walk(file);
      ASSERT_EQ(plots.size(), cut.size());
      std::uint64_t offset = 0;
      for (std::size_t k = 0; k < plots.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const PlotFacts& plot = plots[k];
        const testing::RawNumbers numbers = testing::ParseAsciiNumbers(ascii[k]);
        EXPECT_EQ(plot.offset, offset);
        EXPECT_EQ(plot.info.noVariables, static_cast<int>(numbers.names.size()));
        EXPECT_EQ(plot.info.noPoints, static_cast<int>(numbers.points.size()));
        EXPECT_EQ(plot.info.flagValType, numbers.complex ? kValComplex : kValReal);
        EXPECT_EQ(plot.info.binary, binary ? 1 : 0);
        // ngspice writes every real value as a double, the flags say "real".
        EXPECT_EQ(plot.doubleWidthDetected, binary && !numbers.complex);
        EXPECT_EQ(plot.info.flagValDouble, binary && !numbers.complex ? 1 : 0);
        ASSERT_TRUE(plot.firstX.has_value());
        EXPECT_TRUE(testing::Near(*plot.firstX, numbers.points[0][0].real()));
        ASSERT_EQ(plot.header.variable_count(), numbers.names.size());
        EXPECT_EQ(plot.header.variable(1).name, numbers.names[1]);
        offset += cut[k].size();
      }
    }
  }
}

TEST(PlotWalk, EndsWhereNoFurtherHeaderStands) {
  const std::string four =
      ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/tests/fixtures/plots/var_counts.raw");
  ASSERT_EQ(Walk(four).size(), 4u);
  // Text after the last plot ends the walk; so does a plot that declares
  // more points than it holds: its points run on into the lines of the plot
  // after it, which is then no plot of the walk.
  EXPECT_EQ(Walk(four + "Sensitivity of v(a):\n r1 1.0\n").size(), 4u);
  const std::vector<std::string> cut = testing::CutPlots(four);
  std::string short_second = cut[0] + cut[1];
  short_second.replace(short_second.find("No. Points: 3", cut[0].size()), 13, "No. Points: 9");
  const std::vector<PlotFacts> plots = Walk(short_second + cut[2]);
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(plots[1].info.noPoints, 9);
  EXPECT_EQ(*plots[1].firstX, 0.0);
}

TEST(PlotWalk, APlotWithoutPointsHasNoFirstX) {
  std::string two = testing::CutPlots(
      ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/tests/fixtures/plots/var_counts.raw"))[0];
  std::string empty = two;
  empty.replace(empty.find("No. Points: 3"), 13, "No. Points: 0");
  empty.erase(empty.find("Values:\n") + 8);
  const std::vector<PlotFacts> plots = Walk(empty + two);
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_FALSE(plots[0].firstX.has_value());
  EXPECT_EQ(plots[1].offset, empty.size());
  EXPECT_EQ(*plots[1].firstX, 0.0);
}

}  // namespace
}  // namespace tracemill
