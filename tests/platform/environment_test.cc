#include "platform/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

// A variable not set, set empty and set: only the first is absent.
TEST(Environment, ValuesSetEmptyAndMissing) {
  constexpr const char* kName = "TRACEMILL_ENVIRONMENT_TEST";
  testing::SetEnvironment(kName, nullptr);
  std::string value = "kept";
  EXPECT_FALSE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "kept");
  testing::SetEnvironment(kName, "");
  EXPECT_TRUE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "");
  testing::SetEnvironment(kName, "dir with blanks/\xc3\xa9");
  EXPECT_TRUE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "dir with blanks/\xc3\xa9");
  testing::SetEnvironment(kName, nullptr);
}

}  // namespace
}  // namespace tracemill
