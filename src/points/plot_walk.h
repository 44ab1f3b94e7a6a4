// A walk over the plots of a source, one after another.
//
// Each plot is a header followed by its declared points; a further plot's
// header starts where the points of the one before end (points/plot_boundary.h).
// The walk reads each header whole, as the header scan reads it (the line
// limit of a source), and passes over the points as far as the data
// section holds them (points/data_extent.h), binary points by their offset,
// text points by their lines. Binary real points
// are read as double width where the header scan reads them so
// (points/double_width.h). One header is in memory at a time.
#ifndef TRACEMILL_POINTS_PLOT_WALK_H_
#define TRACEMILL_POINTS_PLOT_WALK_H_

#include <cstdint>
#include <optional>

#include "io/byte_io.h"
#include "raw/raw_file_info.h"
#include "raw/raw_header.h"

namespace tracemill {

/// One plot of a source.
struct PlotFacts {
  std::uint64_t offset = 0;       ///< where its header starts
  RawHeader header;               ///< its header lines, the marker line last
  RawFileInfo info;               ///< the fields its header sets, the value type
                                  ///< settled; flagValDouble 1 also for double
                                  ///< width found without the flag
  bool doubleWidthDetected = false;  ///< found so (points/double_width.h)
  std::uint64_t points = 0;       ///< where its points start
  std::int32_t dataPoints = 0;    ///< the whole points there (points/data_extent.h)
  std::optional<double> firstX;   ///< x of its first point as ReadPoint gives it;
                                  ///< none when its data section holds none
};

/// Walks the plots of `in` from a plot header on.
class PlotWalk {
 public:
  /// A walk whose first plot's header starts at `first`. REQUIRES: a header
  /// that the header scan accepts starts there.
  PlotWalk(ByteReader& in, std::uint64_t first);
  PlotWalk(const PlotWalk&) = delete;
  PlotWalk& operator=(const PlotWalk&) = delete;

  /// Moves to the next plot: the first one at the first call, then the one
  /// whose header starts where the points of the current one end. False,
  /// and the walk is over, when no further plot's header stands there.
  bool Next();

  /// The current plot. REQUIRES: the last Next() returned true.
  const PlotFacts& plot() const { return plot_; }
  /// The current plot's number, 1 for the first.
  int number() const { return number_; }

 private:
  // Reads the header at `offset` into plot_ and passes over its points.
  void ReadPlot(std::uint64_t offset);

  ByteReader& in_;
  PlotFacts plot_;
  std::optional<std::uint64_t> next_;  // where the next header starts, when known
  std::uint64_t points_end_ = 0;       // where the current plot's points end
  int number_ = 0;
  bool over_ = false;
};

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_PLOT_WALK_H_
