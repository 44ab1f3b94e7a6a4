// Reading numbers from text, as scanf's "%le" and "%ld" read them (no scanf,
// no locale).
//
// A double: optional leading white space, an optional sign, then decimal
// digits with an optional point and an optional exponent (e or E, optional
// sign, any number of digits), or "inf", "infinity", "nan", "nan(...)" in any
// case, or a hexadecimal float "0x...". An integer: optional white space, an
// optional sign, decimal digits; values beyond the range of long long
// saturate.
//
// Every double is the one strtod gives: the nearest to the text, ties to
// even. A decimal text of at most 19 significant digits is converted inline:
// digits below 2^53 and an exponent within 22 by one multiplication or
// division by an exact power of ten, the others by the Eisel-Lemire method
// (the digits times a 128-bit power of ten, whose top bits are the result
// unless they lie too near a half to round with certainty); every other
// text, and those rare products, go the exact way (ScanDoubleExact, built
// on std::from_chars).
#ifndef TRACEMILL_NUMBERS_NUMBER_TEXT_H_
#define TRACEMILL_NUMBERS_NUMBER_TEXT_H_

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>

namespace tracemill {

// Each returns the position just after the number read, or nullptr when no
// number starts there (then *out is not touched).
inline const char* ScanDouble(const char* p, const char* end, double* out);
const char* ScanLong(const char* p, const char* end, long long* out);

// ScanDouble's exact way, for every text it takes: the reference the fast
// way is tested against.
const char* ScanDoubleExact(const char* p, const char* end, double* out);

// The double nearest to w * 10^q, negated when `negative`, ties to even,
// into *out; false (*out untouched) in the rare case where the fast method
// cannot round with certainty: then the text must go the exact way.
inline bool DecimalToDouble(std::uint64_t w, std::int64_t q, bool negative, double* out);

// ---- implementation ----

namespace number_text_internal {

// 5^q for q in [kMinPower, kMaxPower] as 128 bits (high, low) with the top
// bit set: truncated for q >= 0, from above for small negative q (as the
// method's proof wants), at index q - kMinPower.
constexpr int kMinPower = -342;
constexpr int kMaxPower = 308;
struct Power128 {
  std::uint64_t high, low;
};
extern const std::array<Power128, kMaxPower - kMinPower + 1> kPowersOfFive;

// 10^k for k in [0, 22]: every one a double exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// DecimalToDouble by the Eisel-Lemire method alone, for every w and q.
inline bool EiselLemire(std::uint64_t w, std::int64_t q, bool negative, double* out);

inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace number_text_internal

inline bool DecimalToDouble(std::uint64_t w, std::int64_t q, bool negative, double* out) {
  using namespace number_text_internal;
  // w below 2^53 and 10^|q| a double exactly: one multiplication or
  // division, which rounds as strtod does, where doubles are computed in
  // their own precision.
  if constexpr (FLT_EVAL_METHOD == 0) {
    if (w < (std::uint64_t{1} << 53) && q >= -22 && q <= 22) {
      const double d = static_cast<double>(w);
      const double v = q < 0 ? d / kExactPowersOfTen[-q] : d * kExactPowersOfTen[q];
      *out = negative ? -v : v;
      return true;
    }
  }
  return EiselLemire(w, q, negative, out);
}

inline bool number_text_internal::EiselLemire(std::uint64_t w, std::int64_t q, bool negative,
                                              double* out) {
  using U128 = unsigned __int128;
  std::uint64_t bits = 0;
  if (w == 0 || q < kMinPower) {
    bits = 0;  // zero, or below half the smallest subnormal
  } else if (q > kMaxPower) {
    bits = std::uint64_t{0x7FF} << 52;  // infinity
  } else {
    const int lz = __builtin_clzll(w);
    w <<= lz;
    const Power128& power = kPowersOfFive[q - kMinPower];
    // The product's top 64 bits; the lower half of the power is added only
    // when a carry from it could reach the bits that decide the result.
    U128 first = static_cast<U128>(w) * power.high;
    std::uint64_t high = static_cast<std::uint64_t>(first >> 64);
    std::uint64_t low = static_cast<std::uint64_t>(first);
    if ((high & 0x1FF) == 0x1FF) {
      const U128 second = static_cast<U128>(w) * power.low;
      const std::uint64_t second_high = static_cast<std::uint64_t>(second >> 64);
      low += second_high;
      if (second_high > low) ++high;
    }
    // All ones below the top word: the truncated power may hide a carry
    // (outside the exponents where the power is exact enough).
    if (low == ~std::uint64_t{0} && (q < -27 || q > 55)) return false;
    const int upper = static_cast<int>(high >> 63);
    const int shift = upper + 64 - 52 - 3;
    std::uint64_t mantissa = high >> shift;
    // floor(q * log2(10)) + 63, the binary exponent of the power's top bit.
    std::int64_t power2 = (((152170 + 65536) * q) >> 16) + 63 + upper - lz + 1023;
    if (power2 <= 0) {  // subnormal or zero
      if (-power2 + 1 >= 64) {
        bits = 0;
      } else {
        mantissa >>= -power2 + 1;
        mantissa += mantissa & 1;
        mantissa >>= 1;
        // Rounded up into the smallest normal: the exponent field says so.
        bits = mantissa;
      }
    } else {
      // Exactly half way between two doubles (possible only for small q):
      // round to even, which here means down.
      if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 &&
          (mantissa << shift) == high) {
        mantissa &= ~std::uint64_t{1};
      }
      mantissa += mantissa & 1;
      mantissa >>= 1;
      if (mantissa >= (std::uint64_t{2} << 52)) {
        mantissa = std::uint64_t{1} << 52;
        ++power2;
      }
      mantissa &= ~(std::uint64_t{1} << 52);
      if (power2 >= 0x7FF) {
        bits = std::uint64_t{0x7FF} << 52;
      } else {
        bits = mantissa | (static_cast<std::uint64_t>(power2) << 52);
      }
    }
  }
  if (negative) bits |= std::uint64_t{1} << 63;
  std::memcpy(out, &bits, sizeof bits);
  return true;
}

inline const char* ScanDouble(const char* p, const char* end, double* out) {
  using namespace number_text_internal;
  const char* const start = p;
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Decimal digits: at most 19 significant ones are gathered into w;
  // anything else (a word, a hexadecimal float, more digits) goes the exact
  // way.
  if (p == end || !(IsDigit(*p) || *p == '.')) return ScanDoubleExact(start, end, out);
  if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
    return ScanDoubleExact(start, end, out);
  }
  std::uint64_t w = 0;
  int significant = 0;  // digits gathered into w, from the first non-zero one
  int digits = 0;       // digits of the mantissa, zeros included
  std::int64_t q = 0;
  for (; p < end && IsDigit(*p); ++p, ++digits) {
    if (significant > 0 || *p != '0') {
      w = w * 10 + static_cast<std::uint64_t>(*p - '0');
      ++significant;
    }
  }
  if (p < end && *p == '.') {
    ++p;
    for (; p < end && IsDigit(*p); ++p, ++digits) {
      if (significant > 0 || *p != '0') {
        w = w * 10 + static_cast<std::uint64_t>(*p - '0');
        ++significant;
      }
      --q;
    }
  }
  if (digits == 0) return nullptr;  // a point alone
  if (significant > 19) return ScanDoubleExact(start, end, out);
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    bool exponent_negative = false;
    if (e < end && (*e == '+' || *e == '-')) exponent_negative = *e++ == '-';
    if (e < end && IsDigit(*e)) {
      std::int64_t exponent = 0;
      for (; e < end && IsDigit(*e); ++e) {
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
      }
      q += exponent_negative ? -exponent : exponent;
      p = e;
    }
  }
  if (!DecimalToDouble(w, q, negative, out)) return ScanDoubleExact(start, end, out);
  return p;
}

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_NUMBER_TEXT_H_
