#include "points/plot_boundary.h"

#include <string>
#include <string_view>

#include "raw/header_keywords.h"
#include "raw/raw_header.h"

namespace tracemill {

namespace {

constexpr std::size_t kShortestTextLine = 4;
constexpr std::size_t kLongestTextLine = 2047;

// The keywords one of which a further plot's header starts with.
constexpr std::string_view kStartKeywords[] = {"Title:",  "Date:",    "Plotname:",
                                               "Flags:",  "No.",      "Offset:",
                                               "Command:", "Output:", "Backannotation:",
                                               "Variables:"};

bool IsStartKeyword(std::string_view word) {
  for (std::string_view keyword : kStartKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

// The next character in the reader's text form; -1 at the end of the file.
// A lone last byte of a UTF-16 file is a character of its own, as the line
// reader has it.
int NextChar(ByteReader& in) {
  const int low = in.Get();
  if (low < 0 || in.text_form() != TextForm::kUtf16Le) return low;
  const int high = in.Get();
  return high < 0 ? low : low | (high << 8);
}

// Whether a header that the header scan accepts starts at `at`, its first
// word one of the start keywords.
bool HeaderStartsAt(ByteReader& in, std::uint64_t at) {
  if (!in.Seek(at)) return false;
  HeaderParser parser(in, kHeaderLineLimit);
  if (!parser.Next() || parser.line().kind != HeaderLineKind::kKeyword ||
      !IsStartKeyword(parser.line().word)) {
    return false;
  }
  RawFileInfo info;
  do {
    ApplyHeaderFields(parser.line(), info);
  } while (parser.Next());
  return parser.end() == HeaderEnd::kMarker && info.noVariables >= 1 &&
         info.noVariables <= kMaxVariables;
}

// Whether the word at `at` is one of the start keywords, in plain
// characters: a cheap test that binary bytes nearly always fail.
bool StartKeywordAt(ByteReader& in, std::uint64_t at) {
  if (!in.Seek(at)) return false;
  constexpr std::size_t kLongestKeyword = 15;  // "Backannotation:"
  std::string word;
  while (word.size() <= kLongestKeyword) {
    const int c = NextChar(in);
    if (c <= ' ' || c > 126) break;
    word += static_cast<char>(c);
  }
  return IsStartKeyword(word);
}

// Whether a line of text starts at `at`: printable characters and tabs up
// to a line feed or the end of the file, at least kShortestTextLine of them.
bool TextLineStartsAt(ByteReader& in, std::uint64_t at) {
  if (!in.Seek(at)) return false;
  std::size_t characters = 0;
  while (characters < kLongestTextLine) {
    const int c = NextChar(in);
    if (c < 0 || c == '\n') break;
    if (c == '\r') continue;
    if (c != '\t' && (c < 32 || c > 126)) return false;
    ++characters;
  }
  return characters >= kShortestTextLine;
}

}  // namespace

PlotBoundary FindPlotBoundary(ByteReader& in, std::uint64_t offset, PointsForm form) {
  const std::int64_t size = in.Size();
  if (size < 0 || offset > static_cast<std::uint64_t>(size) || !in.Seek(offset)) return {};
  // Past blank lines, and the blanks before the first word of a line.
  std::uint64_t line_start = offset;
  std::uint64_t word_start = offset;
  for (;;) {
    word_start = in.Position();
    const int c = NextChar(in);
    if (c < 0) return {AfterPoints::kEndOfFile, 0};
    if (c == '\n') {
      line_start = in.Position();
    } else if (c != ' ' && c != '\t' && c != '\r') {
      // Behind binary points a control character is data, never a blank.
      if (form == PointsForm::kBinary && c < 32) return {};
      break;
    }
  }
  // Behind binary points the header's first word stands in plain characters.
  const bool may_be_header = form == PointsForm::kText || StartKeywordAt(in, word_start);
  if (may_be_header && HeaderStartsAt(in, line_start)) return {AfterPoints::kHeader, line_start};
  if (TextLineStartsAt(in, word_start)) return {AfterPoints::kTextLine, 0};
  return {};
}

}  // namespace tracemill
