// Writing a header (raw/raw_header.h) with explicit edits.
//
// Every line is written followed by the writer's line end ("\n" unless it
// is given another: a copy in the system's text convention takes
// kTextLineEnd, platform/file.h), as it was read unless an edit given for it
// says otherwise. A line without any word is always written as
// it was read.
//
//   edit                 lines              written as
//   pointCount           "No. Points: ..."  "No. Points: <n>"
//   declaredPointsTimes  "No. Points: ..."  "No. Points: <n>", n the count declared
//                                           by the lines written so far times it
//   variableCount        "No. Variables:"   "No. Variables: <n>"
//   offset               "Offset: ..."      "Offset:   %24.16le" of the value; 0 as
//                                           "Offset:   0.0000000000000000e+000"
//   doubleFlag           "Flags: ..."       the line, then " double"; a header
//                                           without a "Flags:" line gets the line
//                                           "Flags: real double" before its
//                                           "Variables:" line (its marker line
//                                           when it has none)
//   marker               the marker line    the given marker alone
//   extension            "Backannotation:"  the extension right after the line's
//                                           second word (at its end without one)
//                        variable lines     the x axis as read; in a Noise plot the
//                                           first variable after it as "%s %s%s %s "
//                                           of index, name, extension, type; every
//                                           other one in tab form with the extension
//                                           in its name: before the name's first
//                                           ':', else its first ')', else at its
//                                           end (V(out) -> V(out_1), Ix(u1:2) ->
//                                           Ix(u1_1:2), time -> time_1)
//   variables            variable lines     without an extension: as read, in tab
//                                           form "\t%s\t%s\t%s" of index, name, type
//                                           (further words dropped), or renumbered:
//                                           the tab form with index firstIndex + k
//                                           for variable k
//   xAxisWords           the x axis's line  in tab form or renumbered: kAsRead its
//                                           further words behind the type, after a
//                                           blank, as read ("\t0\tfrequency\tfrequency
//                                           grid=3", as ngspice writes an AC axis);
//                                           kLogGrid " grid=3" alone (ngspice's log
//                                           axis); kDropped none
//
// Edits of keyword lines apply to keyword lines only, but for the point
// count, which applies as well to a variable line written as read whose
// first words are "No." and "Points:".
#ifndef TRACEMILL_RAW_HEADER_WRITER_H_
#define TRACEMILL_RAW_HEADER_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "io/byte_io.h"
#include "raw/raw_file_info.h"
#include "raw/raw_header.h"

namespace tracemill {

enum class VariableForm { kAsRead, kTabForm, kRenumbered };
enum class XAxisWords { kDropped, kAsRead, kLogGrid };

/// The edits of one write; none by default.
struct HeaderEdits {
  std::optional<long long> pointCount;
  std::optional<long long> declaredPointsTimes;
  std::optional<long long> variableCount;
  std::optional<double> offset;
  bool doubleFlag = false;
  std::string_view marker;  ///< empty: the marker line as read
  std::optional<std::string_view> extension;
  VariableForm variables = VariableForm::kAsRead;
  std::int32_t firstIndex = 0;  ///< kRenumbered
  XAxisWords xAxisWords = XAxisWords::kDropped;  ///< with kTabForm or kRenumbered
};

/// The edits that set the point count alone.
inline HeaderEdits PointCountEdit(long long count) {
  HeaderEdits edits;
  edits.pointCount = count;
  return edits;
}

/// Writes header lines, with edits, to one output.
class HeaderWriter {
 public:
  /// A writer whose lines end with `line_end`.
  explicit HeaderWriter(ByteWriter& out, std::string_view line_end = "\n")
      : out_(out), line_end_(line_end) {}

  /// Writes `line` with `edits`, followed by the line end.
  void Write(const HeaderLine& line, const HeaderEdits& edits);
  /// Writes lines [begin, end) of `header` with `edits`.
  void Write(const RawHeader& header, std::size_t begin, std::size_t end,
             const HeaderEdits& edits);
  /// Writes all lines of `header` with `edits`.
  void Write(const RawHeader& header, const HeaderEdits& edits) {
    Write(header, 0, header.size(), edits);
  }
  /// Writes `text` as a line, followed by the line end.
  void WriteText(std::string_view text);

 private:
  void WriteKeywordLine(const HeaderLine& line, const HeaderEdits& edits);
  void WriteVariableLine(const HeaderLine& line, const HeaderEdits& edits);
  // Writes a "No. Points:" line with the count the edits give; false, writing
  // nothing, for any other line or when the edits give none.
  bool WritePointCount(const HeaderLine& line, const HeaderEdits& edits);
  // Writes what `words` puts behind the type of the x axis's line.
  void WriteXAxisWords(const HeaderLine& line, XAxisWords words);

  ByteWriter& out_;
  std::string_view line_end_;
  RawFileInfo seen_;  // plot kind and declared count of the lines written so far
  bool flags_written_ = false;  // a "Flags:" line has been written
};

/// Copies the header at `in`'s position to `out` with `edits`, parsed with
/// `line_limit` (none for a work file, RawHeader::Parse), its lines ended
/// with `line_end`, and leaves `in` right after its last line. Returns how
/// the header ended (HeaderParser).
HeaderEnd CopyHeader(ByteReader& in, ByteWriter& out, const HeaderEdits& edits = {},
                     long line_limit = kNoLineLimit, std::string_view line_end = "\n");

}  // namespace tracemill

#endif  // TRACEMILL_RAW_HEADER_WRITER_H_
