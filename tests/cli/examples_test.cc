// The example raw files are made from the text tables beside them, and the
// example picture from the AC example; each is made again here and must come
// out byte for byte as committed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

TEST(Examples, MadeAgainFromTheirTables) {
  struct Example {
    const char* table;
    const char* raw;
    std::vector<std::string> args;  // as examples/README.md gives them
  } examples[] = {
      {"tran.txt", "tran.raw", {"-tao", "tran.txt", "tran.raw"}},
      {"ac.txt", "ac.raw", {"-to", "ac.txt", "ac.raw"}},
      {"stepped.txt", "stepped.raw", {"-to", "stepped.txt", "stepped.raw", "3"}},
  };
  const std::string source = std::string(TRACEMILL_SOURCE_DIR) + "/examples/";
  for (const Example& e : examples) {
    TempDir dir;
    const std::string table = ReadFile(source + e.table);
    ASSERT_FALSE(table.empty()) << e.table;
    WriteFile(dir.File(e.table), table);
    auto r = RunTool(dir.path(), e.args);
    EXPECT_EQ(r.exit_code, 0) << e.raw << r.out;
    EXPECT_EQ(ReadFile(dir.File(e.raw)), ReadFile(source + e.raw)) << e.raw;
  }
}

TEST(Examples, PictureMadeAgainFromItsRawFile) {
  const std::string source = std::string(TRACEMILL_SOURCE_DIR) + "/examples/";
  TempDir dir;
  WriteFile(dir.File("ac.raw"), ReadFile(source + "ac.raw"));
  // As examples/README.md gives it.
  auto r = RunTool(dir.path(), {"-go", "ac.raw", "ac.svg", "V(out)"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(ReadFile(dir.File("ac.svg")), ReadFile(source + "ac.svg"));
}

}  // namespace
}  // namespace tracemill
