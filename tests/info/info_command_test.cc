/*
 * Runs the tool with its -i commands on raw files built in a temporary directory and compares what
 * it prints. Each test writes in.raw, starts the tool there and checks the output; Report supplies
 * the lines around a successful report. Where one report is the base for another, the closing OK
 * is cut off and the lines expected to differ are put in before it. The tool also leaves work
 * files in the directory, which two tests read back after the run.
 */
#include <gtest/gtest.h>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::kBanner;
using testing::RawSpec;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// The whole output of a successful run, for exact comparison. The file name is fixed, so the input
// must be called in.raw, and the body must end its own last line.
std::string Report(const std::string& body) {
  return std::string(kBanner) + "\n RAW FILE INFO\n\n File Name: in.raw \n\n" + body + "\n OK\n";
}

TEST(InfoCommand, AsciiFileReport) {
  TempDir dir;
  RawSpec spec;
  spec.offset = "1.5e-3";
  spec.points = 4;  // one of the four points is a repeat and is dropped
  std::string file = testing::RealRawFile(spec, {{0, 1}, {1, 2}, {1, 3}, {2, 4}});
  file.insert(file.find("Plotname"), "Date: second date\nCommand: not shown\n");
  WriteFile(dir.File("in.raw"), file);
  auto r = RunTool(dir.path(), {"-ixyz", "in.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(" Title: * test circuit\n Date: Tue Dec 22 10:00:00 2026\n"
                          " Date: second date\n Plotname: Transient Analysis\n"
                          " Flags: real forward\n No. Variables         : 2\n"
                          " No. Points            : 4\n"
                          " Offset                : 1.50000000000000e-003\n"
                          " Start x-axis value    : 0.00000000000000e+000\n"
                          " End   x-axis value    : 2.00000000000000e+000\n"
                          " Num. of x-axis sweeps : 1\n ASCII DATA\n"));
  // The work files: the cleaned file and its header.
  std::string work1 = ReadFile(dir.File("tmp$x$y%z&_1.tmp"));
  // The report gives the 4 declared points, while the work copy gives the 3 kept: the second point
  // at x = 1 is gone.
  EXPECT_NE(work1.find("No. Points: 3\n"), std::string::npos);
  // The 8 is the length of "Values:" with its newline, so the header file must end with that line
  // and hold no points.
  EXPECT_EQ(testing::ReadTextFile(dir.File("tmp$x$y%z&_0.tmp")),
            work1.substr(0, work1.find("Values:\n") + 8));
}

// A negative start time loses its sign: -1e-9 is reported as 1e-009. The later steps begin at
// 1e-9, equal to that start, so three sweeps are counted; with the sign kept, no later point would
// return to the start.
TEST(InfoCommand, SteppedBinaryWithNegativeStartTime) {
  TempDir dir;
  RawSpec spec;
  spec.flags = "real forward stepped";
  spec.binary = true;
  spec.variables.push_back({"I(R1)", "device_current"});
  std::vector<std::vector<double>> rows;
  for (int step = 0; step < 3; ++step) {
    rows.push_back({step == 0 ? -1e-9 : 1e-9, 1, 2});
    rows.push_back({2e-9, 3, 4});
    rows.push_back({3e-9, 5, 6});
  }
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, rows));
  auto r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(" Title: * test circuit\n Date: Tue Dec 22 10:00:00 2026\n"
                          " Plotname: Transient Analysis\n Flags: real forward stepped\n"
                          " No. Variables         : 3\n No. Points            : 9\n"
                          " Start x-axis value    : 1.00000000000000e-009\n"
                          " End   x-axis value    : 3.00000000000000e-009\n"
                          " Num. of x-axis sweeps : 3\n BINARY DATA\n"));
}

// The axis of the complex file is reported as plain frequencies, 1 to 100. The DC axis keeps its
// sign, unlike a start time: -2.5 stays -2.5.
TEST(InfoCommand, ComplexAndDoubleBinary) {
  TempDir dir;
  RawSpec ac;
  ac.plotname = "AC Analysis";
  ac.flags = "complex forward log";
  ac.binary = true;
  ac.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(ac, {{1, 1, 0}, {10, 0.5, -0.5}, {100, 0.1, -0.2}}));
  auto r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(" Start x-axis value    : 1.00000000000000e+000\n"
                       " End   x-axis value    : 1.00000000000000e+002\n"
                       " Num. of x-axis sweeps : 1\n BINARY DATA\n"),
            std::string::npos)
      << r.out;
  RawSpec dc;
  dc.plotname = "DC transfer characteristic";
  dc.flags = "real forward double";
  dc.binary = true;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(dc, {{-2.5, 1}, {-1.25, 2}}));
  r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_NE(r.out.find(" Start x-axis value    : -2.50000000000000e+000\n"
                       " End   x-axis value    : -1.25000000000000e+000\n"),
            std::string::npos)
      << r.out;
}

