// Numbers read from text as scanf's "%le" and "%ld" read them: the exact way
// of ScanDouble, ScanLong, and the table of powers of five that the fast way
// of number_text.h multiplies by.
//
// The exact way: std::from_chars does the conversion; around it this file
// adds what it leaves out: leading white space, a '+' sign, the "0x" of
// hexadecimal floats, and the values of texts beyond the range of a double
// (from_chars reports them without a value; strtod gives +-inf or +-0).
#include "numbers/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tracemill {

namespace number_text_internal {

namespace {

// Unsigned integers of kLimbs 64-bit limbs, least significant first, enough
// for 2^1800; only what the table needs.
constexpr int kLimbs = 29;
using Big = std::array<std::uint64_t, kLimbs>;

constexpr void MultiplySmall(Big& a, std::uint64_t m) {
  unsigned __int128 carry = 0;
  for (std::uint64_t& limb : a) {
    carry += static_cast<unsigned __int128>(limb) * m;
    limb = static_cast<std::uint64_t>(carry);
    carry >>= 64;
  }
}

// a = floor(a / d).
constexpr void DivideSmall(Big& a, std::uint64_t d) {
  unsigned __int128 rest = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    const unsigned __int128 part = (rest << 64) | a[i];
    a[i] = static_cast<std::uint64_t>(part / d);
    rest = part % d;
  }
}

constexpr int BitLength(const Big& a) {
  for (int i = kLimbs - 1; i >= 0; --i) {
    if (a[i] != 0) return 64 * i + 64 - __builtin_clzll(a[i]);
  }
  return 0;
}

// Bits [from, from + 64) of a (bits outside it read as zeros).
constexpr std::uint64_t Bits64(const Big& a, int from) {
  auto limb = [&a](int i) { return i >= 0 && i < kLimbs ? a[i] : std::uint64_t{0}; };
  const int i = from >= 0 ? from / 64 : -((-from + 63) / 64);
  const int r = from - 64 * i;  // in [0, 64)
  if (r == 0) return limb(i);
  return (limb(i) >> r) | (limb(i + 1) << (64 - r));
}

// The 128 bits of `a` from bit `from` on (bits below 0 read as zeros).
constexpr Power128 Top128(const Big& a, int from) {
  return {Bits64(a, from + 64), Bits64(a, from)};
}

// a + 1.
constexpr void Increment(Big& a) {
  for (std::uint64_t& limb : a) {
    if (++limb != 0) break;
  }
}

// For q >= 0, 5^q with its top bit moved to bit 127, truncated. For q < 0,
// with 2^z the smallest power of two above 5^-q: floor(2^b / 5^-q) + 1,
// b = z + 127 for -q <= 27 (an upper bound of 128 bits), b = 2z + 128 for
// larger -q, then cut to its top 128 bits.
constexpr std::array<Power128, kMaxPower - kMinPower + 1> MakePowersOfFive() {
  std::array<Power128, kMaxPower - kMinPower + 1> table{};
  constexpr int kShift = 1800;  // 2^kShift / 5^n, floored, for every n
  Big power{};                   // 5^n
  power[0] = 1;
  Big reciprocal{};              // floor(2^kShift / 5^n)
  reciprocal[kShift / 64] = std::uint64_t{1} << (kShift % 64);
  for (int n = 0; n <= -kMinPower; ++n) {
    const int z = BitLength(power);
    if (n <= kMaxPower) table[n - kMinPower] = Top128(power, z - 128);
    if (n > 0) {
      const int b = n <= 27 ? z + 127 : 2 * z + 128;
      Big c = reciprocal;
      // c >> (kShift - b), then + 1, then its top 128 bits.
      Big shifted{};
      const int s = kShift - b;
      for (int i = 0; i < kLimbs; ++i) shifted[i] = Bits64(c, 64 * i + s);
      Increment(shifted);
      table[-n - kMinPower] = Top128(shifted, BitLength(shifted) - 128);
    }
    MultiplySmall(power, 5);
    DivideSmall(reciprocal, 5);
  }
  return table;
}

}  // namespace

extern constexpr std::array<Power128, kMaxPower - kMinPower + 1> kPowersOfFive =
    MakePowersOfFive();

}  // namespace number_text_internal

namespace {

using number_text_internal::IsDigit;
using number_text_internal::IsSpace;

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

const char* ScanDoubleExact(const char* p, const char* end, double* out) {
  // White space and a sign; from_chars takes neither a '+' nor a second sign.
  p = SkipSpace(p, end);
  const bool negative = ReadSign(&p, end);
  if (p == end || *p == '+' || *p == '-') return nullptr;

  // "0x" followed by a hexadecimal digit, or a point and one, opens a
  // hexadecimal float; otherwise the "0" is a number of its own.
  const bool hex = end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                   (IsHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && IsHexDigit(p[3])));
  const char* digits = hex ? p + 2 : p;
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(
      digits, end, value, hex ? std::chars_format::hex : std::chars_format::general);

  // Out of range: +-inf for too large, +-0 for too small.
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
