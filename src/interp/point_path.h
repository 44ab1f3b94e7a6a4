// How the interpolation commands write their points. The fastest way copies
// binary points as the bytes the sweep reader holds and interpolates straight
// from them where it can; the plain way decodes every point and encodes what
// it writes through the point codec. Both give the same bytes: the plain way
// is there so that the tests can compare the fast one with it.
#ifndef TRACEMILL_INTERP_POINT_PATH_H_
#define TRACEMILL_INTERP_POINT_PATH_H_

namespace tracemill {

enum class PointPath { kFastest, kPlain };

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_POINT_PATH_H_
