#include "core/line_reader.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Reads every line of `content` with the given limit.
std::vector<std::string> Lines(const std::string& content, std::size_t limit = kLineLimit) {
  TempDir dir;
  WriteFile(dir.File("f"), content);
  ByteReader in;
  EXPECT_TRUE(in.Open(dir.File("f")));
  std::vector<std::string> lines;
  std::string line;
  for (int guard = 0; guard < 100; ++guard) {
    bool at_end = ReadLineLimited(in, line, limit);
    if (at_end && line.empty()) break;
    lines.push_back(line);
    if (at_end) break;
  }
  return lines;
}

TEST(LineReader, EndsMasksAndBlanks) {
  std::string content = "a\tb\r\nx\x01y\n\xB5\x85z\nlast";
  std::vector<std::string> expected = {"a b", "x y", "5 z", "last"};
  EXPECT_EQ(Lines(content), expected);
}

TEST(LineReader, EmptyLinesAndEnd) {
  EXPECT_EQ(Lines("\n\nx\n"), (std::vector<std::string>{"", "", "x"}));
  EXPECT_TRUE(Lines("").empty());
}

TEST(LineReader, LongLineSplitsAtTheLimit) {
  std::string content = std::string(3000, 'q') + "\nnext\n";
  auto lines = Lines(content);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 2047u);
  EXPECT_EQ(lines[1].size(), 953u);
  EXPECT_EQ(lines[2], "next");
}

TEST(LineReader, LineOfExactlyTheLimitEndsAtItsLineFeed) {
  std::string content = std::string(2047, 'q') + "\r\nnext\n";
  auto lines = Lines(content);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReader, LongerLimitAcrossBufferRefills) {
  // A line crossing the reader's buffer boundary is read whole.
  std::string big(kIoBufferSize + 10, 'z');
  TempDir dir;
  WriteFile(dir.File("f"), "ab\n" + big + "\nend\n");
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("f")));
  std::string line;
  ReadLine(in, line);
  EXPECT_EQ(line, "ab");
  ReadLineLimited(in, line, 0);
  EXPECT_EQ(line.size(), big.size());
  EXPECT_FALSE(ReadLine(in, line));
  EXPECT_EQ(line, "end");
  EXPECT_TRUE(ReadLine(in, line));
  EXPECT_EQ(line, "");
}

TEST(Words, FirstNthAfter) {
  std::string_view line = "  No.   Points:  17 x";
  EXPECT_EQ(FirstWord(line), "No.");
  EXPECT_EQ(NthWord(line, 1), "Points:");
  EXPECT_EQ(NthWord(line, 2), "17");
  EXPECT_EQ(NthWord(line, 4), "");
  EXPECT_EQ(AfterWord(line, 1), "  17 x");
  EXPECT_EQ(FirstWord("   "), "");
}

}  // namespace
}  // namespace tracemill
