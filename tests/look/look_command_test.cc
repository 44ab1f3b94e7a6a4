// The picture command as the program runs it: an ngspice AC file, the
// stepped example, a later plot of a batch run, standard output as the
// destination, and the refusals (an existing output, a signal or a plot
// that is not there, a size that is none), each leaving no picture behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/svg_check.h"
#include "ngspice_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

const std::string kExamples = std::string(TRACEMILL_SOURCE_DIR) + "/examples/";

// The number of times `part` stands in `text`.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(LookCommand, NgspiceAcFileIsDrawnAsABodePairOnALogAxis) {
  testing::TempDir dir;
  // ngspice names it v(out); the name is found whatever the case, as -x finds it.
  const testing::RunResult r =
      testing::RunTool(dir.path(), {"-g", testing::NgspiceFile("ac_binary.raw"), "ac.svg", "V(out)"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, std::string(testing::kBanner) +
                       "\n DRAWING SIGNALS OF RAW FILE\n"
                       "\n   X-axis sweeps: 1\n"
                       "\n   1 signal with 17 simulation points drawn.\n"
                       "\n OK\n");
  EXPECT_EQ(r.err, "");
  const std::string svg = testing::ReadFile(dir.File("ac.svg"));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  for (const char* text : {">10Hz<", ">1kHz<", ">100kHz<", ">phase<", ">voltage magnitude<",
                           "AC Analysis"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(Count(svg, ">v(out)<"), 2);  // the legend of each panel
  // The work files that -i leaves, and the picture.
  std::vector<std::string> left = {"ac.svg", "tmp$x$y%z&_0.tmp", "tmp$x$y%z&_1.tmp"};
  if (testing::kLockFileStays) left.insert(left.begin() + 1, "tmp$x$y%z&.lock");
  EXPECT_EQ(testing::DirectoryEntries(dir.path()), left);
  testing::ExpectWellFormedAndDrawn(svg);
}

// "-" puts the picture on standard output, byte for byte the file's, and
// every other text of the run on standard error.
TEST(LookCommand, SteppedExampleOnStandardOutput) {
  testing::TempDir dir;
  const std::string source = kExamples + "stepped.raw";
  const testing::RunResult file = testing::RunTool(dir.path(), {"-g", source, "s.svg", "V(in)", "2"});
  ASSERT_EQ(file.exit_code, 0) << file.out;
  const testing::RunResult piped = testing::RunTool(dir.path(), {"-g", source, "-", "V(in)", "2"});
  ASSERT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, testing::ReadFile(dir.File("s.svg")));
  EXPECT_EQ(piped.err, file.out);
  EXPECT_TRUE(piped.err.ends_with("\n   2 signals with 27 simulation points drawn.\n\n OK\n"));
  for (int sweep = 1; sweep <= 3; ++sweep) {
    for (const char* signal : {"V(in)", "V(out)"}) {
      const std::string label = ">" + std::string(signal) + " sweep " + std::to_string(sweep) + "<";
      EXPECT_EQ(Count(piped.out, label), 1) << label;
    }
  }
  EXPECT_FALSE(testing::Exists(dir.File("-")));
  testing::ExpectWellFormedAndDrawn(piped.out);
}

// The digits choose the plot; its name titles the picture, and the note
// says which plot was read.
TEST(LookCommand, DigitsChooseThePlot) {
  testing::TempDir dir;
  const std::string batch = testing::NgspiceFile("batch_binary.raw");
  const testing::RunResult r = testing::RunTool(dir.path(), {"-g3", batch, "-", "v(out)", "i(v1)"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("\n NOTE: " + batch +
                       " holds 3 plots; this run reads plot 3 (-p splits them).\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Transient Analysis"), std::string::npos);
  EXPECT_NE(r.out.find(">time (s)<"), std::string::npos);
  EXPECT_NE(r.out.find(">current<"), std::string::npos);  // a panel of its own
  // Plot 1 by default, with the note of plot 1.
  const testing::RunResult first = testing::RunTool(dir.path(), {"-g", batch, "-", "2"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.err.find("this run reads plot 1 (-p splits them)"), std::string::npos);
  EXPECT_NE(first.out.find("AC Analysis"), std::string::npos);
}

TEST(LookCommand, AnExistingPictureIsReplacedOnlyWithO) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("out.svg"), "old");
  const std::vector<std::string> line = {kExamples + "tran.raw", "out.svg", "V(out)"};
  std::vector<std::string> plain = {"-g"}, with_o = {"-go"};
  plain.insert(plain.end(), line.begin(), line.end());
  with_o.insert(with_o.end(), line.begin(), line.end());
  const testing::RunResult refused = testing::RunTool(dir.path(), plain);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.out.find("ERROR: Output file already exist."), std::string::npos);
  EXPECT_TRUE(refused.out.ends_with("Example:  tracemill.exe -go in.raw out.svg v(out) .\n"));
  EXPECT_EQ(testing::ReadFile(dir.File("out.svg")), "old");
  ASSERT_EQ(testing::RunTool(dir.path(), with_o).exit_code, 0);
  EXPECT_TRUE(testing::ReadFile(dir.File("out.svg")).starts_with("<?xml"));
}

