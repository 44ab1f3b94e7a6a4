#include "io/byte_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "io/run_error.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A reader of an open stream reads it from where it stands and leaves it
// open.
TEST(ByteReader, AttachReadsAStream) {
  TempDir dir;
  WriteFile(dir.File("stream"), "skip;rest of it");
  File stream = OpenToRead(dir.File("stream"));
  ASSERT_TRUE(stream.is_open());
  ASSERT_TRUE(stream.Seek(5));
  {
    ByteReader in;
    in.Attach(stream.Borrow());
    std::string text;
    for (int c; (c = in.Get()) >= 0;) text += static_cast<char>(c);
    EXPECT_EQ(text, "rest of it");
    in.Close();
  }
  ASSERT_TRUE(stream.Seek(0));  // still open
  char first = 0;
  EXPECT_EQ(stream.Read(&first, 1), 1u);
  EXPECT_EQ(first, 's');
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

// A writer into a sink hands it every byte in order, a file's writer that
// mirrors into it as well: small stretches when the buffer is flushed,
// large ones at once, the rest at Close.
TEST(ByteWriter, ASinkTakesWhatAFileWould) {
  TempDir dir;
  std::string sunk, want;
  int pieces = 0;
  ByteWriter sink;
  sink.OpenSink([&](const char* data, std::size_t n) {
    sunk.append(data, n);
    ++pieces;
  });
  ByteWriter file;
  ASSERT_TRUE(file.Open(dir.File("out"), "wb"));
  file.SetMirror(&sink);
  for (std::size_t n : {std::size_t{5}, kIoBufferSize + 3, std::size_t{7}, kIoBufferSize / 8}) {
    const std::string part(n, static_cast<char>('a' + want.size() % 26));
    file.Write(part);
    want += part;
  }
  file.Close();
  sink.Write("tail");
  want += "tail";
  EXPECT_LT(sunk.size(), want.size());  // "tail" waits in the buffer
  sink.Close();
  EXPECT_TRUE(sunk == want);
  EXPECT_TRUE(ReadFile(dir.File("out")) + "tail" == want);
  EXPECT_GE(pieces, 3);
  sink.Close();  // a second Close hands on nothing more
  EXPECT_EQ(sunk.size(), want.size());
}

// Bytes of disk the file takes; -1 where unknown (Windows takes no room
// ahead).
long long DiskBytes(const std::string& name) {
#ifdef _WIN32
  static_cast<void>(name);
  return -1;
#else
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) * 512 : -1;
#endif
}

// Room taken for more than is written leaves the file's size and bytes as
// written, and is given back when the writer closes, by Close or by its
// destructor (a run unwinding from an error).
TEST(ByteWriter, RoomNotUsedIsGivenBack) {
  TempDir dir;
  constexpr long long kRoom = 64 << 20;
  for (bool closed : {true, false}) {
    const std::string name = dir.File(closed ? "closed" : "destroyed");
    const std::string head = "head\n", body(3000, 'b');
    {
      ByteWriter out;
      ASSERT_TRUE(out.Open(name, "wb"));
      out.Write(head);
      out.Expect(kRoom);
      if (DiskBytes(name) < kRoom) GTEST_SKIP() << "the file system takes no room in advance";
      out.Write(body);
      if (closed) out.Close();
    }
    EXPECT_TRUE(ReadFile(name) == head + body) << name;
    EXPECT_LT(DiskBytes(name), 1 << 20) << name;
  }
}

// A file that cannot take the bytes: the write that meets the failure, or
// Close for the bytes it hands over last, throws the write error; the
// destructor of a writer whose failure was thrown does not throw again.
TEST(ByteWriter, WriteFailureIsThrownOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string message = "\nERROR: Couldn't write file:>>>/dev/full<<<\n";
  for (std::size_t n : {std::size_t{10}, kIoBufferSize * 2}) {
    int thrown = 0;
    try {
      ByteWriter out;
      ASSERT_TRUE(out.Open("/dev/full", "wb"));
      out.Write(std::string(n, 'x'));  // a large stretch goes to the file at once
      out.Close();
    } catch (const RunError& error) {
      ++thrown;
      EXPECT_EQ(error.exitCode, 1);
      EXPECT_EQ(error.message, message);
    }
    EXPECT_EQ(thrown, 1) << n;
  }
  // Never closed: the destructor's flush fails without a word.
  EXPECT_NO_THROW({
    ByteWriter out;
    ASSERT_TRUE(out.Open("/dev/full", "wb"));
    out.Write("lost");
  });
}

// The message of a refusal also ends the file it refuses; a file that cannot
// take it adds its write error behind.
TEST(ByteWriter, FailWithCopyWritesTheMessageLast) {
  TempDir dir;
  const std::string name = dir.File("out");
  try {
    ByteWriter out;
    ASSERT_TRUE(out.Open(name, "wb"));
    out.Write("Values:\n");
    FailWithCopy(out, 1, "\nERROR 1: refused\n");
  } catch (const RunError& error) {
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_EQ(error.message, "\nERROR 1: refused\n");
  }
  EXPECT_EQ(ReadFile(name), "Values:\n\nERROR 1: refused\n");

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    ByteWriter out;
    ASSERT_TRUE(out.Open("/dev/full", "wb"));
    FailWithCopy(out, 3, "\nERROR: refused\n");
  } catch (const RunError& error) {
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_EQ(error.message,
              "\nERROR: refused\n\nERROR: Couldn't write file:>>>/dev/full<<<\n");
  }
}

// Where no room can be taken (a device), the hint changes nothing.
TEST(ByteWriter, RoomOnADeviceChangesNothing) {
  ByteWriter out;
  ASSERT_TRUE(out.Open(testing::kNullDevice, "wb"));
  out.Expect(1 << 20);
  out.Write("text");
  EXPECT_EQ(out.Written(), 4u);
}

}  // namespace
}  // namespace tracemill
