#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tracemill {
namespace {

// A variable not set, set empty and set: only the first is absent.
TEST(Environment, ValuesSetEmptyAndMissing) {
  constexpr const char* kName = "TRACEMILL_ENVIRONMENT_TEST";
  unsetenv(kName);
  std::string value = "kept";
  EXPECT_FALSE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "kept");
  setenv(kName, "", 1);
  EXPECT_TRUE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "");
  setenv(kName, "dir with blanks/\xc3\xa9", 1);
  EXPECT_TRUE(EnvironmentValue(kName, &value));
  EXPECT_EQ(value, "dir with blanks/\xc3\xa9");
  unsetenv(kName);
}

}  // namespace
}  // namespace tracemill
