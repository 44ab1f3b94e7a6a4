// The interpolation arithmetic of equalize, merge and n-merge: every value of
// one point at a requested x, from two stored points A and B of one file.
//
// The requested x stands in entry 0 of the result's real array; the kernel
// reads it, never writes it, and sets entry 0 of the imaginary array to 0.
// With t = (x - xa) / (xb - xa), taken on x itself also on a log axis:
//   real data (valType 1)   linear, whatever the code; imaginary parts 0
//   complex, code > 0       linear in real and imaginary part
//   complex, code < 0       the same straight line by the two-point formula
//                           ((b - a) * x + a * xb - b * xa) / (xb - xa)
//   complex, code 0         vector: magnitude and phase linear in t; the
//                           phase of B is unwrapped against A's so the phase
//                           moves along the shorter arc (exactly half a turn:
//                           rising when A's phase is above 0, else falling)
// Only the sign of the code counts.
#ifndef TRACEMILL_INTERP_INTERPOLATE_POINT_H_
#define TRACEMILL_INTERP_INTERPOLATE_POINT_H_

#include "core/point_codec.h"
#include "core/raw_file_info.h"

namespace tracemill {

// Writes resultIm[0] and entries 1 .. noVariables - 1 of both result arrays.
// A and B with the same x give B's values (t would be undefined); the
// commands never ask for that.
void InterpolatePoint(double* resultRe, double* resultIm, int interpMode, const double* aRe,
                      const double* aIm, const double* bRe, const double* bIm, int noVariables,
                      int valType);

// The same on points of the file `info` describes.
inline void InterpolatePoint(Point& result, int interpMode, const Point& a, const Point& b,
                             const RawFileInfo& info) {
  InterpolatePoint(result.re.data(), result.im.data(), interpMode, a.re.data(), a.im.data(),
                   b.re.data(), b.im.data(), info.noVariables, info.flagValType);
}

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_INTERPOLATE_POINT_H_
