/*
 * Reads up to and including the marker line, which leaves the reader at the data.
 */
#include "raw/header_copy.h"

#include "io/line_reader.h"
#include "numbers/format.h"
#include "raw/header_keywords.h"

namespace tracemill {

namespace {

bool IsMarker(std::string_view word, std::string_view marker) {
  return marker.empty() ? IsDataMarker(word) : word == marker;
}

}  // namespace

bool SkipHeader(ByteReader& in, std::string_view marker) {
  std::string line;
  for (;;) {
    bool at_end = ReadLine(in, line);
    // Tested before at_end, so a marker on an unterminated last line counts.
    if (IsMarker(FirstWord(line), marker)) return true;
    if (at_end) return false;
  }
}

}  // namespace tracemill
