// Copying header lines from one file to another, the shared step of every
// pass that rewrites a raw file.
#ifndef TRACEMILL_CORE_HEADER_COPY_H_
#define TRACEMILL_CORE_HEADER_COPY_H_

#include <functional>
#include <string>
#include <string_view>

#include "core/byte_io.h"

namespace tracemill {

// Reads lines until one whose first word is `marker` (empty: either data
// marker) and writes nothing; stops at the end of the file. Returns true when
// the marker was found.
bool SkipHeader(ByteReader& in, std::string_view marker);

// Copies lines, each written followed by "\n", up to and including the first
// one whose first word is `marker` (empty: either data marker), or up to the
// end of the file. `rewrite`, when given, may change each line before it is
// written. Returns true when the marker was found.
bool CopyHeader(ByteReader& in, ByteWriter& out, std::string_view marker,
                const std::function<void(std::string& line)>& rewrite = {});

// Rewrites a "No. Points: n" line to "No. Points: <count>"; other lines stay.
void RewritePointCount(std::string& line, long long count);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_HEADER_COPY_H_
