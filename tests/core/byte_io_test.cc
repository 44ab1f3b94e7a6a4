#include "core/byte_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A work file written anew is a new file: another link to the old one keeps
// the old bytes. What is not a regular file is left alone, and the open
// fails as it would have.
TEST(ByteWriter, OpenAnewReplacesOnlyRegularFiles) {
  TempDir dir;
  const std::string work = dir.File("work");
  WriteFile(work, "old content, longer than the new one");
  std::filesystem::create_hard_link(work, dir.File("link"));
  {
    ByteWriter out;
    ASSERT_TRUE(out.OpenAnew(work, "wb"));
    out.Write("new");
  }
  EXPECT_EQ(ReadFile(work), "new");
  EXPECT_EQ(ReadFile(dir.File("link")), "old content, longer than the new one");

  std::filesystem::create_directory(dir.File("folder"));
  ByteWriter out;
  EXPECT_FALSE(out.OpenAnew(dir.File("folder"), "wb"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
}

// Stretches written past the buffer and stretches kept in it come out in
// the order they were written, with every byte counted.
TEST(ByteWriter, LargeStretchesKeepTheOrder) {
  TempDir dir;
  std::string want;
  {
    ByteWriter out;
    ASSERT_TRUE(out.Open(dir.File("out"), "wb"));
    for (std::size_t n : {std::size_t{5}, kIoBufferSize / 8, std::size_t{7}, kIoBufferSize + 3,
                          kIoBufferSize / 8 - 1, std::size_t{1}}) {
      const std::string part(n, static_cast<char>('a' + want.size() % 26));
      out.Write(part);
      want += part;
      EXPECT_EQ(out.Written(), want.size());
    }
  }
  EXPECT_TRUE(ReadFile(dir.File("out")) == want);
}

}  // namespace
}  // namespace tracemill
