// Whether the x values of a plot run as its analysis runs them.
//
//   transient        time never falls (repeats allowed); a return to the
//                    first x starts a new sweep
//   AC, noise        frequency positive and never falling; a return to the
//                    first x starts a new sweep
//   DC               monotone, in either direction, between returns to the
//                    first x (repeats allowed)
//   any other kind   no order
//
// Every x must be finite. The width and the extent of binary real data are
// told by it: read at the wrong width, or past the end of a plot's points,
// x values soon break this run.
#ifndef TRACEMILL_POINTS_X_RUN_H_
#define TRACEMILL_POINTS_X_RUN_H_

#include <cstdint>

#include "raw/raw_file_info.h"

namespace tracemill {

class XRun {
 public:
  /// A run of the analysis of `info` (flagSimType) before its first x.
  explicit XRun(const RawFileInfo& info) : kind_(info.flagSimType) {}

  /// The run as after x values from `first` to `last`, the direction of a
  /// DC sweep not yet known.
  void Resume(double first, double last);

  /// True, and `x` becomes the last x, when `x` may follow the x values so
  /// far; false, nothing changed, when it breaks the run.
  bool Accepts(double x);

  /// The sweeps the accepted x values make: 1 and one more for every
  /// return to the first x from another x; 0 before the first x.
  std::int64_t sweeps() const { return sweeps_; }

 private:
  std::int32_t kind_;
  bool started_ = false;
  double first_ = 0.0;
  double last_ = 0.0;
  int direction_ = 0;  // DC: +1 rising, -1 falling, 0 not known yet
  std::int64_t sweeps_ = 0;
};

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_X_RUN_H_
