/*
 * Checks how a raw file's header is taken in: the fields parsed from keyword lines, the work copy,
 * the x range and sweeps drawn from the points, and the messages of refused sources. Accepted
 * sources go through ScanText, which writes a text to a temporary directory, runs ReadRawHeader on
 * it and hands back the record, the sweeps and the copy. The refusal tests call ReadRawHeader
 * directly or run the whole tool, because they need the error, the exit code or the copy left
 * behind.
 */
#include "intake/header_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "raw/header_keywords.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadTextFile;
using testing::TempDir;
using testing::WriteFile;

struct Scan {
  RawFileInfo info;
  SweepTable sweeps;
  std::string copy;
};

// nameChars goes in as the running total and comes out as the new one, so calls that share a
// variable act as successive sources of one run. The copy is returned as text because its
// directory is local to the call.
Scan ScanText(const std::string& content, std::string_view ext, std::int64_t& nameChars) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), content);
  RawInput input;
  input.source = dir.File("in.raw");
  input.workFile = dir.File("work");
  input.nameChars = nameChars;
  ReadRawHeader(testing::OutsideRun(), input, {ext});
  nameChars = input.nameChars;
  return {input.info, input.sweeps, ReadTextFile(dir.File("work"))};
}

TEST(HeaderKeywords, FlagsAndPlotname) {
  struct Case {
    // Expected values after one line. "real complex" gives type 2, as complex alone does, so
    // complex wins over the real before it.
    const char* line;
    int sim, type, dir, axis, stepped, dbl;
  } cases[] = {
      {"Plotname: Transient Analysis", 3, 0, 0, 0, 0, 0},
      {"Plotname: Operating Point", 0, 0, 0, 0, 0, 0},
      {"Plotname: AC Analysis", 2, 0, 0, 0, 0, 0},
      {"Flags: real complex", 0, 2, 0, 0, 0, 0},
      {"Flags: complex forward log", 0, 2, 1, 2, 0, 0},
      {"Flags: real reverse linear stepped double", 0, 1, 2, 1, 1, 1},
  };
  for (const Case& c : cases) {
    RawFileInfo info;
    // Starting from reset fields keeps a result from carrying over from the line before.
    ResetHeaderFields(info);
    ApplyHeaderKeyword(c.line, info);
    EXPECT_EQ(info.flagSimType, c.sim) << c.line;
    EXPECT_EQ(info.flagValType, c.type) << c.line;
    EXPECT_EQ(info.flagValDir, c.dir) << c.line;
    EXPECT_EQ(info.flagValXAxis, c.axis) << c.line;
    EXPECT_EQ(info.flagStepped, c.stepped) << c.line;
    EXPECT_EQ(info.flagValDouble, c.dbl) << c.line;
  }
  RawFileInfo info;
  // Repeated blanks must not matter, inside the keyword or before the value. The record is not
  // reset, as only the two fields set here are read.
  ApplyHeaderKeyword("Offset:   1.5e-3", info);
  ApplyHeaderKeyword("No.  Points:   17", info);
  EXPECT_EQ(info.offset, 1.5e-3);
  EXPECT_EQ(info.noPoints, 17);
}

TEST(HeaderScan, WorkCopyExtendsNamesButNotTheXAxis) {
  std::int64_t nameChars = 0;
  std::string content =
      "Title:\tmy\tcircuit\r\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
      "No. Points: 2\nBackannotation: u1 2 3\nVariables:\n\t0\ttime\ttime\n\n"
      " 1 V(a) voltage more\nValues:\n0 1.0\n 5\n1 -2.0\n 6\n";
  Scan s = ScanText(content, "_1", nameChars);
  // Tabs in the title and the x row become blanks and the carriage return goes. The row of
  // variable 1 is rebuilt with tabs, loses its fourth word and takes _1 inside the parenthesis.
  // The copy ends at the marker line, without the points.
  EXPECT_EQ(s.copy,
            "Title: my circuit\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
            "No. Points: 2\nBackannotation: u1_1 2 3\nVariables:\n 0 time time\n\n"
            "\t1\tV(a_1)\tvoltage\nValues:\n");
  EXPECT_EQ(s.info.binary, 0);
  EXPECT_EQ(s.info.noVariables, 2);
  EXPECT_EQ(s.info.xAxisStart, 1.0);
  EXPECT_EQ(s.info.xAxisEnd, 2.0);  // transient time as its absolute value
  EXPECT_EQ(s.info.noPointsOrig, 2);
  EXPECT_EQ(s.sweeps, (SweepTable{0, 2}));
  // Two scans of one run add up: time (5) + V(a_1) (7), twice.
  std::string second = content;
  // The first total goes in, so 12 + 12 = 24. A name counts its length plus one: time is 4 + 1,
  // V(a_2) is 6 + 1.
  Scan t = ScanText(second, "_2", nameChars);
  EXPECT_EQ(nameChars, 24);
}