// Every refusal leaves no picture: its message and exit code.
TEST(LookCommand, RefusalsLeaveNoPicture) {
  const std::string tran = kExamples + "tran.raw";
  const std::string batch = testing::NgspiceFile("batch_binary.raw");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int code;
    std::string message;
  } cases[] = {
      {{"-g", tran, "p.svg", "V(mid)"}, {}, 1, "\nERROR: No variable has this name:>>>V(mid)<<<\n"},
      {{"-g", tran, "p.svg", "V(out)", "3"},
       {},
       1,
       "\nERROR: No signal has this number (1 to 2; 0 is the x axis):>>>3<<<\n"},
      {{"-g", tran, "p.svg", "0"},
       {},
       1,
       "\nERROR: No signal has this number (1 to 2; 0 is the x axis):>>>0<<<\n"},
      {{"-g4", batch, "p.svg", "1"},
       {},
       1,
       "\nERROR: The file holds 3 plots; there is no plot 4:>>>" + batch + "<<<\n"},
      {{"-g2", tran, "p.svg", "1"},
       {},
       1,
       "\nERROR: The file holds 1 plot; there is no plot 2:>>>" + tran + "<<<\n"},
      {{"-go0", tran, "p.svg", "1"}, {}, 4, "\nERROR: Plots are numbered from 1:>>>-go0<<<\n"},
      {{"-g", tran, "p.svg", "1"},
       {"TRACEMILL_PLOT_SIZE=100x100"},
       4,
       "\nERROR: Not a plot size:>>>100x100<<<"},
      {{"-g", tran, "p.svg"}, {}, 4, ""},  // no signal
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::RunOptions options;
    options.env = c.env;
    const testing::RunResult r = testing::RunTool(dir.path(), c.args, options);
    EXPECT_EQ(r.exit_code, c.code) << c.args[3];
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    if (c.code == 4) {
      EXPECT_NE(r.out.find("Usage: \n"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(testing::Exists(dir.File("p.svg")));
  }
}

// TRACEMILL_PLOT_SIZE sets the size of the document.
TEST(LookCommand, PlotSizeFromTheEnvironment) {
  testing::TempDir dir;
  testing::RunOptions options;
  options.env = {"TRACEMILL_PLOT_SIZE=800x400"};
  const testing::RunResult r =
      testing::RunTool(dir.path(), {"-g", kExamples + "tran.raw", "-", "1", "2"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("width=\"800\" height=\"400\""), std::string::npos)
      << r.out.substr(0, 300);
}

}  // namespace
}  // namespace tracemill
