/*
 * Raises errors through Fail, FailOpen and FailWrite, catches each with ErrorOf, and compares the
 * exit code and the whole message, line feeds included, with a table.
 */
#include "io/run_error.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ErrorOf;

TEST(RunError, FailCarriesCodeAndMessage) {
  // The errors are raised while this table is built, so each failing call has already run before
  // the loop makes its first comparison.
  const struct {
    RunError error;
    int code;
    std::string message;
  } cases[] = {
      {ErrorOf([] { Fail(kExitBadRange, "\n ERROR: x-axis end must be > 0\n"); }), 3,
       "\n ERROR: x-axis end must be > 0\n"},
      {ErrorOf([] { FailOpen("dir/in.raw"); }), 1, "\nERROR: Couldn't open file:>>>dir/in.raw<<<\n"},
      {ErrorOf([] { FailWrite("/dev/full"); }), 1, "\nERROR: Couldn't write file:>>>/dev/full<<<\n"},
      // A name is printed as it stands, '%' included.
      {ErrorOf([] { FailOpen("100%.raw"); }), 1, "\nERROR: Couldn't open file:>>>100%.raw<<<\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.exitCode, c.code) << c.message;
    EXPECT_EQ(c.error.message, c.message);
  }
}

}  // namespace
}  // namespace tracemill
