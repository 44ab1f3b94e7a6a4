// The ticks of an axis and their labels.
//
// A linear axis gets ticks at whole multiples of a step of 1, 2 or 5 times a
// power of ten, the smallest step that gives at most `most` ticks across the
// span. A logarithmic axis gets a tick at every power of ten in its span
// (every second, fifth, tenth, ... decade when there are more than `most`);
// a span of fewer than three decades also gets ticks at 2 and 5 times each
// power of ten, and every 2 to 9 times a power of ten is a minor tick
// (a grid line without a label) where decades are labelled one by one.
//
// Labels are in engineering notation: the number scaled by the power of a
// thousand that leaves one to three digits before the point, with its prefix
// (y z a f p n µ m, none, k M G T P E Z Y) and the unit after it: "10µs",
// "2.5mV", "1kHz", "-200mA", "0V". Only as many decimals are printed as the
// step needs, without trailing zeros. A value beyond the prefixes prints in
// e-style ("1e+030"). Units without prefixes (dB, degrees) print the plain
// number, as many decimals as the step needs.
#ifndef TRACEMILL_LOOK_AXIS_TICKS_H_
#define TRACEMILL_LOOK_AXIS_TICKS_H_

#include <string>
#include <string_view>
#include <vector>

#include "look/axis_scale.h"

namespace tracemill {

struct Tick {
  double value = 0.0;
  bool major = true;  ///< labelled; a minor tick is a grid line only
  std::string label;  ///< empty for a minor tick
};

/// How an axis's numbers are labelled.
struct AxisUnit {
  std::string symbol;     ///< "s", "V", "A", "Hz", "dB", "°" or empty
  bool prefixes = true;   ///< engineering prefixes (false for dB and degrees)
};

/// The unit of a variable type: time s, voltage V, current A (also
/// "device_current"), frequency Hz; any other type has none.
AxisUnit UnitOfType(std::string_view type);

/// `scale` widened outward to the multiples of the smallest step of which
/// it then holds at most `most` (at least 3), so that a value axis starts
/// and ends at a tick (a linear span only; a logarithmic one is returned as
/// it is).
AxisScale RoundOut(const AxisScale& scale, int most);

/// The ticks within `scale` (ends included), at most `most` major ones
/// (REQUIRES: most >= 2), labelled in `unit`.
std::vector<Tick> AxisTicks(const AxisScale& scale, int most, const AxisUnit& unit);

/// The label of `value` on an axis whose ticks lie `stepExponent` decimal
/// places apart (the step is 1, 2 or 5 times 10^stepExponent): engineering
/// notation as above.
std::string TickLabel(double value, int stepExponent, const AxisUnit& unit);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_AXIS_TICKS_H_
