// The digits of the fixed-precision printer (fixed_precision_printer.h),
// inline for the fields it writes in bulk: the decimal exponent from the
// binary one and one comparison, round(|v| * 10^k) from one 64 x 64-bit
// product where that decides it (else the whole 64 x 128-bit one), both
// read for the bulk fields from one table entry per binary exponent, the
// digits in vector lanes or, for seven and nine of them, from one
// fixed-point product and a pair per further product, the exponent "e+XXX"
// as one word. Not for use outside the printer.
#ifndef TRACEMILL_NUMBERS_FIXED_PRECISION_DIGITS_H_
#define TRACEMILL_NUMBERS_FIXED_PRECISION_DIGITS_H_

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numbers/decimal_digits.h"
#include "numbers/little_endian.h"
#include "numbers/powers_of_ten.h"

namespace tracemill {

namespace fixed_precision_internal {

using U128 = unsigned __int128;

// T is 10^k exactly for k up to kExactMax: 5^55 < 2^128.
inline constexpr int kExactMax = 55;

// |v| = m * 2^q, m in [2^52, 2^53): subnormals shifted up to 53 bits.
struct Binary {
  std::uint64_t m;
  int q;
};

[[gnu::always_inline]] inline Binary Decompose(double magnitude) {  // REQUIRES: finite, > 0
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) return {fraction | (std::uint64_t{1} << 52), biased - 1075};
  const int shift = std::countl_zero(fraction) - 11;
  return {fraction << shift, -1074 - shift};
}

// floor(log10(2^b)), for |b| below 1650.
constexpr int Log10Pow2(int b) { return (b * 78913) >> 18; }

// The decimal exponent of m * 2^q exactly: with b = q + 52 (m normalized),
// 10^e <= 2^b for e = Log10Pow2(b), and the exponent is e + 1 exactly where
// m is at least the step of the binade b, the least m with m * 2^(b - 52) >=
// 10^(e + 1) (2^53 where the binade holds no such m). From the table of
// powers of ten: 10^j = (T + f) * 2^s with f in [0, 1), zero only where T is
// exact, so that m = ceil((T + f) / 2^d) with d = b - 52 - s.
inline constexpr int kBinaryMin = -1074, kBinaryMax = 1023;

struct ExponentSteps {
  std::uint64_t least_m[kBinaryMax - kBinaryMin + 1];
};

constexpr ExponentSteps MakeExponentSteps() {
  ExponentSteps steps{};
  for (int b = kBinaryMin; b <= kBinaryMax; ++b) {
    const int j = Log10Pow2(b) + 1;
    std::uint64_t least = std::uint64_t{1} << 53;
    if (j <= kPowerOfTenMax) {
      const PowerOfTen& p = PowerOfTenCut(j);
      const U128 t = (static_cast<U128>(p.high) << 64) | p.low;
      const int d = b - 52 - p.exponent;  // 72 to 75: 10^j lies in (2^b, 2^(b + 4))
      const U128 low_bits = t & ((U128{1} << d) - 1);
      const bool exact = j >= 0 && j <= kExactMax;
      const U128 m = (t >> d) + ((low_bits != 0 || !exact) ? 1 : 0);
      if (m < (U128{1} << 53)) least = static_cast<std::uint64_t>(m);
    }
    steps.least_m[b - kBinaryMin] = least;
  }
  return steps;
}

inline constexpr ExponentSteps kExponentSteps = MakeExponentSteps();

[[gnu::always_inline]] inline int DecimalExponent(Binary v) {
  const int b = v.q + 52;
  return Log10Pow2(b) + (v.m >= kExponentSteps.least_m[b - kBinaryMin] ? 1 : 0);
}

// RoundScaled by the whole product, where the first try does not decide
// (fixed_precision_printer.cc).
bool RoundScaledWhole(Binary v, int k, std::uint64_t* n);

// round(m * 2^q * 10^k), ties to even, into *n; false where it is 2^62 or
// more, or where the rounding cannot be decided here.
//
// With m shifted up to 64 bits (m' = m * 2^11), F = m' * T has 191 or 192
// bits, f2 f1 f0 from the top, and the value is F / 2^(128 + d): the integer
// part is f2 >> d and the fraction the d low bits of f2 (`rest`), then f1
// and f0. For values of at least 1, d is below 64. The exact F is below
// m' * T + m', less than one unit of f1 more.
[[gnu::always_inline]] inline bool RoundScaled(Binary v, int k, std::uint64_t* n) {
  const PowerOfTen& p = PowerOfTenCut(k);
  const std::uint64_t m = v.m << 11;
  const int d = -(v.q - 11 + p.exponent) - 128;
  if (d >= 2 && d < 64) {
    // First from m' * high alone, which F exceeds by less than 2^128 + m':
    // f2 is its top word or one more, so the rest lies in [rest, rest + 2)
    // units and only a rest of half - 1 or half needs the whole product.
    const std::uint64_t top = static_cast<std::uint64_t>((static_cast<U128>(m) * p.high) >> 64);
    const std::uint64_t rest = top & ((std::uint64_t{1} << d) - 1);
    const std::uint64_t half = std::uint64_t{1} << (d - 1);
    if (rest + 1 - half > 1) {
      *n = (top >> d) + (rest > half ? 1 : 0);
      return true;
    }
  }
  return RoundScaledWhole(v, k, n);
}

// The digits of "%.Pe" as N in [10^P, 10^(P+1)) and the decimal exponent;
// 0 and 0 for zero. False where RoundScaled is.
[[gnu::always_inline]] inline bool ExpDigits(double magnitude, int precision, std::uint64_t* n,
                                             int* exponent) {
  if (magnitude == 0.0) {
    *n = 0;
    *exponent = 0;
    return true;
  }
  const Binary v = Decompose(magnitude);
  int e = DecimalExponent(v);
  std::uint64_t digits = 0;
  if (!RoundScaled(v, precision - e, &digits)) return false;
  if (digits == kPowersOfTenU64[precision + 1]) {  // rounded up to the next power
    digits = kPowersOfTenU64[precision];
    ++e;
  }
  *n = digits;
  *exponent = e;
  return true;
}

// The powers of ten of one precision P by binary exponent, for the normal
// doubles: those of biased exponent E (b = E - 1023) have the decimal
// exponent e0 = Log10Pow2(b), or e0 + 1 from the step of the binade on
// (DecimalExponent), and for each the first word of 10^(P - e) and the
// shift d of its product (RoundScaled), so that a value's digits take one
// load and one 64 x 64-bit product.
struct BinadeStep {
  std::uint64_t least_m;  // the mantissas from which e is e0 + 1
  std::uint64_t high[2];  // the first words of 10^(P - e0) and 10^(P - e0 - 1)
  std::int32_t shift[2];  // d of each; 0 where it lies outside [2, 63]
  std::int32_t e0;
};

// The steps of one precision, indexed by the biased exponent (1 to 2046;
// entries 0 and 2047 are not used).
inline constexpr int kBinadeSteps = 2048;

/// The steps of `precision` (0 to 17) (fixed_precision_printer.cc).
std::vector<BinadeStep> MakeBinadeSteps(int precision);

// ExpDigits by the steps of `precision`, for a value of either sign; false,
// leaving the value to ExpDigits, for zero, subnormals, values not finite,
// and where the first word of the product does not decide the rounding.
[[gnu::always_inline]] inline bool StepDigits(const BinadeStep* steps, int precision, double value,
                                              std::uint64_t* n, int* exponent) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
  const auto biased = static_cast<std::uint32_t>(bits >> 52);
  if (biased - 1 >= kBinadeSteps - 2) return false;
  const BinadeStep& step = steps[biased];
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const bool up = m >= step.least_m;
  const std::uint64_t high = up ? step.high[1] : step.high[0];
  const int d = up ? step.shift[1] : step.shift[0];
  if (d == 0) return false;
  const std::uint64_t top = static_cast<std::uint64_t>((static_cast<U128>(m << 11) * high) >> 64);
  const std::uint64_t rest = top & ((std::uint64_t{1} << d) - 1);
  const std::uint64_t half = std::uint64_t{1} << (d - 1);
  if (rest + 1 - half <= 1) return false;
  std::uint64_t digits = (top >> d) + (rest > half ? 1 : 0);
  int e = step.e0 + (up ? 1 : 0);
  if (digits == kPowersOfTenU64[precision + 1]) {  // rounded up to the next power
    digits = kPowersOfTenU64[precision];
    ++e;
  }
  *n = digits;
  *exponent = e;
  return true;
}

