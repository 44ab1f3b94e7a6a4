#include "workspace/work_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::ErrorOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

void WriteWorkFile(WorkSpace& space, const std::string& name, const std::string& text) {
  ByteWriter out;
  CreateWorkFile(space, out, name);
  out.Write(text);
  out.Close();
}

std::string ReadWorkFile(const WorkSpace& space, const std::string& name) {
  ByteReader in;
  OpenWorkFile(space, in, name);
  std::string text;
  for (int c; (c = in.Get()) >= 0;) text += static_cast<char>(c);
  return text;
}

// Whatever stands under a work file's name is removed, never written
// through: a link's target and another hard link keep their bytes. A
// directory under the name fails the run.
TEST(WorkFiles, CreatedAnewWhateverStoodThere) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir, elsewhere;
  const std::string victim = elsewhere.File("victim");
  WriteFile(victim, "the user's file");
  const std::string work = dir.File("tmp$x$y%z&_1.tmp");
  for (const bool as_link : {true, false}) {
    if (as_link) {
      std::filesystem::create_symlink(victim, work);
    } else {
      std::filesystem::create_hard_link(victim, work);
    }
    WriteWorkFile(testing::OutsideRun(), work, "work");
    EXPECT_FALSE(std::filesystem::is_symlink(work));
    EXPECT_EQ(ReadFile(work), "work");
    EXPECT_EQ(ReadFile(victim), "the user's file");
    std::filesystem::remove(work);
  }
  std::filesystem::create_directory(work);
  const RunError error = ErrorOf([&] { WriteWorkFile(testing::OutsideRun(), work, "work"); });
  EXPECT_EQ(error.exitCode, 1);
  EXPECT_EQ(error.message,
            "\nERROR: A directory has the name of a work file:>>>" + work + "<<<\n");
  EXPECT_TRUE(std::filesystem::is_directory(work));
}

// In a run the names lie in the work directory; the lock is taken with the
// first work file and its file goes when the run ends.
TEST(WorkFiles, ARunWorksInItsDirectoryUnderItsLock) {
  TempDir dir;
  {
    WorkSpace space(dir.path());
    EXPECT_EQ(space.PathOf(kWorkFile0), dir.File(kWorkFile0));
#ifdef _WIN32
    EXPECT_EQ(space.PathOf("C:\\abs\\name"), "C:\\abs\\name");
    EXPECT_EQ(space.PathOf("\\\\server\\name"), "\\\\server\\name");
#else
    EXPECT_EQ(space.PathOf("/abs/name"), "/abs/name");
#endif
    EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
    WriteWorkFile(space, kWorkFile0, "zero");
    EXPECT_EQ(DirectoryEntries(dir.path()),
              (std::vector<std::string>{kLockFile, kWorkFile0}));
    EXPECT_EQ(ReadWorkFile(space, kWorkFile0), "zero");
    ByteWriter more;
    ReopenWorkFile(space, more, kWorkFile0, /*append=*/true);
    more.Write("+one");
    more.Close();
    ByteWriter over;
    ReopenWorkFile(space, over, kWorkFile0, /*append=*/false);
    over.Write("Z");
    over.Close();
    EXPECT_EQ(ReadWorkFile(space, kWorkFile0), "Zero+one");
  }
#ifdef _WIN32  // the lock file stays there
  EXPECT_EQ(DirectoryEntries(dir.path()), (std::vector<std::string>{kLockFile, kWorkFile0}));
#else
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{kWorkFile0});
#endif
  WorkSpace here("");
  EXPECT_EQ(here.PathOf(kWorkFile0), kWorkFile0);
}

// Opened again, a work file must be the one the run created: one put in its
// place, a link included, fails the run; so does one the run never made.
TEST(WorkFiles, OpenedAgainOnlyAsTheFileTheRunMade) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir;
  WorkSpace space(dir.path());
  const std::string path = dir.File(kWorkFile1);
  const std::string replaced =
      "\nERROR: A work file was replaced by another program:>>>" + path + "<<<\n";
  enum Change { kRenamedOver, kLink };
  for (const Change change : {kRenamedOver, kLink}) {
    WriteWorkFile(space, kWorkFile1, "made by the run");
    WriteFile(dir.File("other"), "planted");
    if (change == kRenamedOver) {
      std::filesystem::rename(dir.File("other"), path);
    } else {
      std::filesystem::remove(path);
      std::filesystem::create_symlink(dir.File("other"), path);
    }
    EXPECT_EQ(ErrorOf([&] { ReadWorkFile(space, kWorkFile1); }).message, replaced) << change;
    EXPECT_EQ(ErrorOf([&] {
                ByteWriter out;
                ReopenWorkFile(space, out, kWorkFile1, true);
              }).message,
              replaced)
        << change;
    std::filesystem::remove(path);
  }
  WriteFile(dir.File(kWorkFile2), "not made by this run");
  const RunError error = ErrorOf([&] { ReadWorkFile(space, kWorkFile2); });
  EXPECT_EQ(error.exitCode, 1);
  EXPECT_EQ(error.message, "\nERROR: Couldn't open file:>>>" + dir.File(kWorkFile2) + "<<<\n");
}

// Work-file names: "tmp$x$y%z&_<digits>.tmp" and the lock, in the work
// directory, by whatever path.
TEST(WorkFiles, KnowsTheNamesOfTheWorkDirectory) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir, other;
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_symlink(dir.File(kWorkFile2), other.File("link"));
  std::filesystem::create_symlink(other.File("link"), other.File("chain"));
  std::filesystem::create_symlink(dir.path(), other.File("dir"));
  // A link under a work file's name is made anew as the work file.
  std::filesystem::create_symlink(other.File("data.raw"), dir.File("tmp$x$y%z&_3.tmp"));
  WorkSpace space(dir.path());
  const struct {
    std::string name;
    bool work;
  } cases[] = {
      {dir.File("tmp$x$y%z&_0.tmp"), true},    {dir.File("tmp$x$y%z&_12.tmp"), true},
      {dir.File("tmp$x$y%z&_5.tmp"), true},    {dir.File("tmp$x$y%z&.lock"), true},
      {dir.File("sub/../tmp$x$y%z&_1.tmp"), true}, {other.File("link"), true},
      {dir.File("tmp$x$y%z&_.tmp"), false},    {dir.File("tmp$x$y%z&_1.tmpx"), false},
      {dir.File("tmp$x$y%z&_a.tmp"), false},   {dir.File("tmp$x$y%z&_1.raw"), false},
      {other.File("tmp$x$y%z&_1.tmp"), false}, {dir.File("sub/tmp$x$y%z&_1.tmp"), false},
      {other.File("chain"), true},             {other.File("dir/tmp$x$y%z&_4.tmp"), true},
      {dir.File("tmp$x$y%z&_3.tmp"), true},    {other.File("data.raw"), false},
      {"tmp$x$y%z&_1.tmp", false},  // the current directory is not the work directory
  };
  for (const auto& c : cases) EXPECT_EQ(IsWorkFile(space, c.name), c.work) << c.name;
}

}  // namespace
}  // namespace tracemill
