// Moving past a header to the data behind it.
#ifndef TRACEMILL_RAW_HEADER_COPY_H_
#define TRACEMILL_RAW_HEADER_COPY_H_

#include <string_view>

#include "io/byte_io.h"

namespace tracemill {

// Reads lines until one whose first word is `marker` (empty: either data
// marker) and writes nothing; stops at the end of the file. Returns true when
// the marker was found.
bool SkipHeader(ByteReader& in, std::string_view marker);

}  // namespace tracemill

#endif  // TRACEMILL_RAW_HEADER_COPY_H_