// The pairs "00" to "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "d.dddddd", the seven digits of n < 10^7 with the point after the first,
// as the bytes of one word: n / 10^6 at the top of a fixed-point product,
// then each pair after it by one product by 100 of the fraction (exact:
// the product exceeds n / 10^6 by less than 10^7 / 2^48, below a unit of
// the sixth digit of the fraction by far).
[[gnu::always_inline]] inline std::uint64_t SevenDigitsWithPoint(std::uint32_t n) {
  constexpr int kBits = 48;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << kBits) - 1;
  std::uint64_t y = n * ((std::uint64_t{1} << kBits) / 1000000 + 1);
  std::uint64_t word = ('0' + (y >> kBits)) | (std::uint64_t{'.'} << 8);
  for (int i = 0; i < 3; ++i) {
    y = (y & kFraction) * 100;
    std::uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * (y >> kBits), 2);
    word |= static_cast<std::uint64_t>(pair) << (16 + 16 * i);
  }
  return word;
}

// The `count` (1 to 16) digits of n < 10^count, zeros in front, as the
// bytes of two words, the first digit in the lowest byte of `low`; the
// bytes after the digits are zero.
struct DigitText {
  std::uint64_t low, high;
};

#if defined(__SSE2__)
// The two halves of eight digits, each split into two of four
// (x * 0xd1b71759 >> 45 is x / 10000 for every x below 2^32), each of four
// spread over four 16-bit lanes and cut there into the number of its first
// one to four digits by a fixed-point multiply (the factors 2^2 * 8389 *
// 2^7, 2^2 * 5243 * 2^11, 2^2 * 13108 * 2^13 and 2^2 * 2^15 * 2^15 over
// 2^32 are 1/1000, 1/100, 1/10 and 1, close enough for every number below
// 10^4), less ten times the number of one digit fewer.
[[gnu::always_inline]] inline DigitText MakeDigitText(std::uint64_t n, int count) {
  const std::uint64_t high = n / kPowersOfTenU64[8], low = n % kPowersOfTenU64[8];
  const __m128i halves = _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
  const __m128i q = _mm_srli_epi64(
      _mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
  const __m128i r = _mm_sub_epi32(halves, _mm_mul_epu32(q, _mm_set1_epi32(10000)));
  // The four numbers of four digits, times 4, in 16-bit lanes 0, 1, 4, 5.
  const __m128i fours = _mm_slli_epi64(_mm_or_si128(q, _mm_slli_epi64(r, 16)), 2);
  const __m128i front = _mm_unpacklo_epi16(fours, fours);
  const __m128i back = _mm_unpackhi_epi16(fours, fours);
  const __m128i divide = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i shift = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13,
                                       -32768);
  auto digits = [&](__m128i lanes) {
    const __m128i leading = _mm_mulhi_epu16(_mm_mulhi_epu16(lanes, divide), shift);
    return _mm_sub_epi16(leading,
                         _mm_slli_epi64(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), 16));
  };
  const __m128i text = _mm_add_epi8(
      _mm_packus_epi16(digits(_mm_unpacklo_epi32(front, front)),
                       digits(_mm_unpacklo_epi32(back, back))),
      _mm_set1_epi8('0'));
  const U128 all = (static_cast<U128>(static_cast<std::uint64_t>(
                        _mm_cvtsi128_si64(_mm_srli_si128(text, 8))))
                    << 64) |
                   static_cast<std::uint64_t>(_mm_cvtsi128_si64(text));
  const U128 digits_only = all >> (8 * (16 - count));
  return {static_cast<std::uint64_t>(digits_only), static_cast<std::uint64_t>(digits_only >> 64)};
}
#else
[[gnu::always_inline]] inline DigitText MakeDigitText(std::uint64_t n, int count) {
  const std::uint64_t high = n / kPowersOfTenU64[8], low = n % kPowersOfTenU64[8];
  const U128 all = (static_cast<U128>(EightDigitsWord(static_cast<std::uint32_t>(low))) << 64) |
                   EightDigitsWord(static_cast<std::uint32_t>(high));
  const U128 digits_only = all >> (8 * (16 - count));
  return {static_cast<std::uint64_t>(digits_only), static_cast<std::uint64_t>(digits_only >> 64)};
}
#endif

