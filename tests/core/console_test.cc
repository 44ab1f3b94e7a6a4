#include "core/console.h"

#include <gtest/gtest.h>

#include <string>

#include "core/byte_io.h"
#include "test_support.h"

namespace tracemill {
namespace {

struct Ended {
  int code;
};

[[noreturn]] void ThrowEnded(int code) { throw Ended{code}; }

// With a handler installed EndRun flushes the open writers, then hands the
// code to the handler instead of ending the process.
TEST(EndRunHandler, GetsTheCodeAfterTheFlush) {
  testing::TempDir dir;
  const std::string name = dir.File("out.txt");
  ByteWriter out;
  ASSERT_TRUE(out.Open(name, "wb"));
  out.Write("written before the end");
  SetEndRunHandler(ThrowEnded);
  int code = -1;
  try {
    EndRun(kExitBadRange);
  } catch (const Ended& ended) {
    code = ended.code;
  }
  SetEndRunHandler(nullptr);
  EXPECT_EQ(code, kExitBadRange);
  EXPECT_EQ(testing::ReadFile(name), "written before the end");
}

}  // namespace
}  // namespace tracemill
