// ngspice loads what equalize, merge and n-merge write from its own files,
// and the log axis of what they and convert write with w.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// The name with the extension put in before its ')' (all names here have one
// or are the x axis, which keeps its name).
std::string Extended(const std::string& name, const std::string& extension) {
  std::size_t at = name.find(')');
  return at == std::string::npos ? name + extension : name.substr(0, at) + extension + name.substr(at);
}

// A command on one form of the ngspice files. ngspice loads binary real
// data in double width only: a binary output of an ASCII source needs w.
struct OnForm {
  const char* form;
  const char* command;
};

TEST(NgspiceOutputs, MergeOfAFileWithItselfLoadsAsBothCopies) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  const OnForm runs[] = {{"binary", "-m"}, {"binary", "-ma"}, {"binary", "-n"},
                         {"binary", "-na"}, {"ascii", "-mw"},  {"ascii", "-nw"}};
  for (const std::string analysis : {"tran", "ac", "dc"}) {
    const auto numbers = testing::ReadAsciiNumbers(NgspiceFile(analysis + "_ascii.raw"));
    for (const OnForm& run : runs) {
      const char* command = run.command;
      SCOPED_TRACE(analysis + "_" + run.form + " " + command);
      TempDir dir;
      WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(analysis + "_" + run.form + ".raw")));
      ASSERT_EQ(RunTool(dir.path(), {command, "in.raw", "in.raw", "out.raw", "_1", "_2"}).exit_code, 0);
      auto vectors = testing::NgspicePrintAll(dir.path(), "out.raw");
      ASSERT_EQ(vectors.size(), 2 * numbers.names.size() - 1) << ReadFile(dir.File("print.out"));
      for (std::size_t v = 0; v < numbers.names.size(); ++v) {
        for (const char* extension : {"_1", "_2"}) {
          const std::string name = v == 0 ? numbers.names[0] : Extended(numbers.names[v], extension);
          const auto& printed = vectors[name];
          ASSERT_EQ(printed.size(), numbers.points.size()) << name;
          for (std::size_t k = 0; k < printed.size(); ++k) {
            const std::complex<double> want = v == 0 ? numbers.points[k][0].real() : numbers.points[k][v];
            EXPECT_TRUE(testing::Near(printed[k].real(), want.real())) << name << "[" << k << "]";
            EXPECT_TRUE(testing::Near(printed[k].imag(), want.imag())) << name << "[" << k << "]";
          }
          if (v == 0) break;
        }
      }
    }
  }
}

// With w an equalized ASCII source loads with every value of its ASCII
// twin, which ngspice reads as text.
TEST(NgspiceOutputs, WideEqualizedAsciiSourceLoadsWithItsValues) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  for (const std::string analysis : {"tran", "dc", "ac"}) {
    SCOPED_TRACE(analysis);
    TempDir dir;
    WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(analysis + "_ascii.raw")));
    ASSERT_EQ(RunTool(dir.path(), {"-ew", "in.raw", "out.raw", "11"}).exit_code, 0);
    ASSERT_EQ(RunTool(dir.path(), {"-ea", "in.raw", "twin.raw", "11"}).exit_code, 0);
    const auto twin = testing::ReadAsciiNumbers(dir.File("twin.raw"));
    auto vectors = testing::NgspicePrintAll(dir.path(), "out.raw");
    ASSERT_EQ(vectors.size(), twin.names.size()) << ReadFile(dir.File("print.out"));
    for (std::size_t v = 0; v < twin.names.size(); ++v) {
      const auto& printed = vectors[twin.names[v]];
      ASSERT_EQ(printed.size(), 11u) << twin.names[v];
      for (std::size_t k = 0; k < printed.size(); ++k) {
        std::complex<double> want = twin.points[k][v];
        if (v == 0) want = want.real();  // ngspice prints a complex scale by its real part
        EXPECT_TRUE(testing::Near(printed[k].real(), want.real())) << twin.names[v] << k;
        EXPECT_TRUE(testing::Near(printed[k].imag(), want.imag())) << twin.names[v] << k;
      }
    }
  }
}