// Writes n bytes of `c`: up to 16 in two overlapping words, more by memset.
inline void Fill(char* out, char c, std::size_t n) {
  const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  if (n >= 8 && n <= 16) {
    std::memcpy(out, &word, 8);
    std::memcpy(out + n - 8, &word, 8);
  } else if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) out[i] = c;
  } else {
    std::memset(out, c, n);
  }
}

// The same where the 7 bytes after the run are written afterwards or are
// free: a short run as one word.
[[gnu::always_inline]] inline void FillOver(char* out, char c, std::size_t n) {
  if (n <= 8) {
    const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    std::memcpy(out, &word, 8);
  } else {
    Fill(out, c, n);
  }
}

// The exponents "e+XXX" of -kExponentMax to kExponentMax (a double's are
// -324 to 308), as the bytes of words, "e" first.
inline constexpr int kExponentMax = 330;

struct ExponentTexts {
  std::uint64_t words[2 * kExponentMax + 1];
};

constexpr ExponentTexts MakeExponentTexts() {
  ExponentTexts t{};
  for (int e = -kExponentMax; e <= kExponentMax; ++e) {
    const int x = e < 0 ? -e : e;
    const std::uint64_t bytes[5] = {'e', static_cast<std::uint64_t>(e < 0 ? '-' : '+'),
                                    static_cast<std::uint64_t>('0' + x / 100),
                                    static_cast<std::uint64_t>('0' + x / 10 % 10),
                                    static_cast<std::uint64_t>('0' + x % 10)};
    std::uint64_t w = 0;
    for (int i = 0; i < 5; ++i) w |= bytes[i] << (8 * i);
    t.words[e + kExponentMax] = w;
  }
  return t;
}

