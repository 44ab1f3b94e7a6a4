/*
 * Judges each x against only the first x, the last x and, for DC, the direction, so no history is
 * stored.
 */
#include "points/x_run.h"

#include <cmath>

namespace tracemill {

void XRun::Resume(double first, double last) {
  started_ = true;
  sweeps_ = 1;
  first_ = first;
  last_ = last;
  direction_ = 0;
}

bool XRun::Accepts(double x) {
  if (!std::isfinite(x)) return false;
  const bool frequency = kind_ == kSimAc || kind_ == kSimNoise;
  if (frequency && !(x > 0.0)) return false;
  if (!started_) {
    started_ = true;
    first_ = last_ = x;
    sweeps_ = 1;
    return true;
  }
  const bool restart = x == first_;
  switch (kind_) {
    case kSimTransient:
    case kSimAc:
    case kSimNoise:
      if (!(x >= last_) && !restart) return false;
      break;
    case kSimDc:
      if (restart) {
        // Lets the next DC sweep run the other way: 0, 1, 0, -1 is accepted.
        direction_ = 0;
      } else if (x != last_) {
        const int step = x > last_ ? 1 : -1;
        if (direction_ != 0 && step != direction_) return false;
        direction_ = step;
      }
      break;
    default:
      break;
  }
  // A repeat is no return: 0, 0, 1, 0 makes 2 sweeps.
  if (restart && x != last_) ++sweeps_;
  last_ = x;
  return true;
}

}  // namespace tracemill
