#include "cli/output_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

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
  EXPECT_EQ(OutputFilesExist(out, 3, 0), 0);
  EXPECT_EQ(OutputFilesExist(out, 3, 1), 1);
  EXPECT_EQ(OutputFilesExist(out, 1, 1), 0);
  EXPECT_EQ(OutputFilesExist(out, 0, 1), 0);
  WriteFile(out, "x");
  EXPECT_EQ(OutputFilesExist(out, 3, 0), 1);
  EXPECT_EQ(FileExists(out), 1);
}

TEST(OutputCheckDeathTest, RefusesAnExistingOutput) {
  CheckOutput('c', 0, false);  // returns
  CheckOutput('c', 1, true);   // returns
  // Standard output goes to the death test's captured stream.
  auto refuse = [](char command) {
    dup2(2, 1);
    CheckOutput(command, 1, false);
  };
  EXPECT_EXIT(refuse('e'), ::testing::ExitedWithCode(2),
              "ERROR: Output file already exist\\.\n\n        Use the option 'o' to overwrite it "
              "automatically\\.\n\n        Example:  tracemill\\.exe -eo in\\.raw out\\.raw 2001 \\.\n");
  EXPECT_EXIT(refuse('x'), ::testing::ExitedWithCode(2), "Example:  tracemill\\.exe -xo\\. \\.\\.\\.  \\.");
  EXPECT_EXIT(refuse('t'), ::testing::ExitedWithCode(2), "Example:  tracemill\\.exe -moa in\\.raw out\\.raw  \\.");
}

}  // namespace
}  // namespace tracemill
