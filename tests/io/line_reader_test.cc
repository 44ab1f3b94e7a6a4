#include "io/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// Random text of short and long lines: blank ones, tabs, carriage returns,
// control and 8-bit bytes, lines about as long as the limit, no line feed
// at the end now and then.
std::string RandomLines(std::mt19937_64& rng, std::size_t lines) {
  static const char kBytes[] = {' ', '\t', '\r', '\x01', '\x7f', '\x85', '\xb5', 'a', '1', '.'};
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length = rng() % 40;
    if (rng() % 50 == 0) length = kLineLimit - 3 + rng() % 7;
    if (rng() % 10 == 0) length = 0;
    for (std::size_t k = 0; k < length; ++k) {
      text += rng() % 3 == 0 ? kBytes[rng() % sizeof kBytes] : static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 8 == 0) text += "   ";
    text += '\n';
  }
  if (rng() % 2 == 0) text += "tail";
  return text;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The lines in place against ReadLine: each way is called on a reader of
// its own over the same file, and after each line both readers stand at
// the same position. PeekPlainLine finds a line only where it is plain and
// then gives its bytes, which read as ReadLine's line (tabs blanks);
// SkipLine and FindLineEnd give ReadLine's end-of-file state and blankness.
TEST(LineReader, LinesInPlaceReadAsReadLineReadsThem) {
  std::mt19937_64 rng(23);
  for (int round = 0; round < 30; ++round) {
    TempDir dir;
    // A small file, or one that crosses the buffer's end many times.
    const std::string text = RandomLines(rng, round % 3 == 0 ? 60000 : 300);
    WriteFile(dir.File("f"), text);
    ByteReader plain, peeked, skipped;
    ASSERT_TRUE(plain.Open(dir.File("f")));
    ASSERT_TRUE(peeked.Open(dir.File("f")));
    ASSERT_TRUE(skipped.Open(dir.File("f")));
    std::string line, again;
    int found = 0;
    for (int n = 0;; ++n) {
      ASSERT_LT(n, 200000);
      const bool at_end = ReadLine(plain, line);
      bool blank = false;
      EXPECT_EQ(SkipLine(skipped, &blank), at_end);
      EXPECT_EQ(blank, IsBlank(line));
      std::string_view view;
      if (PeekPlainLine(peeked, &view)) {
        ++found;
        std::string as_read(view);
        for (char& c : as_read) {
          if (c == '\t') c = ' ';
        }
        EXPECT_EQ(as_read, line);
        EXPECT_FALSE(at_end);
        EXPECT_TRUE(IsPlainText(view.data(), view.size()));
        // FindLineEnd over the peeked bytes and one more: the line feed.
        bool has_text = false;
        EXPECT_EQ(FindLineEnd(view.data(), view.data() + view.size() + 1, &has_text),
                  view.data() + view.size());
        EXPECT_EQ(has_text, !IsBlank(line));
        peeked.Consume(view.size() + 1);
      } else {
        ReadLine(peeked, again);
        EXPECT_EQ(again, line);
      }
      EXPECT_EQ(peeked.Position(), plain.Position());
      EXPECT_EQ(skipped.Position(), plain.Position());
      if (at_end) break;
    }
    EXPECT_GT(found, 0);
  }
}

// IsPlainText, FindLineEnd and IsLineOfLength against a byte at a time, on
// every byte value at every place of a stretch up to 40 bytes long.
TEST(LineReader, PlainTextAndLineEndsByteForByte) {
  for (std::size_t length = 0; length <= 60; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string text(length, 'x');
        text[at] = static_cast<char>(b);
        if (at > 0) text[at - 1] = ' ';
        bool plain = true;
        for (unsigned char c : text) plain = plain && (c == '\t' || (c >= 32 && c < 128));
        EXPECT_EQ(IsPlainText(text.data(), text.size()), plain) << length << " " << at << " " << b;
        bool has_text = false;
        const char* end = FindLineEnd(text.data(), text.data() + text.size(), &has_text);
        const std::size_t lf = text.find('\n');
        if (length >= 17) {
          EXPECT_EQ(IsLineOfLength(text.data(), length), lf == length - 1)
              << length << " " << at << " " << b;
        }
        if (lf == std::string::npos) {
          EXPECT_EQ(end, nullptr);
        } else {
          ASSERT_EQ(end, text.data() + lf);
          bool want = false;
          for (std::size_t i = 0; i < lf; ++i) {
            want = want || (static_cast<unsigned char>(text[i]) & 0x7F) > ' ';
          }
          EXPECT_EQ(has_text, want) << length << " " << at << " " << b;
        }
      }
    }
  }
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
