// The entry point as a process: an allocation that fails ends the run with
// its own message and exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

TEST(Main, OutOfMemoryEndsWithItsMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers map more than the limit";
#endif
  TRACEMILL_SKIP_ON_WINDOWS("no limit on the memory a process maps");
  testing::TempDir dir;
  // A million variables: a point takes 16 MB, more than the process may map
  // beyond what a run of a small file takes (about 12 MB).
  std::string big =
      "Title: x\nPlotname: Transient Analysis\nFlags: real\n"
      "No. Variables: 1000000\nNo. Points: 1\nVariables:\n 0 time time\n";
  for (int k = 1; k < 1000000; ++k) big += " 1 v v\n";
  testing::WriteFile(dir.File("in.raw"), big + "Values:\n0 1\n");
  testing::WriteFile(dir.File("small.raw"),
                     "Title: x\nPlotname: Transient Analysis\nFlags: real\n"
                     "No. Variables: 1\nNo. Points: 1\nVariables:\n 0 time time\nValues:\n0 1\n");
  constexpr std::size_t kLimit = 24 << 20;
  const testing::RunResult small = testing::RunTool(dir.path(), {"-i", "small.raw"}, kLimit);
  ASSERT_EQ(small.exit_code, 0) << "the limit is too low for any run here";
  const testing::RunResult r = testing::RunTool(dir.path(), {"-i", "in.raw"}, kLimit);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(testing::kBanner) +
                       "\n RAW FILE INFO\n\n\nERROR: Not enough memory for this file.\n");
}

}  // namespace
}  // namespace tracemill
