// How far the points of a plot reach: the whole points its data section
// holds, which every reader of the plot then reads.
//
//   the declared points ("No. Points:"), when the file holds them all;
//   fewer, when the data section ends first: the whole points up to the end
//     of the file; a partial last point is dropped (a binary point of fewer
//     bytes than its size; a text point whose last line has no line feed,
//     a cut line, or that lacks lines);
//   more, for the file's last plot only (no further plot's header stands
//     where the declared points end): the points after the declared ones as
//     long as each is whole, holds finite values only, and its x goes on as
//     the plot's analysis runs (points/x_run.h, after the declared points).
//     Behind binary points the run ends before a further plot's header
//     (points/plot_boundary.h) and before a point whose bytes are all text
//     (printable characters, tabs, line feeds, carriage returns); behind
//     text points before a line that does not read as a value.
//
// Anything else after the points (a further plot, a text block, padding, a
// partial point) is not read. A count of the declared points below none
// counts as none; the whole points are counted up to 2147483647.
#ifndef TRACEMILL_POINTS_DATA_EXTENT_H_
#define TRACEMILL_POINTS_DATA_EXTENT_H_

#include <cstdint>
#include <optional>

#include "io/byte_io.h"
#include "raw/raw_file_info.h"

namespace tracemill {

struct DataExtent {
  std::int32_t points = 0;       ///< the whole points read (see above)
  std::uint64_t end = 0;         ///< where they end
  std::optional<double> firstX;  ///< x of the first of them, as ReadPoint gives it
  std::optional<double> lastX;   ///< x of the last of them
};

/// The extent of the points of `info` (a scanned header, its width
/// decided: points/double_width.h), which start at `data_start` of `in`.
/// Moves `in`.
DataExtent MeasureDataExtent(ByteReader& in, const RawFileInfo& info, std::uint64_t data_start);

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_DATA_EXTENT_H_
