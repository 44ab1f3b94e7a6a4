#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/usage_page.h"
#include "test_support.h"
#include "text_to_raw/text_to_raw_command.h"

namespace tracemill {
namespace {

using testing::DoubleBytes;
using testing::Exists;
using testing::FloatBytes;
using testing::kBanner;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kAsciiTitle = "\n TEXT FILE TO RAW FILE\n\n Convert to ASCII format\n";
constexpr const char* kBinaryTitle = "\n TEXT FILE TO RAW FILE\n\n Convert to Binary format\n";
constexpr const char* kInvalid = "\nERROR 1: Not a vaild text file for raw data\n";

std::string Statistics(int sweeps, int variables, int steps) {
  return "\n  X-axis  sweeps: " + std::to_string(sweeps) + "\n\n  " + std::to_string(variables) +
         " variables and " + std::to_string(steps) + " simulation steps converted.\n\n OK\n";
}

// A real transient table under a header whose lines need rewriting.
const std::string kTable =
    "Title: * divider\n"
    "Date: Mon Jan  5 10:00:00 2026\n"
    "Plotname: Transient Analysis\n"
    "Flags: real forward\n"
    "No. Variables: 3\n"
    "No. Points:    2\n"
    "Offset: 1e-3\n"
    "Command: typed by hand\n"
    "\n"
    "Variables:\n"
    " 0 time time\n"
    " 1 V(in)   voltage\n"
    "\t2\tI(R1)\tdevice_current\textra\n"
    "Values:\n"
    "0 1 -2.5e-3\n"
    "1.5d-3, 2; 3\n"
    "9 9 9\n";  // beyond "No. Points:": ignored

TEST(TextToRaw, AsciiCopiesAreByteExact) {
  TempDir dir;
  WriteFile(dir.File("t.txt"), kTable);
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw", "3"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + Statistics(3, 3, 6));
  std::string points;
  for (int copy = 0; copy < 3; ++copy) {
    points += std::to_string(2 * copy) +
              "\t  0.000000000000000e+000\n\t  1.000000000000000e+000\n"
              "\t -2.500000000000000e-003\n" +
              std::to_string(2 * copy + 1) +
              "\t  1.500000000000000e-003\n\t  2.000000000000000e+000\n"
              "\t  3.000000000000000e+000\n";
  }
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: * divider\n"
            "Date: Mon Jan  5 10:00:00 2026\n"
            "Plotname: Transient Analysis\n"
            "Flags: real forward\n"
            "No. Variables: 3\n"
            "No. Points: 6\n"
            "Offset: 1e-3\n"
            "Command: typed by hand\n"
            "\n"
            "Variables:\n"
            "\t0\ttime\ttime\n"
            "\t1\tV(in)\tvoltage\n"
            "\t2\tI(R1)\tdevice_current\n"
            "Values:\n" +
                points);
  // No work files: the source is read directly.
  EXPECT_FALSE(Exists(dir.File("tmp$x$y%z&_1.tmp")));
}

TEST(TextToRaw, ZeroOffset) {
  TempDir dir;
  // The offset, 1e-3, moves into every x value; the header says 0.
  WriteFile(dir.File("t.txt"), kTable);
  auto r = RunTool(dir.path(), {"-tza", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + Statistics(1, 3, 2));
  std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_NE(out.find("No. Points: 2\nOffset:   0.0000000000000000e+000\nCommand:"),
            std::string::npos);
  EXPECT_EQ(out.substr(out.find("Values:\n")),
            "Values:\n"
            "0\t  1.000000000000000e-003\n\t  1.000000000000000e+000\n"
            "\t -2.500000000000000e-003\n"
            "1\t  2.500000000000000e-003\n\t  2.000000000000000e+000\n"
            "\t  3.000000000000000e+000\n");
}

// A table that cannot make the points its header declares is refused and
// leaves no output; an old one given with o stays as it was: one that ends
// before them, by any number of rows, and one whose rows hold binary bytes.
TEST(TextToRaw, TablesThatCannotMakeThePointsAreRefused) {
  std::string three_declared = kTable;
  three_declared.replace(three_declared.find("No. Points:    2"), 16, "No. Points: 3");
  std::string two_rows = three_declared;
  two_rows.erase(two_rows.find("9 9 9\n"));
  const std::string head = three_declared.substr(0, three_declared.find("Values:\n") + 8);
  const std::string binary_head =
      "Title: x\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
      "No. Points: 2\nVariables:\n 0 time time\n 1 V(out) voltage\nBinary:\n";
  const std::string binary_points =
      DoubleBytes(0) + FloatBytes(1.5f) + DoubleBytes(1e-3) + FloatBytes(2.5f);
  const std::string short_message = "\nERROR: The text file declares 3 points but its table "
                                    "holds %d rows:>>>t.txt<<<\n";
  const std::string binary_message =
      "\nERROR: The table holds binary data; -c converts binary raw files:>>>t.txt<<<\n";
  auto rows = [&](int n) {
    std::string m = short_message;
    m.replace(m.find("%d"), 2, std::to_string(n));
    return m;
  };
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {two_rows, rows(2)},                                        // one row short
      {head + "0 1 2\n", rows(1)},                                // two short
      {head, rows(0)},                                            // no row at all
      {head + "0 1 2\n\n", rows(2)},                              // an empty row is a row
      {binary_head + binary_points, binary_message},              // a binary raw file
      {head + "0 1 2\n1 2\x01 3\n2 3 4\n", binary_message},       // a control byte in a row
      {head + "0 1 2\n1 2 3\n" + std::string("2\0 3 4\n", 7), binary_message},  // a NUL
      {head + "0 1 2\nx\x7f\n", rows(2)},                          // DEL is text, then short
  };
  for (const auto& c : cases) {
    for (const char* command : {"-ta", "-to"}) {
      SCOPED_TRACE(c.message + command);
      TempDir dir;
      WriteFile(dir.File("t.txt"), c.content);
      WriteFile(dir.File("out.raw"), "old");
      auto r = RunTool(dir.path(), {command, "t.txt", std::string(command) == "-to" ? "out.raw"
                                                                                    : "new.raw"});
      EXPECT_EQ(r.exit_code, 1);
      const char* title = std::string(command) == "-ta" ? kAsciiTitle : kBinaryTitle;
      EXPECT_EQ(r.out, std::string(kBanner) + title + c.message);
      EXPECT_FALSE(Exists(dir.File("new.raw")));
      EXPECT_EQ(ReadFile(dir.File("out.raw")), "old");
    }
  }
  // Every row there, the last without its line end, and rows beyond the
  // declared ones, binary or not: the table is whole.
  for (const std::string& content :
       {head + "0 1 2\n1 2 3\n2 3 4",
        head + "0 1 2\n1 2 3\n2 3 4\n" + std::string("\x01\0\n", 3)}) {
    TempDir dir;
    WriteFile(dir.File("t.txt"), content);
    auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + Statistics(1, 3, 3));
  }
}

