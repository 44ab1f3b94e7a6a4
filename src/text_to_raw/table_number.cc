#include "text_to_raw/table_number.h"

#include <cstddef>
#include <string>

#include "numbers/number_text.h"

namespace tracemill {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

// The end of the number text at `p` (no blanks before it), or `p` when none.
// `exponent` receives the position of the exponent letter, or null.
const char* NumberEnd(const char* p, const char* end, const char** exponent) {
  *exponent = nullptr;
  const char* q = p;
  if (q < end && IsSign(*q)) ++q;
  int digits = 0;
  for (; q < end && IsDigit(*q); ++q) ++digits;
  if (q < end && *q == '.') {
    ++q;
    for (; q < end && IsDigit(*q); ++q) ++digits;
  }
  if (digits == 0) return p;
  if (q < end && (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D')) {
    const char* r = q + 1;
    if (r < end && IsSign(*r)) ++r;
    if (r < end && IsDigit(*r)) {
      *exponent = q;
      while (r < end && IsDigit(*r)) ++r;
      return r;
    }
  }
  return q;
}

}  // namespace

const char* ReadTableNumber(const char* p, const char* end, double* out) {
  *out = 0.0;
  const char* start = p;
  while (start < end && *start == ' ') ++start;
  const char* exponent;
  const char* stop = NumberEnd(start, end, &exponent);
  if (stop == start) return p;
  if (exponent != nullptr && (*exponent == 'd' || *exponent == 'D')) {
    // The converter knows e only: convert a copy with the letter replaced.
    char small[64];
    std::string large;
    const std::size_t n = static_cast<std::size_t>(stop - start);
    char* text = small;
    if (n > sizeof small) {
      large.assign(start, stop);
      text = large.data();
    } else {
      for (std::size_t i = 0; i < n; ++i) small[i] = start[i];
    }
    text[exponent - start] = 'e';
    ScanDouble(text, text + n, out);
  } else {
    ScanDouble(start, stop, out);
  }
  return stop;
}

const char* NextNumberStart(const char* p, const char* end) {
  while (p < end && !(IsDigit(*p) || IsSign(*p) || *p == '.')) ++p;
  return p;
}

}  // namespace tracemill
