// The points of one plot in one view (tracemill/raw_file.h), read one after
// the other through a reader of their own.
//
// The stored view reads the plot's whole points (points/data_extent.h) with
// the point codec; the cleaned view keeps of them what the clean-up pass
// keeps (intake/clean_points.h). Text points out of step refuse the data as
// the clean-up pass does (ReadPointInStep, FailOutOfStep).
#ifndef TRACEMILL_LIBRARY_PLOT_POINTS_H_
#define TRACEMILL_LIBRARY_PLOT_POINTS_H_

#include <tracemill/raw_file.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_io.h"
#include "library/plot_state.h"
#include "points/point_codec.h"
#include "raw/raw_file_info.h"

namespace tracemill::detail {

class PlotPoints {
 public:
  /// The points of `plot` in `view`, before the first. Throws RunError when
  /// the file cannot be opened.
  PlotPoints(PlotState& plot, View view);
  PlotPoints(const PlotPoints&) = delete;
  PlotPoints& operator=(const PlotPoints&) = delete;

  /// Reads the view's next point into point(); false at the end of the view.
  /// Throws RunError for text points out of step.
  bool Next();
  /// Reads the view's next points, at most `max_points`, and of each the
  /// values `columns` (Variable::index): point i's value of columns[c] into
  /// out[c][i * step], and for complex data its imaginary part into
  /// out[c][i * step + 1]. Returns how many points were read, fewer only at
  /// the end of the view. Throws RunError as Next() does.
  /// REQUIRES: out holds columns.size() pointers, each with room for the
  /// points; every column < the plot's variables.
  std::size_t Read(const std::vector<std::size_t>& columns, double* const* out, std::size_t step,
                   std::size_t max_points);
  /// The point the last Next() that returned true read.
  const Point& point() const { return point_; }
  /// The view's index of the next point Next() reads.
  std::int64_t position() const { return position_; }
  /// The stored index of the point Next() read last.
  std::int64_t stored() const { return stored_ - 1; }
  /// Where the next stored point starts in the file.
  std::uint64_t offset() const { return in_.Position(); }
  /// The x of the last point kept before the next one (cleaned view).
  double previous() const { return previous_; }
  /// Moves to the view's point `index` (the end when past it): binary
  /// stored points by their offset, others from the nearest seek mark
  /// before it (the plot's pass, made at the first such move), or from
  /// where the reader stands when that lies between. With `lost` (a read
  /// stopped part way) always from the mark.
  void Seek(std::int64_t index, bool lost = false);

 private:
  // Back to the mark: before its stored point.
  void StartAt(const SeekMark& mark);
  // Decodes the columns of the binary points that lie whole in the buffer,
  // at most max_points - done of them, as Read() puts them from point
  // `done` of `out` on (in the cleaned view those kept); adds the points
  // put to `done`. False, with nothing read, at the end of the view or when
  // the next point is not whole in the buffer.
  bool DecodeBuffered(const std::vector<std::size_t>& columns, double* const* out,
                      std::size_t step, std::size_t& done, std::size_t max_points);
  // The points the clean-up rule keeps of the `count` points at `points`,
  // their indices in keep_; returns how many. Moves previous_ on.
  std::size_t KeepOf(const char* points, std::size_t count);

  PlotState& plot_;
  const RawFileInfo info_;  // the plot's reading record
  const std::string name_;
  const std::uint64_t data_start_;
  const View view_;
  const BinaryPointForm form_;  // of binary data
  const bool blocks_;           // binary points: decoded a stretch at a time
  ByteReader in_;
  Point point_;
  std::int64_t stored_ = 0;    // stored points read
  std::int64_t position_ = 0;  // view points read
  double previous_ = 0.0;      // x of the last kept point (cleaned view)
  std::vector<double> x_;            // the x values of a stretch (cleaned view)
  std::vector<std::size_t> keep_;    // the points of a stretch kept (cleaned view)
};

}  // namespace tracemill::detail

#endif  // TRACEMILL_LIBRARY_PLOT_POINTS_H_
