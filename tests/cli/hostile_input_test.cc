// Inputs that once broke a command, kept as tests (tests/fixtures/fuzz/):
// each must end with its message and exit code, quickly, and without
// writing output that claims to be complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/tests/fixtures/fuzz/" + name);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "No. Variables: 2000000000": refused by every command that reads a raw
// file, before a point of that size is allocated.
TEST(HostileInput, HugeVariableCountIsRefused) {
  const std::string message =
      "\nERROR: The raw file declares too many variables (2000000000):>>>in.raw<<<\n";
  const std::vector<std::vector<std::string>> commands = {
      {"-i", "in.raw"},
      {"-c", "in.raw", "out.raw"},
      {"-e", "in.raw", "out.raw", "5"},
      {"-x", "in.raw", "out.txt", "", "", "", "0", "1"},
      {"-m", "in.raw", "in.raw", "out.raw", "_1", "_2"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    TempDir dir;
    WriteFile(dir.File("in.raw"), Fixture("huge_variable_count.raw"));
    auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(EndsWith(r.out, message)) << r.out;
    EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
    EXPECT_FALSE(testing::Exists(dir.File("out.txt")));
  }
}

// A text table under "No. Points: 2147483647" that holds two rows: refused
// once its rows end (it would have padded two billion zero points), and no
// output stays; as every table that lacks rows (text_to_raw_command_test.cc).
TEST(HostileInput, RowCountBeyondTheTableIsRefused) {
  TempDir dir;
  WriteFile(dir.File("t.txt"), Fixture("huge_row_count.txt"));
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw"});
  const std::string message =
      "\nERROR: The text file declares 2147483647 points but its table holds 2 "
      "rows:>>>t.txt<<<\n";
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(EndsWith(r.out, message)) << r.out;
  EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
}

// Copies times points beyond 32-bit counts: refused the same way.
TEST(HostileInput, TextToRawPointTotalBeyond32Bits) {
  TempDir dir;
  std::string table = Fixture("huge_row_count.txt");
  table.replace(table.find("2147483647"), 10, "2");
  WriteFile(dir.File("t.txt"), table);
  auto r = RunTool(dir.path(), {"-ta", "t.txt", "out.raw", "1073741824"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(EndsWith(r.out, "\nERROR: sweepNo * points must be < 2147483648\n")) << r.out;
  EXPECT_TRUE(EndsWith(ReadFile(dir.File("out.raw")),
                       "Values:\n\nERROR: sweepNo * points must be < 2147483648\n"));
}

// Equalize rebuilt a variable line and then compared the old line's first
// word: a read of freed memory, seen when that word has as many characters
// as "Variables:" (found by the fuzzer; the sanitizer build catches it).
TEST(HostileInput, EqualizeVariableLineWithTenCharacterIndex) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), Fixture("equalize_ten_character_index.raw"));
  auto r = RunTool(dir.path(), {"-ea", "in.raw", "out.raw", "3"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_NE(out.find("Variables:\n\t0\ttime\ttime\n\t0000000001\tV(out)\tvoltage\nValues:\n"),
            std::string::npos)
      << out;
}

// A plot that declares 2147483647 points and holds one or two, as text and
// as binary doubles: split and joined at once, into what -c writes of it (the
// join once copied two billion points past the end of the file). The file
// as found holds its text as table rows, two values a line, which each
// command refuses.
TEST(HostileInput, PlotPointsBeyondTheFile) {
  const std::string rows = Fixture("plot_points_beyond_the_file.raw");
  const std::string header = rows.substr(0, rows.find("Values:"));
  for (const char* command : {"-c", "-p", "-pj"}) {
    TempDir dir;
    WriteFile(dir.File("in.raw"), rows);
    const auto r = RunTool(dir.path(), {command, "in.raw", "out.raw"});
    EXPECT_EQ(r.exit_code, 1) << command;
    EXPECT_TRUE(EndsWith(r.out, "\nERROR: The text data are out of step at point 0:>>>in.raw<<<\n"))
        << r.out;
    EXPECT_FALSE(testing::Exists(dir.File("out.raw"))) << command;
    EXPECT_FALSE(testing::Exists(dir.File("out1.raw"))) << command;
  }
  const std::string text = header + "Values:\n0 1\n 1\n1 2\n 2\n";
  std::string binary = header + "Binary:\n";
  for (double v : {1.0, 1.0, 2.0, 2.0}) binary += testing::DoubleBytes(v);
  binary += std::string("\x01\x02\x03", 3);  // and a part of a third point
  for (const std::string& source : {text, binary}) {
    TempDir dir;
    WriteFile(dir.File("in.raw"), source);
    const auto convert = RunTool(dir.path(), {"-c", "in.raw", "converted.raw"});
    ASSERT_EQ(convert.exit_code, 0);
    const std::string converted = ReadFile(dir.File("converted.raw"));
    // "  2 variables and <n> simulation steps converted."
    const std::size_t steps = convert.out.find(" variables and ") + 15;
    const std::string kept = convert.out.substr(steps, convert.out.find(' ', steps) - steps);
    const auto split = RunTool(dir.path(), {"-p", "in.raw", "out.raw"});
    EXPECT_EQ(split.exit_code, 0);
    EXPECT_EQ(ReadFile(dir.File("out1.raw")), converted);
    const auto joined = RunTool(dir.path(), {"-pj", "in.raw", "joined.raw"});
    EXPECT_EQ(joined.exit_code, 0);
    EXPECT_TRUE(EndsWith(joined.out, "\n  1 of 1 plots joined, " + kept +
                                         " points.\n\n WARNING: the data section holds " + kept +
                                         " points; the header declares 2147483647\n\n OK\n"))
        << joined.out;
    EXPECT_EQ(ReadFile(dir.File("joined.raw")), converted);
  }
}

}  // namespace
}  // namespace tracemill
