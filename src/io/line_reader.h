// The reader of every text line the program takes in.
//
// A line ends at a line feed, which is not stored; carriage returns are
// dropped; every other byte is masked to its low 7 bits, and a result below
// 32 (tab included) is stored as a blank. So a byte 0xB5 reads as '5' and
// 0x85 as a blank. A line holds at most `limit` characters: the rest of a
// longer physical line is read by the next call as a line of its own.
//
// A reader in the UTF-16 text form (io/text_form.h) takes each 2-byte unit
// as one character under the same rules.
//
// At the end of the file the line read so far is returned (an empty line
// when nothing was left), and the result is true: the end has been reached.
#ifndef TRACEMILL_IO_LINE_READER_H_
#define TRACEMILL_IO_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/byte_io.h"

namespace tracemill {

constexpr std::size_t kLineLimit = 2047;
constexpr std::size_t kLongLineLimit = 100000;

// Reads one line of at most `limit` characters (0: no limit). Returns true
// once the end of the file has been reached. `binary`, when given, is set
// when the line held a byte (a UTF-16 unit) that no text line holds: one
// below 32 other than tab, CR and LF, a NUL among them; binary data nearly
// always hold one.
bool ReadLineLimited(ByteReader& in, std::string& line, std::size_t limit,
                     bool* binary = nullptr);

inline bool ReadLine(ByteReader& in, std::string& line) {
  return ReadLineLimited(in, line, kLineLimit);
}
inline bool ReadLongLine(ByteReader& in, std::string& line) {
  return ReadLineLimited(in, line, kLongLineLimit);
}

// ---- lines in place ----
// For readers of many short lines: a line that lies whole in the reader's
// buffer is looked at there, and only a line that needs the rules above is
// read by ReadLine.

// The line feed that ends the line at `p`, searched in [p, end): null when
// there is none. *has_text receives whether any byte before it masks to
// more than a blank, that is whether the line read is not blank. Sixteen
// bytes at a time where the machine has the vector operations for it, for
// the short lines of text data.
inline const char* FindLineEnd(const char* p, const char* end, bool* has_text) {
  unsigned text = 0;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i low7 = _mm_set1_epi8(0x7F);
  const __m128i blank = _mm_set1_epi8(' ');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, line_feed)));
    const unsigned texts = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_and_si128(v, low7), blank)));
    if (ends != 0) {
      *has_text = (text | (texts & ((ends & (0 - ends)) - 1))) != 0;
      return p + __builtin_ctz(ends);
    }
    text |= texts;
  }
#endif
  for (; p < end; ++p) {
    if (*p == '\n') {
      *has_text = text != 0;
      return p;
    }
    text |= (static_cast<unsigned char>(*p) & 0x7F) > ' ';
  }
  return nullptr;
}

// True when the line at `p` ends at p[length - 1]: a line feed there and
// none before it. REQUIRES: length from 17 on, `length` bytes readable.
inline bool IsLineOfLength(const char* p, std::size_t length) {
  if (p[length - 1] != '\n') return false;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  auto none_in = [&](const char* q) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, line_feed)) == 0;
  };
  for (std::size_t at = 0; at + 16 < length - 1; at += 16) {
    if (!none_in(p + at)) return false;
  }
  return none_in(p + length - 17);
#else
  return std::memchr(p, '\n', length - 1) == nullptr;
#endif
}

// True when the rules above keep every byte of `bytes` but tabs, which
// they make blanks: each is a tab or a 7-bit character from the blank on.
bool IsPlainText(const char* bytes, std::size_t n);

// The next line as ReadLine(in, ...) would read it, in place: true when it
// ends in a line feed within the first kLineLimit + 1 bytes of the reader's
// buffer (so it is read whole, not split) and IsPlainText holds for it;
// *line is then its bytes without the line feed, tabs not yet blanks, and
// nothing is consumed: the caller moves on by line->size() + 1. False
// otherwise, and always for UTF-16 text.
bool PeekPlainLine(ByteReader& in, std::string_view* line);

// Moves past the next line as ReadLine(in, ...) would read it; *blank
// receives whether the line holds blanks only (or nothing). Returns true
// once the end of the file has been reached, as ReadLine.
bool SkipLine(ByteReader& in, bool* blank);

// ---- words of a line ----
// Words are separated by blanks or tabs (lines as read hold no tabs; lines
// rebuilt in the tab form do).

// The first word of `line`; empty when the line holds none.
std::string_view FirstWord(std::string_view line);

// Word number `n` (from 0) of `line`; empty when there are fewer words.
std::string_view NthWord(std::string_view line, int n);

// The text after word number `n` (from 0), starting right behind it.
std::string_view AfterWord(std::string_view line, int n);

}  // namespace tracemill

#endif  // TRACEMILL_IO_LINE_READER_H_