inline constexpr ExponentTexts kExponentTexts = MakeExponentTexts();

// "e+XXX" ("E+XXX" for `upper`), as one word: up to 3 bytes after it are
// overwritten. Returns the end.
[[gnu::always_inline]] inline char* WriteExponent(char* out, int e, bool upper) {
  // 'e' ^ 0x20 is 'E'.
  const std::uint64_t word = kExponentTexts.words[e + kExponentMax] ^ (upper ? 0x20 : 0);
  StoreLittle(out, word);
  return out + 5;
}

// The field of a finite `value` in a right-aligned e field of `precision`
// digits after the point (kPrecision when it is not 0) whose body starts at
// `start`, `positive` before a value without a minus sign, the digits by
// `steps` (those of `precision`) where they decide them; 0 where the digits
// are not decided here (and for values not finite). Blanks, the sign, then
// the body in whole words: the digits from its second byte on, the first
// moved before the point (seven digits made with their point in one word).
template <int kPrecision>
[[gnu::always_inline]] inline std::size_t PrintExpFieldOf(char* out, double value, int precision,
                                                          const BinadeStep* steps,
                                                          std::size_t start, char positive,
                                                          bool upper) {
  const int p = kPrecision != 0 ? kPrecision : precision;
  std::uint64_t n;
  int e;
  if (!StepDigits(steps, p, value, &n, &e)) {
    if (!std::isfinite(value) || !ExpDigits(std::fabs(value), p, &n, &e)) return 0;
  }
  FillOver(out, ' ', start - 1);
  out[start - 1] = std::signbit(value) ? '-' : positive;
  char* const body = out + start;
  if constexpr (kPrecision == 6) {
    StoreLittle(body, SevenDigitsWithPoint(static_cast<std::uint32_t>(n)));
  } else {
    const DigitText digits = MakeDigitText(n, p + 1);
    StoreLittle(body + 1, digits.low);
    StoreLittle(body + 9, digits.high);
    body[0] = static_cast<char>(digits.low);
    body[1] = '.';
  }
  WriteExponent(body + p + 2, e, upper);
  return start + static_cast<std::size_t>(p) + 7;
}

