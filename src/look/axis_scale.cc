#include "look/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tracemill {

double AxisScale::Fraction(double v) const {
  if (!log) return (v - lo) / (hi - lo);
  if (!(v > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
}

AxisScale AxisSpan(double a, double b, bool log) {
  if (!std::isfinite(a) || !std::isfinite(b)) return AxisScale{0.0, 1.0, false};
  if (b < a) std::swap(a, b);
  log = log && a > 0.0;
  // Ends this close are one value: no span of them can be drawn or ticked.
  if (b - a <= std::max(std::fabs(a), std::fabs(b)) * 1e-12) b = a;
  if (log) {
    if (a == b) {
      const double factor = std::sqrt(10.0);
      return AxisScale{a / factor, b * factor, true};
    }
    return AxisScale{a, b, true};
  }
  if (a == b) {
    if (a == 0.0) return AxisScale{-1.0, 1.0, false};
    const double pad = std::fabs(a) * 0.1;
    return AxisScale{a - pad, b + pad, false};
  }
  return AxisScale{a, b, false};
}

}  // namespace tracemill