// Rows with fewer numbers than a point needs are written with 0.0 for the
// missing values, and the statistics count them before "OK".
TEST(TextToRaw, RowsWithMissingNumbersAreCounted) {
  TempDir dir;
  std::string table = kTable;
  table.replace(table.find("No. Points:    2"), 16, "No. Points: 3");
  table.replace(table.find("1.5d-3, 2; 3\n"), 13, "1.5d-3, 2\n");
  table.replace(table.find("9 9 9\n"), 6, "4 . 6\n");  // a lone point stops the row
  WriteFile(dir.File("t.txt"), table);
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw", "2"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle +
                       "\n  X-axis  sweeps: 2\n\n  3 variables and 6 simulation steps "
                       "converted.\n\n  WARNING: 2 rows held fewer numbers than a point "
                       "needs; the missing values are 0.0.\n\n OK\n");
  const std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_NE(out.find("1\t  1.500000000000000e-003\n\t  2.000000000000000e+000\n"
                     "\t  0.000000000000000e+000\n"
                     "2\t  4.000000000000000e+000\n\t  0.000000000000000e+000\n"
                     "\t  0.000000000000000e+000\n3\t"),
            std::string::npos)
      << out;
  // Complex rows need x and two numbers for every other value.
  WriteFile(dir.File("ac.txt"),
            "Flags: complex\nNo. Variables: 2\nNo. Points: 2\nVariables:\n 0 f f\n"
            " 1 v voltage\nValues:\n1 2,3\n2 4\n");
  r = RunTool(dir.path(), {"-ta", "ac.txt", "ac.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n  WARNING: 1 rows held fewer numbers"), std::string::npos) << r.out;
}

