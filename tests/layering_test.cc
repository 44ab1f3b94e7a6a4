// The layers of src/, as the build links them: every include of a program
// file names a file of its own directory or of a layer below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

// The directories each directory may include from, itself included.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"core", {"core"}},
    {"commands", {"commands", "core"}},
    {"interp", {"interp", "core"}},
    {"export", {"export", "core"}},
    {"look", {"look", "core"}},
    {"cli", {"cli", "commands", "interp", "export", "look", "core"}},
};

TEST(Layering, IncludesStayInTheirLayers) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(TRACEMILL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string layer = fs::relative(entry.path(), src).begin()->string();
    ASSERT_TRUE(kMayUse.count(layer)) << "a directory of src/ outside the layers: " << layer;
    ++files;
    std::istringstream text(testing::ReadFile(entry.path().string()));
    for (std::string line; std::getline(text, line);) {
      if (!line.starts_with("#include \"")) continue;
      const std::string included = line.substr(10, line.find('/', 10) - 10);
      EXPECT_TRUE(kMayUse.at(layer).count(included))
          << entry.path().filename().string() << " (" << layer << ") includes " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tracemill
