/*
 * Pins the names given to numbered outputs, the search for outputs that already exist, and the
 * refusal to overwrite them. The search runs against real files in a temporary directory, while
 * CheckOutput is handed its findings directly and needs none.
 */
#include "cli/output_check.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The number goes before the last dot of the whole string, or at the end if there is none.
TEST(OutputCheck, NumberedNames) {
  EXPECT_EQ(NumberedName("out.raw", 1), "out1.raw");
  EXPECT_EQ(NumberedName("out.raw", 12), "out12.raw");
  EXPECT_EQ(NumberedName("out", 2), "out2");
  EXPECT_EQ(NumberedName("dir.v2/out", 1), "dir1.v2/out");
  EXPECT_EQ(NumberedName("a.b.c", 3), "a.b3.c");
}

TEST(OutputCheck, ExistingOutputs) {
  TempDir dir;
  std::string out = dir.File("out.raw");
  EXPECT_EQ(OutputFilesExist(out, 3, 0), 0);
  WriteFile(dir.File("out2.raw"), "x");
  // With 0 as last argument only the plain name is looked for, so out2.raw goes unnoticed; with 1
  // the numbered names up to the count are.
  EXPECT_EQ(OutputFilesExist(out, 3, 0), 0);
  EXPECT_EQ(OutputFilesExist(out, 3, 1), 1);
  EXPECT_EQ(OutputFilesExist(out, 1, 1), 0);
  EXPECT_EQ(OutputFilesExist(out, 0, 1), 0);
  WriteFile(out, "x");
  EXPECT_EQ(OutputFilesExist(out, 3, 0), 1);
  EXPECT_EQ(FileExists(out), 1);
}

TEST(OutputCheck, RefusesAnExistingOutput) {
  EXPECT_NO_THROW(CheckOutput('c', 0, false));
  EXPECT_NO_THROW(CheckOutput('c', 1, true));
  const std::string lines =
      "\n ERROR: Output file already exist.\n"
      "\n        Use the option 'o' to overwrite it automatically.\n";
  const struct {
    char command;
    std::string example;
  } cases[] = {
      {'e', "\n        Example:  tracemill.exe -eo in.raw out.raw 2001 .\n"},
      {'x', "\n        Example:  tracemill.exe -xo. ...  .\n"},
      {'t', "\n        Example:  tracemill.exe -moa in.raw out.raw  .\n"},
  };
  for (const auto& c : cases) {
    try {
      CheckOutput(c.command, 1, false);
      // Does not end the loop, so the remaining commands are still tried.
      ADD_FAILURE() << "not refused: " << c.command;
    } catch (const RunError& error) {
      EXPECT_EQ(error.exitCode, 2);
      EXPECT_EQ(error.message, lines + c.example);
    }
  }
}

}  // namespace
}  // namespace tracemill
