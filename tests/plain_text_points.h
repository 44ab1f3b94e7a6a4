// Text points read by their definition, for tests of the codec's fast
// paths: lines by ReadLine, blank ones skipped, numbers by the exact reader.
#ifndef TRACEMILL_TESTS_PLAIN_TEXT_POINTS_H_
#define TRACEMILL_TESTS_PLAIN_TEXT_POINTS_H_

#include "io/byte_io.h"
#include "points/point_codec.h"
#include "raw/raw_file_info.h"

namespace tracemill::testing {

// Reads one text point of `info`'s form as ReadPoint is defined to; `index`
// receives the x line's index when it scans.
void PlainTextPoint(ByteReader& in, const RawFileInfo& info, Point& p, long long* index);

// Whether two doubles are the same, any NaN matching any NaN.
bool SameBits(double a, double b);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_PLAIN_TEXT_POINTS_H_