// The nine digits of n < 10^9: the first, and the eight after it as the
// bytes of one word, the same way (exact: the product exceeds n / 10^8 by
// less than 10^9 / 2^57, and 10^8 times that, the error of the last pair,
// is below 1).
struct NineDigits {
  std::uint64_t first;  // the first digit's character
  std::uint64_t rest;
};
[[gnu::always_inline]] inline NineDigits NineDigitsOf(std::uint32_t n) {
  constexpr int kBits = 57;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << kBits) - 1;
  std::uint64_t y = n * ((std::uint64_t{1} << kBits) / 100000000 + 1);
  NineDigits digits{'0' + (y >> kBits), 0};
  for (int i = 0; i < 4; ++i) {
    y = (y & kFraction) * 100;
    std::uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * (y >> kBits), 2);
    digits.rest |= static_cast<std::uint64_t>(pair) << (16 * i);
  }
  return digits;
}

// The most significant digits of a short %g body (WriteShortGeneralBody).
inline constexpr int kMaxShortGeneralPrecision = 9;

// The body of a %g value without '#' of p (1 to 9) significant digits n (in
// [10^(p-1), 10^p), or 0 for zero) and decimal exponent x, the digits in
// one word: fixed where -4 <= x < p, else d.ddd and the exponent, trailing
// zeros of the fraction and a bare point dropped. Returns its end; up to 18
// bytes from `body` are overwritten.
[[gnu::always_inline]] inline char* WriteShortGeneralBody(char* body, std::uint64_t n, int p,
                                                          int x, bool upper) {
  // The first digit, and the p - 1 after it in the low bytes of `rest`.
  std::uint64_t first, rest;
  if (p == 9) {
    const NineDigits nine = NineDigitsOf(static_cast<std::uint32_t>(n));
    first = nine.first;
    rest = nine.rest;
  } else {
    const std::uint64_t digits = EightDigitsWord(static_cast<std::uint32_t>(n)) >> (8 * (8 - p));
    first = digits & 0xFF;
    rest = digits >> 8;
  }
  // The digits of `rest` up to its last that is not 0.
  const std::uint64_t mask = p == 9 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (p - 1))) - 1;
  const int kept = (std::bit_width((rest ^ 0x3030303030303030ULL) & mask) + 7) / 8;
  if (x < -4 || x >= p) {
    body[0] = static_cast<char>(first);
    body[1] = '.';
    StoreLittle(body + 2, rest);
    return WriteExponent(body + (kept != 0 ? kept + 2 : 1), x, upper);
  }
  if (x >= 0) {
    // x + 1 digits before the point; a point only where digits follow it.
    body[0] = static_cast<char>(first);
    StoreLittle(body + 1, rest);
    if (kept <= x) return body + 1 + x;
    StoreLittle(body + 2 + x, rest >> (8 * x));
    body[1 + x] = '.';
    return body + 2 + kept;
  }
  // "0." and -x - 1 zeros before the digits.
  const int lead = 1 - x;
  StoreLittle(body, 0x3030303030302E30ULL);
  body[lead] = static_cast<char>(first);
  StoreLittle(body + lead + 1, rest);
  return body + lead + 1 + kept;
}

}  // namespace fixed_precision_internal

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_FIXED_PRECISION_DIGITS_H_