TEST(HeaderScan, NoiseFirstVariableAndPlotnameInsideVariables) {
  std::int64_t nameChars = 0;
  std::string content =
      "Plotname: Noise Spectral Density\nFlags: real\nNo. Variables: 3\nNo. Points: 0\n"
      "Variables:\n 0 frequency frequency\n 1 V(onoise) voltage\n 2 Plotname: x\nBinary:\n";
  Scan s = ScanText(content, "_a", nameChars);
  // The first noise variable after the x axis keeps blanks between its words and takes the
  // extension after the closing parenthesis, unlike V(a_1) above.
  EXPECT_NE(s.copy.find("\n1 V(onoise)_a voltage \n"), std::string::npos) << s.copy;
  // Inside the variables section a keyword is a plain name: the extension goes before its colon,
  // and the simulation type set by the first line stays.
  EXPECT_NE(s.copy.find("\n\t2\tPlotname_a:\tx\n"), std::string::npos) << s.copy;
  EXPECT_EQ(s.info.flagSimType, kSimNoise);
  EXPECT_EQ(s.info.binary, 1);
  // With zero points declared there is no x to take, so both ends are 0.
  EXPECT_EQ(s.info.xAxisStart, 0.0);
  EXPECT_EQ(s.info.xAxisEnd, 0.0);
  EXPECT_EQ(s.sweeps, (SweepTable{0, 0}));
}

TEST(HeaderScan, BinaryRangeFromFirstAndLastPoint) {
  testing::RawSpec spec;
  spec.binary = true;
  std::int64_t nameChars = 0;
  Scan s = ScanText(testing::RealRawFile(spec, {{-1.0, 5}, {2.0, 6}, {3.5, 7}}), "", nameChars);
  // The first x is stored as -1.0, and its absolute value is kept here too.
  EXPECT_EQ(s.info.xAxisStart, 1.0);
  EXPECT_EQ(s.info.xAxisEnd, 3.5);
  // A header that declares more points than the file holds: the range of
  // the whole points there, which are read from then on.
  std::string file = testing::RealRawFile(spec, {{0.0, 5}, {2.0, 6}});
  // 13 is the length of "No. Points: 2". The new count is the largest 32-bit signed integer, so
  // 32-bit arithmetic that multiplies it would overflow.
  file.replace(file.find("No. Points: 2"), 13, "No. Points: 2147483647");
  file += "\x01\x02\x03";  // and a part of a third point
  Scan t = ScanText(file, "", nameChars);
  EXPECT_EQ(t.info.xAxisStart, 0.0);
  EXPECT_EQ(t.info.xAxisEnd, 2.0);
  // The working count drops to the two whole points, while noPointsOrig keeps the declared number.
  EXPECT_EQ(t.info.noPoints, 2);
  EXPECT_EQ(t.info.noPointsOrig, 2147483647);
  EXPECT_EQ(t.sweeps, (SweepTable{0, 2}));
}

