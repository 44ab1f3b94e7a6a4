#include "core/line_reader.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Reads every line of `content` with the given limit, in the given text form.
std::vector<std::string> Lines(const std::string& content, std::size_t limit = kLineLimit,
                               TextForm form = TextForm::kSingleByte) {
  TempDir dir;
  WriteFile(dir.File("f"), content);
  ByteReader in;
  EXPECT_TRUE(in.Open(dir.File("f")));
  in.SetTextForm(form);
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

// Whether each line held a byte that no text line holds: below 32 but for
// tab, CR and LF. The line itself reads as without the question.
TEST(LineReader, BinaryBytesAreFound) {
  const struct {
    std::string line;
    bool binary;
  } cases[] = {
      {"1.0 2.0", false},     {"a\tb\r", false},        {"\x7f\x80\xff\xB5", false},
      {std::string("a\0b", 3), true}, {"\x01", true},    {"x\x1f", true},
      {"\x0b\x0c", true},     {std::string(3000, 'q') + "\x02", true},  // past the limit
  };
  for (const auto& c : cases) {
    for (TextForm form : {TextForm::kSingleByte, TextForm::kUtf16Le}) {
      const std::string text = c.line + "\nnext\n";
      const std::string content = form == TextForm::kUtf16Le ? testing::Utf16Le(text) : text;
      TempDir dir;
      WriteFile(dir.File("f"), content);
      ByteReader in;
      ASSERT_TRUE(in.Open(dir.File("f")));
      in.SetTextForm(form);
      std::string line;
      bool binary = !c.binary;
      ReadLineLimited(in, line, 0, &binary);
      EXPECT_EQ(binary, c.binary) << c.line.substr(0, 20);
      EXPECT_EQ(line, Lines(content, 0, form)[0]);
      ReadLineLimited(in, line, 0, &binary);  // each line on its own
      EXPECT_EQ(line, "next");
      EXPECT_FALSE(binary);
    }
  }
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

TEST(LineReader, Utf16ReadsAsItsSingleByteTwin) {
  // Each 2-byte unit is one character under the same rules: line ends,
  // dropped carriage returns, 7-bit masking, limits.
  const std::string contents[] = {
      "a\tb\r\nx\x01y\n\xB5\x85z\nlast",
      "\n\nx\n",
      "",
      std::string(3000, 'q') + "\nnext\n",
      std::string(2047, 'q') + "\r\nnext\n",
      std::string(2047, 'q') + "\r\r",
  };
  for (const std::string& c : contents) {
    EXPECT_EQ(Lines(testing::Utf16Le(c), kLineLimit, TextForm::kUtf16Le), Lines(c))
        << c.substr(0, 20);
  }
}

TEST(LineReader, Utf16UnitsAreNotBytes) {
  // The unit 0x0A0D is neither a line feed nor a carriage return: it masks
  // to a blank. U+2014 masks to a blank, U+0135 to '5'; a lone last byte is
  // a character of its own.
  std::string content = std::string("a\0\x0D\x0A" "b\0\x14\x20\x35\x01\n\0", 12) + "z";
  EXPECT_EQ(Lines(content, kLineLimit, TextForm::kUtf16Le),
            (std::vector<std::string>{"a b 5", "z"}));
}

TEST(LineReader, Utf16UnitAcrossBufferRefill) {
  // One stray byte first, so that every unit after it straddles the
  // reader's buffer boundary at an odd offset.
  std::string big(kIoBufferSize / 2 + 10, 'w');
  TempDir dir;
  WriteFile(dir.File("f"), "#" + testing::Utf16Le(big + "\nend\n"));
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("f")));
  EXPECT_EQ(in.Get(), '#');
  in.SetTextForm(TextForm::kUtf16Le);
  std::string line;
  EXPECT_FALSE(ReadLineLimited(in, line, 0));
  EXPECT_EQ(line, big);
  EXPECT_FALSE(ReadLine(in, line));
  EXPECT_EQ(line, "end");
  EXPECT_TRUE(ReadLine(in, line));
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
