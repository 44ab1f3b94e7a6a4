#include "core/run_error.h"

#include <gtest/gtest.h>

#include <string>

namespace tracemill {
namespace {

// What a failing call threw, as code and message; code -1 when it returned.
template <typename Body>
RunError Caught(Body body) {
  try {
    body();
  } catch (const RunError& error) {
    return error;
  }
  return {-1, ""};
}

TEST(RunError, FailCarriesCodeAndMessage) {
  const struct {
    RunError error;
    int code;
    std::string message;
  } cases[] = {
      {Caught([] { Fail(kExitBadRange, "\n ERROR: x-axis end must be > 0\n"); }), 3,
       "\n ERROR: x-axis end must be > 0\n"},
      {Caught([] { FailOpen("dir/in.raw"); }), 1, "\nERROR: Couldn't open file:>>>dir/in.raw<<<\n"},
      {Caught([] { FailWrite("/dev/full"); }), 1, "\nERROR: Couldn't write file:>>>/dev/full<<<\n"},
      // A name is printed as it stands, '%' included.
      {Caught([] { FailOpen("100%.raw"); }), 1, "\nERROR: Couldn't open file:>>>100%.raw<<<\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.exitCode, c.code) << c.message;
    EXPECT_EQ(c.error.message, c.message);
  }
}

}  // namespace
}  // namespace tracemill
