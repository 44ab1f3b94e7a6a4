// The envelope of one trace on a picture's pixel columns.
//
// The x span (AxisScale) is cut into `columns` equal columns (equal in log x
// on a logarithmic axis); column c holds the x values whose fraction f of the
// span has c <= f * columns < c + 1, the last column also f == 1. Points are
// added one at a time in file order; each column keeps the count of its
// values, their minimum and maximum, the first and the last value, and
// whether the minimum came before the maximum, so that a drawing can follow
// the trace through the column in the order the values came. Memory is fixed
// by the number of columns: a single point of any height among any number of
// points shows as its column's minimum or maximum.
//
// Values that are not finite (a dB of zero, a NaN) and points whose x lies
// outside the span or cannot be placed on it are left out, and counted.
#ifndef TRACEMILL_LOOK_COLUMN_ENVELOPE_H_
#define TRACEMILL_LOOK_COLUMN_ENVELOPE_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "look/axis_scale.h"

namespace tracemill {

/// What one column holds; min, max, first and last are meaningful only when
/// count > 0.
struct EnvelopeColumn {
  std::uint64_t count = 0;
  double min = 0.0;
  double max = 0.0;
  double first = 0.0;
  double last = 0.0;
  bool minFirst = true;  ///< the minimum came before the maximum
};

class ColumnEnvelope {
 public:
  /// REQUIRES: columns >= 1.
  ColumnEnvelope(const AxisScale& x, int columns);

  /// Adds the value `v` at `x`.
  void Add(double x, double v) {
    const int c = ColumnOf(x);
    if (c < 0 || !std::isfinite(v)) {
      ++leftOut_;
      return;
    }
    Put(column_[c], v);
  }

  /// Adds the values v[i] at x[i], i < n, in order, as Add adds them one by
  /// one; a run of values in one column is gathered apart from the columns,
  /// so that it takes no trip through memory per value.
  void AddMany(const double* x, const double* v, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      const int c = ColumnOf(x[i]);
      if (c < 0 || !std::isfinite(v[i])) {
        ++leftOut_;
        ++i;
        continue;
      }
      EnvelopeColumn col = column_[c];
      Put(col, v[i]);
      for (++i; i < n && std::isfinite(v[i]) && ColumnOf(x[i]) == c; ++i) Put(col, v[i]);
      column_[c] = col;
    }
  }

  int columns() const { return static_cast<int>(column_.size()); }
  const EnvelopeColumn& column(int c) const { return column_[c]; }
  /// Values left out (see above).
  std::uint64_t leftOut() const { return leftOut_; }
  /// The least and the greatest value taken; false when none was.
  bool Range(double* lo, double* hi) const;

 private:
  // The column of `x`; -1 when x lies outside the span or cannot be placed.
  int ColumnOf(double x) const {
    const double f = ((scale_.log ? std::log10(x) : x) - lo_) * perUnit_;
    if (!(f >= 0.0 && f <= columns_)) return -1;
    const int c = static_cast<int>(f);
    return c == static_cast<int>(columns_) ? c - 1 : c;
  }
  // Without branches on the value, whose turns no predictor follows: a
  // new minimum comes after the maximum, a new maximum after the minimum.
  static void Put(EnvelopeColumn& col, double v) {
    if (col.count++ == 0) col.min = col.max = col.first = v;
    const bool lower = v < col.min;
    const bool higher = v > col.max;
    col.min = lower ? v : col.min;
    col.max = higher ? v : col.max;
    col.minFirst = (col.minFirst && !lower) || higher;
    col.last = v;
  }
  AxisScale scale_;
  double lo_;       // the x (log10 x on a log span) at fraction 0
  double perUnit_;  // columns per unit of x (of log10 x)
  double columns_;
  std::vector<EnvelopeColumn> column_;
  std::uint64_t leftOut_ = 0;
};

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_COLUMN_ENVELOPE_H_
