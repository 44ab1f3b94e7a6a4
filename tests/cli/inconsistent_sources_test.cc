// Sources whose parts disagree are refused, before any output is written:
// text data whose lines have slipped against the points (a value line
// missing or one too many, a text table under a raw header), and a header
// whose variables section lists another number of variables than it
// declares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

std::string OutOfStep(long point) {
  return "\nERROR: The text data are out of step at point " + std::to_string(point) +
         ":>>>in.raw<<<\n";
}

// `file` with the line after the `nth` line that holds more than blanks
// behind its data marker removed (`remove`) or doubled.
std::string EditDataLine(const std::string& file, int nth, bool remove) {
  std::size_t at = file.find("\nValues:\n") + 9;
  for (int seen = 0;;) {
    const std::size_t end = file.find('\n', at) + 1;
    if (file.find_first_not_of(" \t\n", at) < end - 1 && seen++ == nth) {
      return file.substr(0, at) + (remove ? "" : file.substr(at, end - at)) +
             file.substr(remove ? end : at);
    }
    at = end;
  }
}

// Runs `args` on `source` as in.raw; expects the refusal `message`, exit
// code 1 and no output.
void ExpectRefused(const std::string& source, const std::vector<std::string>& args,
                   const std::string& message, const std::string& what) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  const auto r = RunTool(dir.path(), args);
  EXPECT_EQ(r.exit_code, 1) << what;
  EXPECT_TRUE(r.out.ends_with(message)) << what << "\n" << r.out;
  EXPECT_FALSE(testing::Exists(dir.File("out.raw"))) << what;
  EXPECT_FALSE(testing::Exists(dir.File("out1.raw"))) << what;
}

// A value line of point 5 deleted from an ngspice ASCII file, or doubled,
// as it stands, with CR LF line ends and in UTF-16: the point whose lines
// no longer fit is named, counted from 0 (once "OK" with every value of the
// points behind it shifted).
TEST(InconsistentSources, TextDataWithALineMissingOrDoubled) {
  for (const char* name : {"tran_ascii.raw", "ac_ascii.raw"}) {
    const std::string file = ReadFile(NgspiceFile(name));
    const int variables = std::stoi(file.substr(file.find("No. Variables:") + 14));
    for (const bool remove : {true, false}) {
      const std::string edited = EditDataLine(file, 5 * variables + 1, remove);
      std::string crlf;
      for (char c : edited) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      const long point = remove ? 5 : 6;
      for (const std::string& source : {edited, crlf, testing::Utf16Twin(edited, true)}) {
        const std::string what = std::string(name) + (remove ? " deleted" : " doubled");
        ExpectRefused(source, {"-ca", "in.raw", "out.raw"}, OutOfStep(point), what);
        ExpectRefused(source, {"-i", "in.raw"}, OutOfStep(point), what);
      }
    }
  }
}

// A text table made for -t, given to the other commands: its rows hold
// several values (once "4 simulation steps converted" of scrambled values).
// -t still reads it.
TEST(InconsistentSources, ATextTableIsNoRawFile) {
  const std::string table =
      ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/examples/tran.txt");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-ca", "in.raw", "out.raw"},
        std::vector<std::string>{"-e", "in.raw", "out.raw", "5"},
        std::vector<std::string>{"-pj", "in.raw", "out.raw"}}) {
    ExpectRefused(table, args, OutOfStep(0), args[0]);
  }
  TempDir dir;
  WriteFile(dir.File("in.raw"), table);
  EXPECT_EQ(RunTool(dir.path(), {"-t", "in.raw", "out.raw"}).exit_code, 0);
}

// Within a file of several plots the point is counted in its plot: -pj
// joins ngspice's three runs of a loop and refuses the third, whose point 2
// lacks a line.
TEST(InconsistentSources, TheOutOfStepPointIsCountedInItsPlot) {
  const std::string file = ReadFile(NgspiceFile("sweep_ascii.raw"));
  const std::size_t third = file.rfind("Title:");
  const std::string source =
      file.substr(0, third) + EditDataLine(file.substr(third), 2 * 3 + 2, true);
  ExpectRefused(source, {"-pj", "in.raw", "out.raw"}, OutOfStep(2), "-pj");
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  EXPECT_EQ(RunTool(dir.path(), {"-c", "in.raw", "out.raw"}).exit_code, 0);  // plot 1 alone
}

// A header that declares far more variables than it lists (once a 2 KB
// file whose equalized output took hundreds of megabytes), or one fewer.
TEST(InconsistentSources, DeclaredAndListedVariablesDiffer) {
  const std::string head = "Title: t\nPlotname: Transient Analysis\nFlags: real\n";
  const std::string section =
      "No. Points: 2\nVariables:\n 0 time time\n 1 a voltage\n 2 b voltage\n";
  const std::string points = "Values:\n0 0\n 1\n 2\n1 1\n 2\n 3\n";
  const struct {
    std::string declared;
    std::string message;
  } cases[] = {
      {"2000000", "\nERROR: The header declares 2000000 variables but lists 3:>>>in.raw<<<\n"},
      {"2", "\nERROR: The header declares 2 variables but lists 3:>>>in.raw<<<\n"},
  };
  for (const auto& c : cases) {
    const std::string source = head + "No. Variables: " + c.declared + "\n" + section + points;
    ExpectRefused(source, {"-e", "in.raw", "out.raw", "1000"}, c.message, c.declared);
    ExpectRefused(source, {"-c", "in.raw", "out.raw"}, c.message, c.declared);
  }
  TempDir dir;
  WriteFile(dir.File("in.raw"), head + "No. Variables: 3\n" + section + points);
  EXPECT_EQ(RunTool(dir.path(), {"-e", "in.raw", "out.raw", "1000"}).exit_code, 0);
}

}  // namespace
}  // namespace tracemill
