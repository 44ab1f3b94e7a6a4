// The text of one number of text raw data, as the point codec prints it:
// "%24.15e" of a finite double (FormatRawValue, numbers/format.h) is a field of
// 24 characters,
//
//   ' ', ' ' or '-', a digit, '.', 15 digits, 'e', '+' or '-', 3 digits
//
// (an exponent of 0 always "e+000"), so a field stands for the integer m of
// its 16 digits times 10^(exponent - 15). Reading one (DecodeRawField,
// RawFieldValue) gives the double strtod gives for its text.
//
// A field is stable when the double read from it prints as the very same
// field; a text point whose fields are all stable can be copied as its bytes
// where reading it and writing it again is asked for. Not every field is:
// 16 digits do not tell every double apart, so a field may lie nearer to a
// double that prints otherwise ("9.999999999999999e+022" is not read back
// from the double nearest to 1e23), and a field with a leading zero, an
// exponent beyond the range or an exponent written for zero is never what
// the printer writes. Every field the printer writes for a double whose 16
// digits are not 1000000000000000 is stable.
//
// RawFieldIsStable decides nearly every field from m and the exponent
// alone. With s the field's value, the double d read from it is the one
// nearest to s, and d prints as s when |d - s| is less than h, half a unit
// of the 16th digit, 10^(exponent - 15) / 2 (where s is a normal number and
// m is not 10^15, at which d may lie below the decade and print with one
// more 9). With P the 128 bits of 10^(exponent - 15) whose top bit is set
// (the powers of numbers/number_text.h) and Z = m * P, the value s scaled so
// that h is P / 2, the doubles near s are the multiples of 2^L, L =
// bitlength(Z) - 53: s is stable when Z lies within P / 2 of a multiple of
// 2^L. P is exact to less than one unit, so Z to less than m < 2^54 units;
// Z is taken to 2^64 units, and a distance within about 2^-54 of P / 2,
// like every field outside the conditions above, is settled by reading,
// printing and comparing.
#ifndef TRACEMILL_NUMBERS_RAW_VALUE_TEXT_H_
#define TRACEMILL_NUMBERS_RAW_VALUE_TEXT_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numbers/number_text.h"