// Each refusal throws its message, exit code 1; a source without a marker
// also leaves the message as the last text of the work copy. Lines without
// a word are no variables; every other line of the variables section is one.
TEST(HeaderScan, RefusedSources) {
  TempDir dir;
  const std::string source = dir.File("in.raw"), work = dir.File("work");
  const std::string no_marker = "Title: x\nNo. Variables: 2\nVariables:\n 0 t t\n";
  // 2,000,001 variables are refused for the number itself; 2,000,000 pass that check and are
  // refused for listing only 4.
  const struct {
    std::string content;  // empty: no source file at all
    std::string work;
    std::string message;
  } cases[] = {
      {no_marker, work, "\nERROR 1: Not a vaild raw file\n"},
      {"Title: x\nNo. Points: 2\nVariables:\nValues:\n", work,
       "\nERROR: The raw file declares no variables:>>>" + source + "<<<\n"},
      {"No. Variables: 2000001\nVariables:\n 0 t t\nValues:\n", work,
       "\nERROR: The raw file declares too many variables (2000001):>>>" + source + "<<<\n"},
      {"No. Variables: 2000000\nVariables:\n 0 t t\n 1 a v\n 2 b v\n 3 c v\nValues:\n", work,
       "\nERROR: The header declares 2000000 variables but lists 4:>>>" + source + "<<<\n"},
      {"No. Variables: 4\nVariables:\n 0 t t\n\n 1 a v\n 2 b v\n  \nValues:\n", work,
       "\nERROR: The header declares 4 variables but lists 3:>>>" + source + "<<<\n"},
      {"No. Variables: 2\nVariables:\n 0 t t\n 1 a v\nNo. Points: 1\nValues:\n", work,
       "\nERROR: The header declares 2 variables but lists 3:>>>" + source + "<<<\n"},
      {"", work, "\nERROR: Couldn't open file:>>>" + source + "<<<\n"},
      {no_marker, dir.File("no/work"), "\nERROR: Couldn't open file:>>>" + dir.File("no/work") + "<<<\n"},
  };
  for (const auto& c : cases) {
    // The source of the case before must be gone, or the case with empty content would find a file
    // to open.
    std::remove(source.c_str());
    if (!c.content.empty()) WriteFile(source, c.content);
    RawInput input;
    input.source = source;
    input.workFile = c.work;
    const RunError error =
        testing::ErrorOf([&] { ReadRawHeader(testing::OutsideRun(), input, {}); });
    EXPECT_EQ(error.exitCode, 1) << c.message;
    EXPECT_EQ(error.message, c.message);
  }
  // Later cases used the same work path, so this source is scanned again before its copy is read.
  WriteFile(source, no_marker);
  RawInput input;
  input.source = source;
  input.workFile = work;
  testing::ErrorOf([&] { ReadRawHeader(testing::OutsideRun(), input, {}); });
  EXPECT_EQ(ReadTextFile(work), no_marker + "\nERROR 1: Not a vaild raw file\n");
}

// The data marker may stand on line 2,000,000 of a raw file, not on
// 2,000,001; the work copy of a refused file holds the lines read, then the
// message.
TEST(HeaderScan, MarkerLineLimit) {
  const std::string head = "Plotname: DC\nNo. Variables: 1\nNo. Points: 1\n";
  // The marker is the third line of the tail: 3 + 1,999,994 + 3 = 2,000,000.
  const std::string tail = "Variables:\n 0 v voltage\nValues:\n0 7\n";
  std::string filler(2 * (2000000 - 6), '\0');  // lines 4 to 1,999,997
  for (std::size_t i = 0; i < filler.size(); i += 2) std::memcpy(&filler[i], "*\n", 2);
  std::int64_t nameChars = 0;
  Scan s = ScanText(head + filler + tail, "_x", nameChars);
  EXPECT_EQ(s.info.binary, 0);
  EXPECT_EQ(s.info.xAxisEnd, 7.0);
  // The 4 bytes are the line "0 7". The only variable is the x axis, so _x lengthens no name.
  EXPECT_EQ(s.copy.size(), (head + filler + tail).size() - 4);  // the points are not copied

  TempDir dir;
  // One more filler line pushes the marker past the limit.
  WriteFile(dir.File("in.raw"), head + "*\n" + filler + tail);
  auto r = testing::RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(testing::kBanner) +
                       "\n RAW FILE INFO\n\n\nERROR 1: Not a vaild raw file\n");
  // The marker line was copied before the refusal, so it stands ahead of the message.
  EXPECT_EQ(ReadTextFile(dir.File("tmp$x$y%z&_1.tmp")),
            head + "*\n" + filler + "Variables:\n 0 v voltage\nValues:\n"
                                     "\nERROR 1: Not a vaild raw file\n");
}

}  // namespace
}  // namespace tracemill
