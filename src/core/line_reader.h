// The reader of every text line the program takes in.
//
// A line ends at a line feed, which is not stored; carriage returns are
// dropped; every other byte is masked to its low 7 bits, and a result below
// 32 (tab included) is stored as a blank. So a byte 0xB5 reads as '5' and
// 0x85 as a blank. A line holds at most `limit` characters: the rest of a
// longer physical line is read by the next call as a line of its own.
//
// A reader in the UTF-16 text form (core/text_form.h) takes each 2-byte unit
// as one character under the same rules.
//
// At the end of the file the line read so far is returned (an empty line
// when nothing was left), and the result is true: the end has been reached.
#ifndef TRACEMILL_CORE_LINE_READER_H_
#define TRACEMILL_CORE_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/byte_io.h"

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

#endif  // TRACEMILL_CORE_LINE_READER_H_
