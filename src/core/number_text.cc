// Numbers read from text as scanf's "%le" and "%ld" read them.
//
// std::from_chars does the conversion; around it this file adds what it
// leaves out: leading white space, a '+' sign, the "0x" of hexadecimal
// floats, and the values of texts beyond the range of a double (from_chars
// reports them without a value; strtod gives +-inf or +-0).
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tracemill {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* SkipSpace(const char* p, const char* end) {
  while (p < end && IsSpace(*p)) ++p;
  return p;
}

// Reads an optional sign; true for '-'.
bool ReadSign(const char** p, const char* end) {
  if (*p < end && (**p == '+' || **p == '-')) return *(*p)++ == '-';
  return false;
}

// For a number text that is out of range, whether it is too large (else it
// is too small): the power of the leading digit, from the digits before the
// point (or the zeros after it) and the exponent. `hex`: digits count 4 bits
// and the exponent ("p") is binary.
bool IsOverflow(const char* p, const char* end, bool hex) {
  auto is_digit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
  std::int64_t lead = 0;  // digits of the integer part from the first non-zero one
  while (p < end && *p == '0') ++p;
  while (p < end && is_digit(*p)) ++p, ++lead;
  if (p < end && *p == '.') {
    ++p;
    if (lead == 0) {
      while (p < end && *p == '0') ++p, --lead;
    }
    while (p < end && is_digit(*p)) ++p;
  }
  std::int64_t exponent = 0;
  if (p < end && (*p == (hex ? 'p' : 'e') || *p == (hex ? 'P' : 'E'))) {
    ++p;
    const bool negative = ReadSign(&p, end);
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return (hex ? 4 * (lead - 1) : lead - 1) + exponent > 0;
}

}  // namespace

const char* ScanDouble(const char* p, const char* end, double* out) {
  // 1. White space and a sign; from_chars takes neither a '+' nor a second sign.
  p = SkipSpace(p, end);
  const bool negative = ReadSign(&p, end);
  if (p == end || *p == '+' || *p == '-') return nullptr;

  // 2. "0x" followed by a hexadecimal digit, or a point and one, opens a
  //    hexadecimal float; otherwise the "0" is a number of its own.
  const bool hex = end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                   (IsHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && IsHexDigit(p[3])));
  const char* digits = hex ? p + 2 : p;
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(
      digits, end, value, hex ? std::chars_format::hex : std::chars_format::general);

  // 3. Out of range: +-inf for too large, +-0 for too small.
  if (r.ec == std::errc::invalid_argument) return nullptr;
  if (r.ec == std::errc::result_out_of_range) {
    value = IsOverflow(digits, r.ptr, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  *out = negative ? -value : value;
  return r.ptr;
}

const char* ScanLong(const char* p, const char* end, long long* out) {
  p = SkipSpace(p, end);
  const bool negative = ReadSign(&p, end);
  if (p == end || !IsDigit(*p)) return nullptr;

  // Accumulates the magnitude, held at the largest one the sign allows.
  const unsigned long long limit =
      static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
  unsigned long long magnitude = 0;
  for (; p < end && IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  *out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return p;
}

}  // namespace tracemill
