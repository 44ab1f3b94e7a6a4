#include "look/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tracemill {

namespace {

// Ends are kept within this, so that the difference of two never overflows.
constexpr double kLargest = 1e300;
// A span narrower than this, or a value smaller, is drawn as zero would be:
// below it a tenth or a ratio of it may be no number at all.
constexpr double kSmallest = 1e-290;

}  // namespace

double AxisScale::Fraction(double v) const {
  if (!log) return (v - lo) / (hi - lo);
  if (!(v > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
}

AxisScale AxisSpan(double a, double b, bool log) {
  if (!std::isfinite(a) || !std::isfinite(b)) return AxisScale{0.0, 1.0, false};
  a = std::clamp(a, -kLargest, kLargest);
  b = std::clamp(b, -kLargest, kLargest);
  if (b < a) std::swap(a, b);
  log = log && a >= kSmallest;
  // Ends this close are one value: no span of them can be drawn or ticked.
  if (b - a <= std::max(std::fabs(a), std::fabs(b)) * 1e-12 || b - a < kSmallest) b = a;
  if (a != b) return AxisScale{a, b, log};
  if (log) {
    const double factor = std::sqrt(10.0);
    return AxisScale{a / factor, b * factor, true};
  }
  if (std::fabs(a) < kSmallest) return AxisScale{-1.0, 1.0, false};
  const double pad = std::fabs(a) * 0.1;
  return AxisScale{a - pad, b + pad, false};
}

}  // namespace tracemill