TEST(TextToRaw, BinaryRealKeepsSinglePrecision) {
  TempDir dir;
  // A marker followed by a tab still names the marker; the output's is alone.
  // A Flags line without real or complex is real data.
  WriteFile(dir.File("t.txt"),
            "Plotname: DC transfer characteristic\nFlags: forward\nNo. Variables: 2\n"
            "No. Points: 2\nVariables:\n 0 v-sweep voltage\n 1 V(out) voltage\n"
            "Values:\tignored\n-1 0.1\n1 0.2\n");
  auto r = RunTool(dir.path(), {"-t", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kBinaryTitle + Statistics(1, 2, 2));
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Plotname: DC transfer characteristic\nFlags: forward\nNo. Variables: 2\n"
            "No. Points: 2\nVariables:\n\t0\tv-sweep\tvoltage\n\t1\tV(out)\tvoltage\n"
            "Binary:\n" +
                DoubleBytes(-1) + FloatBytes(0.1f) + DoubleBytes(1) + FloatBytes(0.2f));

  // With "double" every value is a double.
  WriteFile(dir.File("t.txt"),
            "Flags: real double\nNo. Variables: 2\nNo. Points: 1\nVariables:\n 0 t time\n"
            " 1 v voltage\nValues:\n3 0.1\n");
  r = RunTool(dir.path(), {"-to", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_EQ(out.substr(out.find("Binary:\n") + 8), DoubleBytes(3) + DoubleBytes(0.1));
}

TEST(TextToRaw, ComplexTableUnderBinaryMarker) {
  TempDir dir;
  // The rows after "Binary:" are text all the same.
  WriteFile(dir.File("ac.txt"),
            "Plotname: AC Analysis\nFlags: complex forward log\nNo. Variables: 3\n"
            "No. Points: 1\nVariables:\n 0 frequency frequency\n 1 V(out) voltage\n"
            " 2 I(R1) device_current\nBinary:\n"
            "1.00000e-001 9.90602e-001, -6.18974e-002 9.39800e-008, 6.18974e-007\n");
  auto r = RunTool(dir.path(), {"-t", "ac.txt", "b.raw"});
  EXPECT_EQ(r.exit_code, 0);
  std::string b = ReadFile(dir.File("b.raw"));
  EXPECT_EQ(b.substr(b.find("Binary:\n") + 8),
            DoubleBytes(0.1) + DoubleBytes(0) + DoubleBytes(0.990602) + DoubleBytes(-0.0618974) +
                DoubleBytes(9.398e-8) + DoubleBytes(6.18974e-7));
  r = RunTool(dir.path(), {"-ta", "ac.txt", "a.raw"});
  EXPECT_EQ(r.exit_code, 0);
  std::string a = ReadFile(dir.File("a.raw"));
  EXPECT_EQ(a.substr(a.find("Values:\n")),
            "Values:\n"
            "0\t  1.000000000000000e-001,  0.000000000000000e+000\n"
            "\t  9.906020000000000e-001, -6.189740000000000e-002\n"
            "\t  9.398000000000000e-008,  6.189740000000000e-007\n");
}

// Each refusal throws its message, exit code 1; a source that is read
// leaves the message as the last text of the output.
TEST(TextToRaw, InvalidSourcesAreRefused) {
  TempDir dir;
  const std::string source = dir.File("t.txt"), output = dir.File("out.raw");
  const struct {
    std::string content;  // empty: no source file at all
    std::string output;
    std::string message;
    std::string written;  // the output's text; none when it is not created
  } cases[] = {
      // No marker: the lines read, then the message.
      {"Title: x\nNo. Variables: 1\nVariables:\n 0 t time\n", output, kInvalid,
       std::string("Title: x\nNo. Variables: 1\nVariables:\n\t0\tt\ttime\n") + kInvalid},
      // No variables declared: refused, as the raw file core refuses it.
      {"Title: x\nNo. Points: 1\nVariables:\nValues:\n1\n", output,
       "\nERROR: The text file declares no variables:>>>" + source + "<<<\n",
       "Title: x\nNo. Points: 1\nVariables:\nValues:\n\nERROR: The text file declares no "
       "variables:>>>" + source + "<<<\n"},
      // Files that cannot be opened.
      {"", output, "\nERROR: Couldn't open file:>>>" + source + "<<<\n", ""},
      {kTable, dir.File("no/such.raw"),
       "\nERROR: Couldn't open file:>>>" + dir.File("no/such.raw") + "<<<\n", ""},
  };
  for (const auto& c : cases) {
    std::remove(source.c_str());
    std::remove(output.c_str());
    if (!c.content.empty()) WriteFile(source, c.content);
    RawFileInfo info;
    info.noSweeps = 1;
    TextToRawOptions options;
    options.destination = c.output;
    options.form = DataForm::kAscii;
    const RunError error =
        testing::ErrorOf([&] { TextToRaw(testing::OutsideRun(), source, options, info); });
    EXPECT_EQ(error.exitCode, 1) << c.message;
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(Exists(output), !c.written.empty()) << c.message;
    EXPECT_EQ(ReadFile(output), c.written);  // empty when there is none
  }
}

// Through the program: the title, then the refusal.
TEST(TextToRaw, RefusalFollowsTheTitle) {
  TempDir dir;
  WriteFile(dir.File("t.txt"), "Title: x\nNo. Variables: 1\nVariables:\n 0 t time\n");
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + kInvalid);
  r = RunTool(dir.path(), {"-t", "missing.txt", "new.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + kBinaryTitle +
                       "\nERROR: Couldn't open file:>>>missing.txt<<<\n");
  EXPECT_FALSE(Exists(dir.File("new.raw")));
}

// A destination that is the source itself: a refused table leaves the
// source as it was (the refusal is not written over it, by any name of
// it); a valid one is read whole before its output takes the name.
TEST(TextToRaw, TheSourceAsDestination) {
  const std::string invalid = "Title: x\nNo. Variables: 1\nVariables:\n 0 t time\n";
  for (const bool by_link : {false, true}) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), invalid);
    std::string destination = "a.txt";
    if (by_link) {
      std::filesystem::create_hard_link(dir.File("a.txt"), dir.File("same.txt"));
      destination = "same.txt";
    }
    auto r = RunTool(dir.path(), {"-tao", "a.txt", destination});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + kInvalid);
    EXPECT_EQ(ReadFile(dir.File("a.txt")), invalid);
    EXPECT_EQ(ReadFile(dir.File(destination)), invalid);
  }
  TempDir dir;
  WriteFile(dir.File("a.txt"), kTable);
  WriteFile(dir.File("copy.txt"), kTable);
  auto r = RunTool(dir.path(), {"-tao", "a.txt", "a.txt", "2"});
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(RunTool(dir.path(), {"-ta", "copy.txt", "b.raw", "2"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("a.txt")), ReadFile(dir.File("b.raw")));
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The marker may stand on line 2,000,000 of the source, not on 2,000,001.
TEST(TextToRaw, MarkerLineLimit) {
  TempDir dir;
  const std::string head = "No. Variables: 1\nNo. Points: 1\n";
  const std::string tail = "Variables:\n 0 t time\nValues:\n7\n";
  std::string filler(2 * (2000000 - 5), '\0');  // lines 3 to 1,999,997
  for (std::size_t i = 0; i < filler.size(); i += 2) std::memcpy(&filler[i], "*\n", 2);
  WriteFile(dir.File("ok.txt"), head + filler + tail);
  auto r = RunTool(dir.path(), {"-ta", "ok.txt", "ok.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(EndsWith(ReadFile(dir.File("ok.raw")),
                       "*\nVariables:\n\t0\tt\ttime\nValues:\n0\t  7.000000000000000e+000\n"));

  WriteFile(dir.File("long.txt"), head + "*\n" + filler + tail);
  r = RunTool(dir.path(), {"-ta", "long.txt", "long.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle + kInvalid);
  EXPECT_TRUE(EndsWith(ReadFile(dir.File("long.raw")),
                       std::string("*\nVariables:\n\t0\tt\ttime\nValues:\n") + kInvalid));
}

TEST(TextToRaw, ArgumentsAndOverwrite) {
  TempDir dir;
  WriteFile(dir.File("t.txt"), kTable);
  // A count below 1 is refused before any output; a count that is no whole
  // number before the title, with the usage page.
  for (const char* count : {"0", "-2"}) {
    auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw", count});
    EXPECT_EQ(r.exit_code, 4) << count;
    EXPECT_EQ(r.out.rfind(std::string(kBanner) + kAsciiTitle + "\nERROR", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nUsage: \n"), std::string::npos);
    EXPECT_FALSE(Exists(dir.File("out.raw")));
  }
  for (const std::string count : {"many", "2x", "", "1.5"}) {
    auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw", count, "ignored"});
    EXPECT_EQ(r.exit_code, 4) << count;
    EXPECT_EQ(r.out, std::string(kBanner) + "\nERROR: Not a number:>>>" + count + "<<<\n" +
                         UsagePageText());
    EXPECT_FALSE(Exists(dir.File("out.raw")));
  }
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "x.raw", "1", "ignored"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(Statistics(1, 3, 2)), std::string::npos);
  r = RunTool(dir.path(), {"-ta", "t.txt", "y.raw", "+2"});
  EXPECT_NE(r.out.find(Statistics(2, 3, 4)), std::string::npos);

  // An existing output is kept unless o is given.
  WriteFile(dir.File("out.raw"), "keep");
  r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string(kBanner) + kAsciiTitle +
                       "\n ERROR: Output file already exist.\n"
                       "\n        Use the option 'o' to overwrite it automatically.\n"
                       "\n        Example:  tracemill.exe -moa in.raw out.raw  .\n");
  EXPECT_EQ(ReadFile(dir.File("out.raw")), "keep");
  r = RunTool(dir.path(), {"-tao", "t.txt", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("out.raw")), ReadFile(dir.File("x.raw")));

  // Usage errors: too few arguments, another command's letter first.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-t", "t.txt"}, {"/t", "t.txt", "z.raw"}}) {
    r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.out.rfind(std::string(kBanner) + "\nUsage: \n", 0), 0u);
  }
}

}  // namespace
}  // namespace tracemill
