// What stands where the points of a plot end.
//
// A raw file can hold several plots one after another, each a complete
// header followed by its own points. Where the declared points of a plot end
// (binary points: noPoints x the point size past the marker line; text
// points: after the last point's lines) the reader passes over blank lines
// (blanks, tabs, carriage returns and line feeds) and finds one of:
//
//   end of file  nothing more
//   header       a further plot: the first word of the first line is a header
//                keyword ("Title:", "Date:", "Plotname:", "Flags:", "No.",
//                "Offset:", "Command:", "Output:", "Backannotation:",
//                "Variables:"), and from the start of that line stands a
//                header the header scan accepts: its data marker within
//                2,000,000 lines, and 1 to 2,000,000 variables declared
//   text line    else a line of at least 4 characters, every one a printable
//                character (32 to 126) or a tab, up to a line feed or the end
//                of the file (carriage returns before the line feed are
//                allowed), as the text block that some simulators append
//                after the points; 2047 such characters are enough
//   other        anything else, such as binary values, and every offset
//                past the end of the file
//
// Behind binary points a byte below 32 other than those blanks (a NUL of a
// value 0.0 among them) is never blank: what starts with it is "other"; and
// a header's first word must stand there in plain characters, not as bytes
// that the line reader's 7-bit mask would turn into them.
// Behind text points it reads as the line reader reads it, as a blank.
//
// Characters are read in the reader's text form (io/text_form.h): bytes,
// or the 2-byte units of UTF-16 little-endian.
#ifndef TRACEMILL_POINTS_PLOT_BOUNDARY_H_
#define TRACEMILL_POINTS_PLOT_BOUNDARY_H_

#include <cstdint>

#include "io/byte_io.h"

namespace tracemill {

enum class AfterPoints { kEndOfFile, kHeader, kTextLine, kOther };

/// The data form of the points that end where the boundary is looked for.
enum class PointsForm { kBinary, kText };

struct PlotBoundary {
  AfterPoints kind = AfterPoints::kOther;
  std::uint64_t header = 0;  ///< kHeader: where the further plot's header starts
};

/// What stands at `offset` of `in` (see above), behind points of `form`.
/// Moves `in`. A further plot's header starts at the start of the line that
/// holds its first word: the blank lines before it belong to the plot before.
PlotBoundary FindPlotBoundary(ByteReader& in, std::uint64_t offset, PointsForm form);

/// True for what may follow the points of a plot that ends there: the end
/// of the file, a further plot's header or a text line.
inline bool EndsPlot(AfterPoints kind) { return kind != AfterPoints::kOther; }

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_PLOT_BOUNDARY_H_