namespace tracemill {

constexpr std::size_t kRawFieldSize = 24;

// Writes the "%24.15e" field of `value` at `out` (the bytes of
// FormatRawValue, numbers/format.h, by the fixed-precision printer) and
// returns its length. REQUIRES: `out` has room for kMaxRawValueRoom bytes.
constexpr std::size_t kMaxRawValueRoom = 40;
std::size_t PrintRawValue(char* out, double value);

class FixedPrecisionPrinter;
/// The printer PrintRawValue prints with (its MaxSize() is at most
/// kMaxRawValueRoom).
const FixedPrecisionPrinter& RawValuePrinter();

// A field's sign, its 16 digits as one integer, its exponent.
struct RawField {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;
};

// Reads the kRawFieldSize bytes at `p` as a field in the printer's layout
// into *field; false when they are not in that layout.
inline bool DecodeRawField(const char* p, RawField* field);

// The value of a field decoded from `p`, as strtod reads its text.
inline double RawFieldValue(const RawField& field, const char* p);

// True when the value read from the field decoded from `p` prints as those
// very bytes.
inline bool RawFieldIsStable(const RawField& field, const char* p);

// ---- implementation ----

namespace raw_value_text_internal {

// The exponents whose fields RawFieldIsStable decides from their digits:
// their values are normal numbers.
constexpr int kMinDecidedExponent = -307;
constexpr int kMaxDecidedExponent = 307;

// The eight bytes at `p` as a word, the first in the lowest byte.
inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// Whether every byte of the word is a digit: below '0' leaves a borrow,
// above '9' a carry into the lane's top bit.
inline bool AreDigits(std::uint64_t word) {
  return (((word - 0x3030303030303030ULL) | (word + 0x4646464646464646ULL)) &
          0x8080808080808080ULL) == 0;
}

// The number of a word of eight digits: pairs, then quadruples, then the
// whole, each step in all lanes at once.
inline std::uint32_t DigitsValue(std::uint64_t word) {
  std::uint64_t v = word - 0x3030303030303030ULL;
  v = (v * 10) + (v >> 8);
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

inline bool Digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the kRawFieldSize bytes at `p` have the printer's layout, every
// test taken, then one branch: the fixed characters in place, the signs,
// the exponent's digits in a word whose other lanes are made '0', the 16
// digits at p[2] and p[4..18] a word at a time (digits 1 to 8, and 8 to 15
// with digit 8 made '0').
inline bool IsFieldLayoutByWords(const char* p) {
  const std::uint64_t front = LoadWord(p);
  const std::uint64_t back = LoadWord(p + 16);
  const bool fixed = (front & 0x00000000FF0000FFULL) == 0x000000002E000020ULL &&
                     (back & 0x00000000FF000000ULL) == 0x0000000065000000ULL;
  // Bitwise ands on purpose: every test is made, without a branch.
  const bool signs = unsigned{p[1] == ' ' || p[1] == '-'} & unsigned{p[20] == '+' || p[20] == '-'};
  const std::uint64_t exponent = (back & 0xFFFFFF0000000000ULL) | 0x0000003030303030ULL;
  const bool digits = unsigned{Digit(p[2])} & unsigned{AreDigits(exponent)} &
                      unsigned{AreDigits(LoadWord(p + 4))} &
                      unsigned{AreDigits((LoadWord(p + 11) & ~std::uint64_t{0xFF}) | '0')};
  return unsigned{fixed} & unsigned{signs} & unsigned{digits};
}

// The 16 digits of a field in the layout, at p[2] and p[4..18], as one
// number, a word at a time.
inline std::uint64_t FieldDigitsByWords(const char* p) {
  const std::uint64_t high = LoadWord(p + 4);
  const std::uint64_t low = (LoadWord(p + 11) & ~std::uint64_t{0xFF}) | '0';
  return static_cast<std::uint64_t>(p[2] - '0') * 1000000000000000ULL +
         static_cast<std::uint64_t>(DigitsValue(high)) * 10000000ULL + DigitsValue(low);
}

#if defined(__SSE2__)
// The same two with vector operations. The layout: bytes 0 to 15 and 8 to
// 23 in two registers, each lane a digit or the character its place wants
// (a sign place either of its two).
inline bool IsFieldLayoutByVector(const char* p) {
  const __m128i front = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  auto digit_lanes = [&](__m128i v) {
    const __m128i d = _mm_sub_epi8(v, zero);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(d, nine), nine));
  };
  // Places 0 ' ', 1 ' ' or '-', 3 '.'; (from 8 on) 19 'e', 20 '+' or '-'.
  const __m128i front_a = _mm_setr_epi8(' ', ' ', 0, '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i front_b = _mm_setr_epi8(' ', '-', 0, '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i back_a = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'e', '+', 0, 0, 0);
  const __m128i back_b = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'e', '-', 0, 0, 0);
  const int front_fixed = _mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(front, front_a), _mm_cmpeq_epi8(front, front_b)));
  const int back_fixed = _mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(back, back_a), _mm_cmpeq_epi8(back, back_b)));
  const int front_ok = (front_fixed & 0x000B) | (digit_lanes(front) & 0xFFF4);
  const int back_ok = (back_fixed & 0x1800) | (digit_lanes(back) & 0xE7FF);
  return (front_ok & back_ok) == 0xFFFF;
}