TEST(InfoCommand, SaysWhatWasDetected) {
  TempDir dir;
  RawSpec spec;
  spec.variables.push_back({"I(R1)", "device_current"});
  const std::vector<std::vector<double>> rows = {{0, 1, 2}, {1e-3, 3, 4}};
  // Binary doubles under flags that say only "real".
  spec.flags = "real forward double";
  spec.binary = true;
  std::string doubles = testing::RealRawFile(spec, rows);
  // Only the flags text changes (19 is the length of the longer one); the data keeps 8 bytes a
  // value. Two points of three values take 48 bytes, where single width, 8 for x and 4 for each
  // other value, would take 32.
  doubles.replace(doubles.find("real forward double"), 19, "real forward");
  spec.binary = false;
  std::string text = testing::RealRawFile(spec, rows);

  // This run is the base for the UTF-16 case, which may differ from it by one line only. Its flags
  // say double, yet text data gets no width line.
  WriteFile(dir.File("in.raw"), text);
  const std::string plain = RunTool(dir.path(), {"-i", "in.raw"}).out;
  ASSERT_NE(plain.find(" ASCII DATA\n\n OK\n"), std::string::npos) << plain;
  // The 5 characters cut from a report are the blank line and " OK" with its newline, so an added
  // line lands directly below the data lines.
  struct Case {
    std::string file;
    std::string expected;
  } cases[] = {
      {testing::Utf16Twin(text, true), plain.substr(0, plain.size() - 5) + " UTF-16 HEADER\n\n OK\n"},
      {doubles, Report(" Title: * test circuit\n Date: Tue Dec 22 10:00:00 2026\n"
                       " Plotname: Transient Analysis\n Flags: real forward\n"
                       " No. Variables         : 3\n No. Points            : 2\n"
                       " Start x-axis value    : 0.00000000000000e+000\n"
                       " End   x-axis value    : 1.00000000000000e-003\n"
                       " Num. of x-axis sweeps : 1\n BINARY DATA\n"
                       " DOUBLE WIDTH DATA (detected)\n")},
  };
  for (const Case& c : cases) {
    WriteFile(dir.File("in.raw"), c.file);
    auto r = RunTool(dir.path(), {"-i", "in.raw"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.expected);
  }
  // Both at once, one line each.
  WriteFile(dir.File("in.raw"), testing::Utf16Twin(doubles, false));
  auto r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.out, cases[1].expected.substr(0, cases[1].expected.size() - 5) +
                       " UTF-16 HEADER\n\n OK\n");
}

// -iv: the report of -i, then one line per variable: its number, name and
// type as its line gives them; the number is the one export takes.
TEST(InfoCommand, VariablesAfterTheReport) {
  TempDir dir;
  RawSpec spec;
  spec.variables = {{"time", "time"}, {"V(in)", "voltage"}, {"I(R1)", "device_current"}};
  spec.binary = true;
  std::string file = testing::RealRawFile(spec, {{0, 1, 2}, {1, 3, 4}});
  WriteFile(dir.File("in.raw"), file);
  const std::string report = RunTool(dir.path(), {"-i", "in.raw"}).out;
  // Guards the cut below, which relies on the report ending in exactly these characters.
  ASSERT_NE(report.find(" BINARY DATA\n\n OK\n"), std::string::npos) << report;
  const std::string before_ok = report.substr(0, report.size() - 5);
  const auto r = RunTool(dir.path(), {"-iv", "in.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, before_ok +
                       " VARIABLES:\n  0 time time\n  1 V(in) voltage\n  2 I(R1) device_current\n"
                       "\n OK\n");

  // After the lines of what was detected; the words of each line as they
  // stand (a fourth dropped, a missing type empty), numbered in line order.
  auto replace = [&](const std::string& from, const std::string& to) {
    // Each call edits the file as the one before left it. The text must be present: a failed find
    // gives npos, and replace then throws.
    file.replace(file.find(from), from.size(), to);
  };
  replace("\t0\ttime\ttime", " 5  time time grid=3");
  replace("\t2\tI(R1)\tdevice_current", "7 I(R1)");
  WriteFile(dir.File("in.raw"), testing::Utf16Twin(file, true));
  const auto odd = RunTool(dir.path(), {"-ixv", "in.raw"});
  EXPECT_EQ(odd.exit_code, 0);
  const std::string tail =
      " UTF-16 HEADER\n VARIABLES:\n  0 time time\n  1 V(in) voltage\n  2 I(R1) \n\n OK\n";
  // Compares the end of the output alone. For output shorter than the tail, min makes the start 0;
  // without it the unsigned difference would wrap and substr would throw instead of showing the
  // text.
  EXPECT_EQ(odd.out.substr(odd.out.size() - std::min(odd.out.size(), tail.size())), tail)
      << odd.out;
}

TEST(InfoCommand, InvalidFiles) {
  TempDir dir;
  // This header has no "Values:" line. The banner and title are already printed when the run is
  // refused.
  WriteFile(dir.File("in.raw"), "Title: x\nNo. Variables: 2\nVariables:\n 0 t t\n");
  auto r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + "\n RAW FILE INFO\n\n\nERROR 1: Not a vaild raw file\n");
  // The message also goes into the work copy, behind the lines copied so far.
  std::string copy = testing::ReadTextFile(dir.File("tmp$x$y%z&_1.tmp"));
  EXPECT_EQ(copy, "Title: x\nNo. Variables: 2\nVariables:\n 0 t t\n\nERROR 1: Not a vaild raw file\n");

  // Here the data line is present, but the number of variables is not given.
  WriteFile(dir.File("in.raw"), "Title: x\nNo. Points: 2\nVariables:\nValues:\n");
  r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("\nERROR"), std::string::npos);

  r = RunTool(dir.path(), {"-i", "missing.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\n RAW FILE INFO\n\n\nERROR: Couldn't open file:>>>missing.raw<<<\n");
}

}  // namespace
}  // namespace tracemill
