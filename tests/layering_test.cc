// The layers of src/, as the build links them: every include of a program
// file names a file of its own directory or of a layer below it. The layers
// and what each links are read from the tracemill_layer lines of
// CMakeLists.txt, so that the build and this check cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

using Layers = std::map<std::string, std::set<std::string>>;

// Each layer of CMakeLists.txt with the layers it links directly.
Layers LinkedLayers() {
  const std::string cmake = testing::ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/CMakeLists.txt");
  const std::regex line(R"(\ntracemill_layer\(([a-z_]+)([a-z_ ]*)\))");
  Layers layers;
  for (std::sregex_iterator it(cmake.begin(), cmake.end(), line), end; it != end; ++it) {
    std::istringstream deps((*it)[2].str());
    auto& below = layers[(*it)[1].str()];
    for (std::string dep; deps >> dep;) below.insert(dep);
  }
  return layers;
}

// What `layer` may include from: itself and every layer it links, directly
// or through others.
std::set<std::string> MayUse(const Layers& layers, const std::string& layer) {
  std::set<std::string> seen{layer};
  std::vector<std::string> open{layer};
  while (!open.empty()) {
    const std::string next = open.back();
    open.pop_back();
    for (const std::string& dep : layers.at(next)) {
      if (layers.count(dep) && seen.insert(dep).second) open.push_back(dep);
    }
  }
  return seen;
}

TEST(Layering, EveryLayerLinksOnlyLayersDefinedBeforeIt) {
  const std::string cmake = testing::ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/CMakeLists.txt");
  const Layers layers = LinkedLayers();
  ASSERT_GT(layers.size(), 5u);
  for (const auto& [layer, below] : layers) {
    for (const std::string& dep : below) {
      ASSERT_TRUE(layers.count(dep)) << layer << " links " << dep << ", which is no layer";
      EXPECT_LT(cmake.find("\ntracemill_layer(" + dep), cmake.find("\ntracemill_layer(" + layer))
          << layer << " links " << dep << ", defined after it";
    }
  }
}

TEST(Layering, IncludesStayInTheirLayers) {
  namespace fs = std::filesystem;
  const Layers layers = LinkedLayers();
  const fs::path src = fs::path(TRACEMILL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string layer = fs::relative(entry.path(), src).begin()->string();
    ASSERT_TRUE(layers.count(layer)) << "a directory of src/ outside the layers: " << layer;
    const std::set<std::string> may_use = MayUse(layers, layer);
    ++files;
    std::istringstream text(testing::ReadFile(entry.path().string()));
    for (std::string line; std::getline(text, line);) {
      if (!line.starts_with("#include \"")) continue;
      const std::string included = line.substr(10, line.find('/', 10) - 10);
      EXPECT_TRUE(may_use.count(included))
          << entry.path().filename().string() << " (" << layer << ") includes " << line;
    }
  }
  EXPECT_GT(files, 0);
}

// The public headers of include/tracemill/ stand alone: they include the
// standard library and each other only, never a file of src/; and of src/
// only the library layer (and what links it) includes them.
TEST(Layering, PublicHeadersStandAlone) {
  namespace fs = std::filesystem;
  const fs::path root(TRACEMILL_SOURCE_DIR);
  const std::regex include(R"(^#include\s*[<"]([^>"]+)[>"])");
  int headers = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "include")) {
    if (!entry.is_regular_file()) continue;
    ++headers;
    std::istringstream text(testing::ReadFile(entry.path().string()));
    for (std::string line; std::getline(text, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string name = m[1].str();
      EXPECT_TRUE(name.find('/') == std::string::npos || name.starts_with("tracemill/"))
          << entry.path().string() << " includes " << name;
      EXPECT_FALSE(line.find('"') != std::string::npos && !name.starts_with("tracemill/"))
          << entry.path().string() << " includes " << name;
    }
  }
  EXPECT_GT(headers, 0);
  const Layers layers = LinkedLayers();
  const fs::path src = root / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string layer = fs::relative(entry.path(), src).begin()->string();
    if (MayUse(layers, layer).count("library")) continue;
    EXPECT_EQ(testing::ReadFile(entry.path().string()).find("#include <tracemill/"),
              std::string::npos)
        << entry.path().string() << " (" << layer << ") includes a public header";
  }
}

// The operating system is reached through platform/ alone: no other file of
// src/ includes a system header or calls the C library's file and
// environment functions.
TEST(Layering, OnlyThePlatformCallsTheSystem) {
  namespace fs = std::filesystem;
  const std::regex system_header(
      R"(#include\s*<(unistd\.h|fcntl\.h|sys/[^>]*|signal\.h|csignal|termios\.h|filesystem|windows\.h|io\.h)>)");
  const std::regex system_call(R"((^|[^\w.>:])(std::)?(fopen|freopen|rename|remove|getenv|isatty)\s*\()");
  const fs::path src = fs::path(TRACEMILL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    if (*fs::relative(entry.path(), src).begin() == "platform") continue;
    ++files;
    std::istringstream text(testing::ReadFile(entry.path().string()));
    int number = 0;
    for (std::string line; std::getline(text, line);) {
      ++number;
      if (line.find("//") != std::string::npos) line.erase(line.find("//"));
      EXPECT_FALSE(std::regex_search(line, system_header) || std::regex_search(line, system_call))
          << entry.path().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tracemill
