// The header of a raw file, parsed.
//
// A header is read line by line through the line reader (io/line_reader.h:
// at most 2047 characters a line, the rest of a longer line being a line of
// its own; bytes masked to 7 bits; tabs and other control characters read as
// blanks), from the reader's position up to and including its data marker
// line. Every line is one of four kinds, by its first blank-separated word:
//
//   no word    empty, or blanks only: matches nothing, is no variable line,
//              and is written unchanged wherever a header is written
//   marker     first word "Values:" (text data follow) or "Binary:" (binary
//              data follow): the header's last line
//   variable   a line with a word after the line that opened the variables
//              section and before the marker; no keyword is recognised
//              there. Its words are "index name type [further words]";
//              variables are numbered from 0, the x axis, in line order
//   keyword    every other line; its first word is its keyword ("Title:",
//              "No.", "Flags:", ...). "Variables:" opens the variables
//              section from the next line on.
//
// The header ends after its marker line. It ends without one when the line
// limit is passed (the line after the limit is still read, as a line of the
// header) or when the file ends; such a header is no valid one.
//
// HeaderParser reads a header one line at a time and holds one line, so a
// source of any size (a binary file given by mistake) is read in constant
// memory. RawHeader holds a whole header; it is meant for headers that have
// passed the header scan, whose size the line limit bounds.
#ifndef TRACEMILL_RAW_RAW_HEADER_H_
#define TRACEMILL_RAW_RAW_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_io.h"
#include "raw/raw_file_info.h"

namespace tracemill {

/// The data marker must stand within this many lines of a source (a file
/// the user names, which may be no raw file at all).
constexpr long kHeaderLineLimit = 2000000;
/// A line limit of 0: the header ends at its marker or the file's end only.
constexpr long kNoLineLimit = 0;

enum class HeaderLineKind { kNoWord, kKeyword, kVariable, kMarker };

/// One line of a header, classified. `text` is valid as long as its parser
/// or header is unchanged.
struct HeaderLine {
  std::string_view text;
  std::string_view word;  ///< the first word; empty for a line without any
  HeaderLineKind kind = HeaderLineKind::kNoWord;
  std::int32_t variable = -1;  ///< variable lines: the variable's number, 0 the x axis
};

/// How a header ended.
enum class HeaderEnd {
  kOpen,       ///< not yet
  kMarker,     ///< with its marker line, within the line limit: a valid header
  kLineLimit,  ///< the line after the limit has been read, marker or not
  kEndOfFile,  ///< the file ended before a marker
};

/// The fields that `line` sets in a header's record: a keyword line those
/// of its keyword (raw/header_keywords.h), the marker `binary` (0 "Values:",
/// 1 "Binary:"), the x axis's variable line its axis (ApplyXAxisLine);
/// other lines none.
void ApplyHeaderFields(const HeaderLine& line, RawFileInfo& info);

/// Reads one header line by line.
class HeaderParser {
 public:
  /// Parses from `in`'s position; `line_limit` lines at most (kNoLineLimit:
  /// no limit).
  HeaderParser(ByteReader& in, long line_limit);
  HeaderParser(const HeaderParser&) = delete;
  HeaderParser& operator=(const HeaderParser&) = delete;

  /// Reads the header's next line into line(); false, reading nothing, once
  /// the header has ended. `in` then stands right after the header's last
  /// line.
  bool Next();

  /// The line the last Next() that returned true read.
  const HeaderLine& line() const { return line_; }
  /// How the header ended; kOpen while it goes on.
  HeaderEnd end() const { return end_; }
  /// Lines read so far.
  long lines() const { return lines_; }

 private:
  ByteReader& in_;
  const long line_limit_;
  std::string text_;
  HeaderLine line_;
  HeaderEnd end_ = HeaderEnd::kOpen;
  long lines_ = 0;
  bool in_variables_ = false;
  std::int32_t variables_ = 0;
};

/// A variable of a header: the words of its line.
struct HeaderVariable {
  std::size_t line = 0;        ///< its line in the header
  std::string_view index;      ///< first word
  std::string_view name;       ///< second word; empty when missing
  std::string_view type;       ///< third word; empty when missing
  std::string_view further;    ///< the rest from the fourth word on; empty when none
};

/// A whole header in memory.
class RawHeader {
 public:
  /// Reads a header from `in`'s position as HeaderParser does, replacing
  /// what this one held, and leaves `in` right after its last line. Returns
  /// how it ended (kMarker for a valid header). A work file's header needs
  /// no line limit: the scan has found its marker, and the lines it rebuilt
  /// may have grown past 2047 characters, so that they read as two.
  HeaderEnd Parse(ByteReader& in, long line_limit = kNoLineLimit);

  /// The number of lines, the marker line included.
  std::size_t size() const { return lines_.size(); }
  /// Line `i`, 0 <= i < size().
  HeaderLine line(std::size_t i) const;
  HeaderEnd end() const { return end_; }

  /// The keyword lines, in order.
  const std::vector<std::size_t>& keyword_lines() const { return keyword_lines_; }
  /// The first keyword line at or after line `from` whose keyword is
  /// `keyword`; size() when there is none.
  std::size_t FindKeyword(std::string_view keyword, std::size_t from = 0) const;
  /// The text of the first `keyword` line after its keyword and the blanks
  /// behind it ("AC Analysis" of "Plotname: AC Analysis"); empty when there
  /// is no such line. Valid as long as the header is unchanged.
  std::string_view KeywordText(std::string_view keyword) const;

  /// The number of variable lines.
  std::size_t variable_count() const { return variable_lines_.size(); }
  /// Variable `k`, 0 <= k < variable_count(); 0 is the x axis.
  HeaderVariable variable(std::size_t k) const;

  /// The marker line of a valid header; size() when there is none. The
  /// lines before it are the header's body either way.
  std::size_t marker_line() const { return end_ == HeaderEnd::kMarker ? size() - 1 : size(); }

  /// Applies every line to `info` in order (ApplyHeaderFields).
  void ApplyFields(RawFileInfo& info) const;

 private:
  struct Entry {
    std::size_t begin;
    std::uint32_t length;
    std::uint32_t word_begin;  // the first word, within the line
    std::uint32_t word_length;
    HeaderLineKind kind;
    std::int32_t variable;
  };
  std::string text_;  // every line, one after the other
  std::vector<Entry> lines_;
  std::vector<std::size_t> keyword_lines_;
  std::vector<std::size_t> variable_lines_;
  HeaderEnd end_ = HeaderEnd::kOpen;
};

}  // namespace tracemill

#endif  // TRACEMILL_RAW_RAW_HEADER_H_
