/*
 * Checks how numbered output names are built, when existing files count as a clash, and how a
 * clash is refused unless overwriting is allowed.
 */
#include "workspace/output_check.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The number goes before the last dot of the whole path, even one in a directory name, and at the
// end when there is no dot.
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
  EXPECT_FALSE(OutputFilesExist(testing::OutsideRun(), out, 3, false));
  WriteFile(dir.File("out2.raw"), "x");
  EXPECT_FALSE(OutputFilesExist(testing::OutsideRun(), out, 3, false));
  // With numbering on, out2.raw clashes for a count of 3 but not for 1 or 0; with it off, only
  // out.raw itself matters.
  EXPECT_TRUE(OutputFilesExist(testing::OutsideRun(), out, 3, true));
  EXPECT_FALSE(OutputFilesExist(testing::OutsideRun(), out, 1, true));
  EXPECT_FALSE(OutputFilesExist(testing::OutsideRun(), out, 0, true));
  WriteFile(out, "x");
  EXPECT_TRUE(OutputFilesExist(testing::OutsideRun(), out, 3, false));
  EXPECT_TRUE(FileExists(out));
}

// The refusal's own lines; the command's example line is the dispatcher's
// (tests/cli/dispatcher_test.cc).
TEST(OutputCheck, RefusesAnExistingOutput) {
  // No clash, or a clash with overwriting allowed, passes.
  EXPECT_EQ(testing::ErrorOf([] { CheckOutput(false, false); }).exitCode, -1);
  EXPECT_EQ(testing::ErrorOf([] { CheckOutput(true, true); }).exitCode, -1);
  const RunError refusal = testing::ErrorOf([] { CheckOutput(true, false); });
  EXPECT_EQ(refusal.exitCode, 2);
  EXPECT_EQ(refusal.message,
            "\n ERROR: Output file already exist.\n"
            "\n        Use the option 'o' to overwrite it automatically.\n");
}

}  // namespace
}  // namespace tracemill
