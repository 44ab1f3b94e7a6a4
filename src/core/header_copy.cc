/*
 * Walks header lines up to a data marker, dropping them or writing them on, and leaves the reader
 * just past the marker line if one is found.
 */
#include "core/header_copy.h"

#include "core/format.h"
#include "core/header_keywords.h"
#include "core/line_reader.h"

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
    if (IsMarker(FirstWord(line), marker)) return true;
    if (at_end) return false;
  }
}

bool CopyHeader(ByteReader& in, ByteWriter& out, std::string_view marker,
                const std::function<void(std::string& line)>& rewrite) {
  std::string line;
  for (;;) {
    bool at_end = ReadLine(in, line);
    // An empty last read is no line, so a source ending in a line feed gains no blank line.
    if (at_end && line.empty()) return false;
    // Decided before the rewrite, so a callback that changes the marker line cannot carry the copy
    // on into the data.
    bool is_marker = IsMarker(FirstWord(line), marker);
    if (rewrite) rewrite(line);
    out.Write(line);
    out.Put('\n');
    if (is_marker) return true;
    if (at_end) return false;
  }
}

void RewritePointCount(std::string& line, long long count) {
  std::string_view first = FirstWord(line);
  std::string_view second = NthWord(line, 1);
  if (first == "No." && second == "Points:") line = Format("%s %s %ld", first, second, count);
}

}  // namespace tracemill
