#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

struct PathCase {
  const char* path;
  const char* directory;  // DirectoryPart
  bool absolute;
};

// What separates the parts of a name: '/' everywhere; on Windows '\' and a
// drive's ':' as well, and a drive or a share in front of an absolute path.
TEST(Paths, PartsAndAbsoluteNames) {
  std::vector<PathCase> cases = {
      {"out.raw", "", false},
      {"sub/out.raw", "sub/", false},
      {"a/b/", "a/b/", false},
      {"", "", false},
#ifdef _WIN32
      {"sub\\out.raw", "sub\\", false},
      {"a\\b/c.raw", "a\\b/", false},
      {"C:out.raw", "C:", false},
      {"C:\\data\\out.raw", "C:\\data\\", true},
      {"d:/out.raw", "d:/", true},
      {"\\\\server\\share\\out.raw", "\\\\server\\share\\", true},
      {"\\out.raw", "\\", false},  // the root of the current drive
      {"/out.raw", "/", false},
#else
      {"sub\\out.raw", "", false},  // a backslash is a letter of the name
      {"C:out.raw", "", false},
      {"/data/out.raw", "/data/", true},
      {"/out.raw", "/", true},
#endif
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(LastPart(c.path), std::string(c.path).substr(std::string(c.directory).size()))
        << c.path;
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
  }
}

// A file lies in a directory however either is spelt.
TEST(Paths, LiesInWhateverTheSpelling) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  EXPECT_TRUE(LiesIn(dir.File("sub/x.raw"), dir.File("sub")));
  EXPECT_TRUE(LiesIn(dir.File("sub/../sub/x.raw"), dir.File("sub/")));
  EXPECT_TRUE(LiesIn(dir.File("x.raw"), dir.File("sub/..")));
  EXPECT_FALSE(LiesIn(dir.File("sub/x.raw"), dir.path()));
  EXPECT_FALSE(LiesIn(dir.File("x.raw"), dir.File("sub")));
#ifdef _WIN32
  std::string back = dir.File("SUB\\x.raw");
  EXPECT_TRUE(LiesIn(back, dir.File("sub")));  // names differ in case only
#endif
}

}  // namespace
}  // namespace tracemill
