// Moving past a header, and the in-place rewriting of a header's count.
#ifndef TRACEMILL_CORE_HEADER_COPY_H_
#define TRACEMILL_CORE_HEADER_COPY_H_

#include <string_view>

#include "core/byte_io.h"

namespace tracemill {

// Reads lines until one whose first word is `marker` (empty: either data
// marker) and writes nothing; stops at the end of the file. Returns true when
// the marker was found.
bool SkipHeader(ByteReader& in, std::string_view marker);

// True when counts a and b are written with as many characters, so that a
// header carrying one can be written again in place with the other.
bool SameCountLength(long long a, long long b);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_HEADER_COPY_H_
