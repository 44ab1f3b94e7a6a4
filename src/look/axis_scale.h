// The span of one axis of a picture and where a value falls on it.
//
// An axis runs from lo to hi (lo < hi), on a linear or a logarithmic scale.
// Its ends come from data, in either order and possibly equal: AxisSpan
// orders them, keeps them within +-1e300, and widens a span of one value (or
// of ends within 1e-12 of each other, relative, or within 1e-290) so that it
// can be drawn: linear, by a tenth of the value on each side, or from -1 to 1
// around zero (any value within 1e-290 of it); logarithmic, by a factor of
// sqrt(10) on each side. A logarithmic span needs both ends at 1e-290 or
// above; one that has an end below is drawn linear, and one with an end that
// is not finite is 0 to 1.
#ifndef TRACEMILL_LOOK_AXIS_SCALE_H_
#define TRACEMILL_LOOK_AXIS_SCALE_H_

namespace tracemill {

struct AxisScale {
  double lo = 0.0;
  double hi = 1.0;
  bool log = false;

  /// Where `v` falls: 0 at lo, 1 at hi, outside 0..1 beyond them; NaN for a
  /// value a logarithmic axis cannot place (zero, negative, NaN).
  double Fraction(double v) const;
};

/// The scale from `a` to `b` in either order, widened when they are equal
/// (see above); a span with an end that is not finite is 0 to 1.
AxisScale AxisSpan(double a, double b, bool log);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_AXIS_SCALE_H_