// The 16 digits in one register (the point's lane given the leading digit),
// then pairs, fours and eights by multiply-adds.
inline std::uint64_t FieldDigitsByVector(const char* p) {
  const __m128i lead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));  // d0 '.' d1..
  const __m128i rest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3));  // '.' d1..d15
  const __m128i first_lane = _mm_cvtsi32_si128(0xFF);
  const __m128i digits = _mm_sub_epi8(
      _mm_or_si128(_mm_and_si128(first_lane, lead), _mm_andnot_si128(first_lane, rest)),
      _mm_set1_epi8('0'));
  // Each 16-bit lane holds a digit (low byte) and the next one.
  const __m128i firsts = _mm_and_si128(digits, _mm_set1_epi16(0xFF));
  const __m128i pairs =
      _mm_add_epi16(_mm_mullo_epi16(firsts, _mm_set1_epi16(10)), _mm_srli_epi16(digits, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
  const __m128i eights =
      _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32((1 << 16) | 10000));
  const std::uint64_t high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
  const std::uint64_t low =
      static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  return high * 100000000ULL + low;
}
#endif

inline bool IsFieldLayout(const char* p) {
#if defined(__SSE2__)
  return IsFieldLayoutByVector(p);
#else
  return IsFieldLayoutByWords(p);
#endif
}

inline std::uint64_t FieldDigits(const char* p) {
#if defined(__SSE2__)
  return FieldDigitsByVector(p);
#else
  return FieldDigitsByWords(p);
#endif
}

// The parse and compare that settles the fields not decided otherwise.
bool PrintsAsItself(double value, const char* p);

}  // namespace raw_value_text_internal

inline bool DecodeRawField(const char* p, RawField* field) {
  using namespace raw_value_text_internal;
  if (!IsFieldLayout(p)) return false;
  const int e = (p[21] - '0') * 100 + (p[22] - '0') * 10 + (p[23] - '0');
  if (e == 0 && p[20] == '-') return false;  // the printer writes e+000
  field->negative = p[1] == '-';
  field->digits = FieldDigits(p);
  field->exponent = p[20] == '-' ? -e : e;
  return true;
}

inline double RawFieldValue(const RawField& field, const char* p) {
  double value;
  if (!DecimalToDouble(field.digits, field.exponent - 15, field.negative, &value)) {
    ScanDoubleExact(p, p + kRawFieldSize, &value);
  }
  return value;
}

inline bool RawFieldIsStable(const RawField& field, const char* p) {
  using namespace raw_value_text_internal;
  using U128 = unsigned __int128;
  const std::uint64_t m = field.digits;
  if (m < 1000000000000000ULL) {
    // A leading zero: only zero itself is printed so, with exponent 0.
    return m == 0 && field.exponent == 0;
  }
  if (field.exponent >= kMinDecidedExponent && field.exponent <= kMaxDecidedExponent &&
      m != 1000000000000000ULL) {
    const number_text_internal::Power128& power =
        number_text_internal::kPowersOfFive[field.exponent - 15 - number_text_internal::kMinPower];
    // A = Z / 2^64 (the low word of Z left out: off by less than two
    // units) has 128 - s bits, s from 10 to 15, and its fraction is its low
    // 75 - s bits. With s >= 13 the doubles lie at most 2^62 units apart,
    // closer than P / 2 >= 2^62 (half of P's top word, in these units). Else
    // A << s holds the fraction in its low 75 bits: its top 64 bits f, and
    // P / 2 in the same units, are compared with a margin of 2^8 units.
    const U128 a = static_cast<U128>(m) * power.high +
                   static_cast<std::uint64_t>((static_cast<U128>(m) * power.low) >> 64);
    const int s = __builtin_clzll(static_cast<std::uint64_t>(a >> 64));
    const std::uint64_t f = static_cast<std::uint64_t>((a << s) >> 11);
    const std::uint64_t distance = (f >> 63) != 0 ? 0 - f : f;
    const std::uint64_t half = (power.high >> 2) << ((s < 12 ? s : 12) - 10);
    constexpr std::uint64_t kMargin = 1 << 8;
    if (s >= 13 || distance + kMargin < half) return true;
    if (distance > half + kMargin) return false;
  }
  return PrintsAsItself(RawFieldValue(field, p), p);
}

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_RAW_VALUE_TEXT_H_
