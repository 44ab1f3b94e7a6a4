#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Offsets past 4 GiB reach the file: a byte written there (a sparse file)
// is read back there, and the size counts it.
TEST(File, OffsetsAre64Bit) {
  TempDir dir;
  const std::string path = dir.File("big");
  constexpr std::uint64_t kFar = (std::uint64_t{5} << 30) + 7;
  {
    File out = OpenToWrite(path, WriteOpen::kTruncate);
    ASSERT_TRUE(out.is_open());
    ASSERT_TRUE(out.Seek(kFar));
    EXPECT_EQ(out.Position(), static_cast<std::int64_t>(kFar));
    ASSERT_TRUE(out.Write("z", 1));
    EXPECT_TRUE(out.Close());
  }
  File in = OpenToRead(path);
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(in.Size(), static_cast<std::int64_t>(kFar + 1));
  ASSERT_TRUE(in.Seek(kFar - 1));
  char got[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(in.Read(got, sizeof got), 2u);  // fewer only at the end
  EXPECT_EQ(std::string(got, 2), std::string("\0z", 2));
  EXPECT_EQ(in.Read(got, 1), 0u);
}

// Each way of opening by name, on an existing file and on a missing one.
TEST(File, WriteOpenModes) {
  struct Case {
    WriteOpen how;
    const char* after;    // of "old text" written over with "NEW"
    bool makes_missing;
  };
  for (const Case& c : {Case{WriteOpen::kTruncate, "NEW", true},
                        Case{WriteOpen::kAppend, "old textNEW", true},
                        Case{WriteOpen::kOverwrite, "NEW text", false}}) {
    TempDir dir;
    WriteFile(dir.File("f"), "old text");
    File out = OpenToWrite(dir.File("f"), c.how);
    ASSERT_TRUE(out.is_open());
    ASSERT_TRUE(out.Write("NEW", 3));
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadFile(dir.File("f")), c.after);
    errno = 0;
    EXPECT_EQ(OpenToWrite(dir.File("missing"), c.how).is_open(), c.makes_missing);
    if (!c.makes_missing) {
      EXPECT_EQ(errno, ENOENT);
    }
  }
  TempDir dir;
  errno = 0;
  EXPECT_FALSE(OpenToRead(dir.File("missing")).is_open());
  EXPECT_EQ(errno, ENOENT);
}

// A borrowed view never closes the file; the owner still reads it after.
TEST(File, ABorrowedViewLeavesTheFileOpen) {
  TempDir dir;
  WriteFile(dir.File("f"), "abc");
  File owner = OpenToRead(dir.File("f"));
  {
    File view = owner.Borrow();
    EXPECT_FALSE(view.owned());
    char c = 0;
    EXPECT_EQ(view.Read(&c, 1), 1u);
    EXPECT_TRUE(view.Close());
  }
  char rest[2];
  EXPECT_EQ(owner.Read(rest, 2), 2u);
  EXPECT_EQ(std::string(rest, 2), "bc");
}

}  // namespace
}  // namespace tracemill