TEST(NgspiceOutputs, EqualizedFileLoadsOnItsGrid) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  for (const std::string analysis : {"tran", "ac", "dc"}) {
    const auto numbers = testing::ReadAsciiNumbers(NgspiceFile(analysis + "_ascii.raw"));
    for (const char* command : {"-e", "-ea"}) {
      SCOPED_TRACE(analysis + " " + command);
      TempDir dir;
      WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(analysis + "_binary.raw")));
      ASSERT_EQ(RunTool(dir.path(), {command, "in.raw", "out.raw", "11"}).exit_code, 0);
      auto vectors = testing::NgspicePrintAll(dir.path(), "out.raw");
      ASSERT_EQ(vectors.size(), numbers.names.size()) << ReadFile(dir.File("print.out"));
      // The grid's ends are the file's first and last points.
      for (std::size_t v = 0; v < numbers.names.size(); ++v) {
        const auto& printed = vectors[numbers.names[v]];
        ASSERT_EQ(printed.size(), 11u) << numbers.names[v];
        std::complex<double> first = numbers.points.front()[v], last = numbers.points.back()[v];
        if (v == 0) first = first.real(), last = last.real();
        EXPECT_TRUE(testing::Near(printed.front().real(), first.real())) << numbers.names[v];
        EXPECT_TRUE(testing::Near(printed.front().imag(), first.imag())) << numbers.names[v];
        EXPECT_TRUE(testing::Near(printed.back().real(), last.real())) << numbers.names[v];
        EXPECT_TRUE(testing::Near(printed.back().imag(), last.imag())) << numbers.names[v];
      }
    }
  }
}

// ngspice's `display` line of the scale of the plot it loads from `raw` in
// `dir` ("frequency : frequency, complex, 17 long, grid = xlog [default
// scale]"); empty when it shows none.
std::string NgspiceScaleLine(const std::string& dir, const std::string& raw) {
  WriteFile(dir + "/display.cir", "* the vectors of a raw file\n.control\nload " + raw +
                                      "\ndisplay\n.endc\n.end\n");
  const std::string command =
      "cd '" + dir + "' && ngspice -b display.cir >display.out 2>/dev/null </dev/null";
  if (std::system(command.c_str()) < 0) return {};  // (ngspice ends a run without a circuit with 1)
  const std::string out = ReadFile(dir + "/display.out");
  const std::size_t at = out.find("[default scale]");
  if (at == std::string::npos) return {};
  const std::size_t start = out.rfind('\n', at) + 1;
  return out.substr(start, at - start);
}

// An AC analysis (a log axis, "grid=3" on its x variable's line) keeps its
// log axis in ngspice through every command with w: convert, merge and
// n-merge keep the x variable's words, equalize writes "grid=3" for its log
// grid. Without w the headers stay as they were: the x variable's line in
// tab form alone, and ngspice takes the axis as linear.
TEST(NgspiceOutputs, WideOutputsKeepTheLogAxis) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  const std::vector<std::vector<std::string>> runs = {
      {"-cw", "in.raw", "out.raw"},   {"-caw", "in.raw", "out.raw"},
      {"-csw", "in.raw", "out.raw"},  {"-ew", "in.raw", "out.raw", "9"},
      {"-eaw", "in.raw", "out.raw", "9"},
      {"-mw", "in.raw", "in.raw", "out.raw", "_1", "_2"},
      {"-nw", "in.raw", "in.raw", "out.raw", "_1", "_2"},
      {"-c", "in.raw", "out.raw"},    {"-e", "in.raw", "out.raw", "9"},
      {"-m", "in.raw", "in.raw", "out.raw", "_1", "_2"},
      {"-na", "in.raw", "in.raw", "out.raw", "_1", "_2"}};
  for (const char* form : {"ac_binary.raw", "ac_ascii.raw"}) {
    for (const auto& args : runs) {
      SCOPED_TRACE(std::string(form) + " " + args[0]);
      TempDir dir;
      WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(form)));
      ASSERT_EQ(RunTool(dir.path(), args).exit_code, 0);
      const std::string out = args[0] == "-csw" ? "out1.raw" : "out.raw";
      const bool wide = args[0].find('w') != std::string::npos;
      const std::string scale = NgspiceScaleLine(dir.path(), out);
      EXPECT_NE(scale.find("frequency"), std::string::npos) << scale;
      EXPECT_EQ(scale.find("grid = xlog") != std::string::npos, wide) << scale;
      // The x variable's line as written: merge and n-merge copy their
      // merged header with its tabs read as blanks.
      const bool merged = args[0][1] == 'm' || args[0][1] == 'n';
      const std::string x_line = merged ? " 0 frequency frequency" : "\t0\tfrequency\tfrequency";
      EXPECT_NE(ReadFile(dir.File(out)).find("Variables:\n" + x_line + (wide ? " grid=3\n" : "\n")),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tracemill
