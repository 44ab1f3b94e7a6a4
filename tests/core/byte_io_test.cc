#include "core/byte_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Bytes of disk the file takes.
long long DiskBytes(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) * 512 : -1;
}

// Room taken for more than is written leaves the file's size and bytes as
// written, and is given back when the writer closes and when the run ends
// (FlushAll) with the writer still open.
TEST(ByteWriter, RoomNotUsedIsGivenBack) {
  TempDir dir;
  constexpr long long kRoom = 64 << 20;
  for (bool closed : {true, false}) {
    const std::string name = dir.File(closed ? "closed" : "open");
    const std::string head = "head\n", body(3000, 'b');
    ByteWriter out;
    ASSERT_TRUE(out.Open(name, "wb"));
    out.Write(head);
    out.Expect(kRoom);
    if (DiskBytes(name) < kRoom) GTEST_SKIP() << "the file system takes no room in advance";
    out.Write(body);
    if (closed) {
      out.Close();
    } else {
      ByteWriter::FlushAll();
    }
    EXPECT_TRUE(ReadFile(name) == head + body) << name;
    EXPECT_LT(DiskBytes(name), 1 << 20) << name;
  }
}

// Where no room can be taken (a device), the hint changes nothing.
TEST(ByteWriter, RoomOnADeviceChangesNothing) {
  ByteWriter out;
  ASSERT_TRUE(out.Open("/dev/null", "wb"));
  out.Expect(1 << 20);
  out.Write("text");
  EXPECT_EQ(out.Written(), 4u);
}

}  // namespace
}  // namespace tracemill
