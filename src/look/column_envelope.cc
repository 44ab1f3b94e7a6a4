/*
 * Maps x linearly to column positions and merges the filled columns into one range.
 */
#include "look/column_envelope.h"

#include <cmath>

namespace tracemill {

// perUnit_ is computed from lo_, so lo_ must stay declared before it.
ColumnEnvelope::ColumnEnvelope(const AxisScale& x, int columns)
    : scale_(x),
      lo_(x.log ? std::log10(x.lo) : x.lo),
      perUnit_(columns / ((x.log ? std::log10(x.hi) : x.hi) - lo_)),
      columns_(columns),
      column_(columns) {}

bool ColumnEnvelope::Range(double* lo, double* hi) const {
  bool any = false;
  for (const EnvelopeColumn& col : column_) {
    if (col.count == 0) continue;
    // Until `any` is set, *lo and *hi are not read, so they may arrive uninitialized.
    if (!any || col.min < *lo) *lo = col.min;
    if (!any || col.max > *hi) *hi = col.max;
    any = true;
  }
  return any;
}

}  // namespace tracemill
