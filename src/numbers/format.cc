// The formatter: directives parsed as printf parses them, numbers written by
// std::to_chars and laid out here.
//
// A formatted number is   [blanks][sign][prefix][zeros][body][blanks]
//   sign    '-', or '+' / ' ' for the flags of those names
//   prefix  "0x" / "0X" of %a and of %#x
//   zeros   the padding of the '0' flag
//   body    digits, point and exponent
// Bodies are written at the start of the output and then moved to their
// column by Place; the e conversion, the program's hot path, knows its length
// in advance and writes its body in place.
#include "numbers/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "numbers/decimal_digits.h"

namespace tracemill {

namespace {

constexpr int kDefaultPrecision = 6;
// Widths and precisions are held below this, so that no size overflows.
constexpr int kMaxField = 1 << 20;
// Checked formats may ask for no wider field and no longer precision.
constexpr int kMaxCheckedField = 10000;
// Room for a number formatted on the stack before it is appended.
constexpr std::size_t kStackChars = 512;

bool IsFloatConversion(char c) {
  return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G' || c == 'a' ||
         c == 'A';
}

bool IsIntConversion(char c) {
  return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X';
}

bool IsUpperConversion(char c) {
  return c == 'E' || c == 'F' || c == 'G' || c == 'A' || c == 'X';
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t FieldWidth(const NumberSpec& spec) {
  return spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
}

// ---- Layout --------------------------------------------------------------

char SignChar(bool negative, const NumberSpec& spec) {
  if (negative) return '-';
  if (spec.plus) return '+';
  if (spec.space) return ' ';
  return 0;
}

char* PutHead(char* p, char sign, std::string_view prefix) {
  if (sign) *p++ = sign;
  for (char c : prefix) *p++ = c;
  return p;
}

// Moves the `body_len` characters at `out` to their column and writes sign,
// prefix and padding around them; '0' pads only when `zero_pad` allows it.
// Returns the length of the whole field.
std::size_t Place(char* out, std::size_t body_len, char sign, std::string_view prefix,
                  const NumberSpec& spec, bool zero_pad) {
  const std::size_t head = (sign ? 1 : 0) + prefix.size();
  const std::size_t len = head + body_len;
  const std::size_t width = FieldWidth(spec);
  const std::size_t pad = width > len ? width - len : 0;
  if (spec.left) {
    std::memmove(out + head, out, body_len);
    PutHead(out, sign, prefix);
    std::memset(out + len, ' ', pad);
  } else if (zero_pad && spec.zero) {
    std::memmove(out + head + pad, out, body_len);
    std::memset(PutHead(out, sign, prefix), '0', pad);
  } else {
    std::memmove(out + pad + head, out, body_len);
    std::memset(out, ' ', pad);
    PutHead(out + pad, sign, prefix);
  }
  return len + pad;
}

// ---- Bodies of doubles (magnitudes: the sign is laid out by Place) -------

// to_chars writes two exponent digits where two suffice; the program always
// shows three. `end` is just past the exponent; returns the new end.
char* WidenExponent(char* end) {
  if (end[-3] == '+' || end[-3] == '-') {
    end[0] = end[-1];
    end[-1] = end[-2];
    end[-2] = '0';
    ++end;
  }
  return end;
}

// Inserts a point at `at` in [out, end); returns the new end.
char* InsertPoint(char* at, char* end) {
  std::memmove(at + 1, at, static_cast<std::size_t>(end - at));
  *at = '.';
  return end + 1;
}

// "d.ddde+XXX" with `precision` digits after the point.
std::size_t ExpBodySize(int precision, bool alternate) {
  return 1 + ((precision > 0 || alternate) ? 1 : 0) + static_cast<std::size_t>(precision) + 5;
}

// ---- The fast e body -------------------------------------------------------
//
// The digits of "%.Pe" for P from 1 to kFastExpMaxPrecision without to_chars:
// r = magnitude * 10^(P - e), with e the decimal exponent, computed in long
// double (64-bit mantissa); the P + 1 digits are r rounded to an integer.
// Every power of ten in the table is 10^27 (exact) raised by multiplication
// times an exact 10^j, at most 13 roundings, and r takes one more, so r is
// off by less than r * 2^-60. The digits are used only where that cannot
// matter: r at least kFastExpSlack away from a half (the rounding) and
// from the ends of [10^P, 10^(P+1)) (the exponent). Elsewhere, and where
// long double is not the x87 extended format, the caller falls back to
// to_chars.

constexpr int kFastExpMaxPrecision = 15;
constexpr int kPowerMin = -340;  // 10^k for k in [kPowerMin, kPowerMax]
constexpr int kPowerMax = 340;

const long double* PowersOfTen() {
  static const std::vector<long double> table = [] {
    std::vector<long double> t(kPowerMax + 1);
    long double exact[28];
    exact[0] = 1.0L;
    for (int j = 1; j < 28; ++j) exact[j] = exact[j - 1] * 10.0L;  // exact: 5^27 < 2^64
    long double big = 1.0L;                                        // 10^(27 q)
    for (int k = 0; k <= kPowerMax; ++k) {
      if (k > 0 && k % 27 == 0) big *= exact[27];
      t[k] = big * exact[k % 27];
    }
    return t;
  }();
  return table.data();
}

// Writes the eight decimal digits of x < 10^8, with leading zeros, two at a time.
void WriteEightDigits(char* out, std::uint32_t x) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t high = x / 10000, low = x % 10000;
  std::memcpy(out, kPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// The binary exponent of `magnitude` (finite, > 0) as frexp gives it, from
// the bits where normal; floor(log10(2^(b - 1))) of it is a first guess at
// the decimal exponent: the right one or one too small.
int FirstDecimalExponent(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int binary_exponent = static_cast<int>(bits >> 52) - 1022;
  if ((bits >> 52) == 0) std::frexp(magnitude, &binary_exponent);
  return ((binary_exponent - 1) * 78913) >> 18;
}

// The P + 1 digits of "%.Pe" of `magnitude` (finite, > 0) as an integer in
// [10^P, 10^(P+1)], and the decimal exponent, by the long double product;
// false where they could not be sure.
bool ExpDigitsLongDouble(double magnitude, int precision, std::uint64_t* digits, int* exponent) {
  if (std::numeric_limits<long double>::digits != 64 || std::endian::native != std::endian::little) {
    return false;
  }
  int e = FirstDecimalExponent(magnitude);
  const long double* powers = PowersOfTen();
  const long double low = powers[precision];
  const long double high = powers[precision + 1];
  const long double slack = high * 0x1p-59L;
  long double r = 0.0L;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = precision - e;
    if (k < kPowerMin || k > kPowerMax) return false;
    r = k >= 0 ? magnitude * powers[k] : magnitude / powers[-k];
    if (r < high) break;
    ++e;
  }
  if (r < low + slack || (r >= high - slack && r < high + slack) || r >= high) return false;
  // r rounded to an integer by adding 2^63, where the unit is 1: the
  // mantissa (the low 8 bytes of the x87 format) is then the integer.
  // No conversion to an integer type, which would switch the FPU's
  // rounding mode twice per value.
  const long double shifted = r + 0x1p63L;
  std::uint64_t mantissa;
  std::memcpy(&mantissa, &shifted, sizeof mantissa);
  const long double away = r - (shifted - 0x1p63L);  // in [-0.5, 0.5]
  if (away > 0.5L - slack || away < slack - 0.5L) return false;
  *digits = mantissa - (std::uint64_t{1} << 63);
  *exponent = e;
  return true;
}

// The same in integer arithmetic, for normal magnitudes: no x87 at all.
// 10^k is held as a 128-bit P with its top bit set and a binary exponent s,
// 10^k ~ P * 2^s, P truncated: each table step (times or by ten) loses less
// than 2^-127 of it, so every entry is low by less than 2^-118 of itself.
// With magnitude = m * 2^q (m of 53 bits), W = m * P / 2^64 (truncated) is
// r * 2^u with u = -(q + s + 64): r's integer part is W's top bits, and its
// fraction the low u bits, low by less than three units of 2^-u. The digits
// are taken only with u >= kWideMinFraction (the fraction, cut to that many
// bits, is then low by less than four units of 2^-56) and the fraction at
// least 2^-50 from a half; r's range is checked as in the long double way.
struct WidePower {
  std::uint64_t high, low;  // P
  int exponent;             // s
};

constexpr int kWideMinFraction = 56;

const WidePower* WidePowersOfTen() {  // 10^k for k in [kPowerMin, kPowerMax], at k - kPowerMin
  static const std::vector<WidePower> table = [] {
    using U128 = unsigned __int128;
    std::vector<WidePower> t(kPowerMax - kPowerMin + 1);
    const auto put = [&](int k, U128 p, int s) {
      t[k - kPowerMin] = {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p), s};
    };
    const U128 top = U128{1} << 127;
    // Upwards: P * 10 has 131 or 132 bits; its top 128 are kept.
    U128 p = top;
    int s = -127;
    put(0, p, s);
    for (int k = 1; k <= kPowerMax; ++k) {
      const U128 low = static_cast<U128>(static_cast<std::uint64_t>(p)) * 10;
      const U128 high = (p >> 64) * 10 + (low >> 64);  // below 2^68
      const int shift = (high >> 67) != 0 ? 4 : 3;
      p = (high << (64 - shift)) | (static_cast<U128>(static_cast<std::uint64_t>(low)) >> shift);
      s += shift;
      put(k, p, s);
    }
    // Downwards: P * 2^j / 10 with j = 3 or 4, whichever keeps the top bit
    // set, from P = 10 q + r as 2^j q + 2^j r / 10.
    p = top;
    s = -127;
    for (int k = -1; k >= kPowerMin; --k) {
      const U128 q = p / 10, r = p % 10;
      int shift = 3;
      U128 next = (q << 3) + (r << 3) / 10;
      if ((next >> 127) == 0) {
        shift = 4;
        next = (q << 4) + (r << 4) / 10;
      }
      p = next;
      s -= shift;
      put(k, p, s);
    }
    return t;
  }();
  return table.data();
}

bool ExpDigitsWide(double magnitude, int precision, std::uint64_t* digits, int* exponent) {
  using U128 = unsigned __int128;
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal: left to the long double way
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = biased - 1075;
  const WidePower* powers = WidePowersOfTen();
  const std::uint64_t low = kPowersOfTenU64[precision];
  const std::uint64_t high = kPowersOfTenU64[precision + 1];
  int e = FirstDecimalExponent(magnitude);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = precision - e;
    if (k < kPowerMin || k > kPowerMax) return false;
    const WidePower& p = powers[k - kPowerMin];
    const int u = -(q + p.exponent + 64);
    if (u < kWideMinFraction || u > 120) return false;
    const U128 w = static_cast<U128>(m) * p.high + ((static_cast<U128>(m) * p.low) >> 64);
    // r * 2^kWideMinFraction, one more unit low at most; r < 2^57, so its
    // integer part and its fraction each fit a word.
    const U128 v = w >> (u - kWideMinFraction);
    const std::uint64_t whole = static_cast<std::uint64_t>(v >> kWideMinFraction);
    if (whole >= high) {
      ++e;
      continue;
    }
    if (whole < low) return false;
    const std::uint64_t fraction =
        static_cast<std::uint64_t>(v) & ((std::uint64_t{1} << kWideMinFraction) - 1);
    const std::uint64_t half = std::uint64_t{1} << (kWideMinFraction - 1);
    const std::uint64_t slack = std::uint64_t{1} << (kWideMinFraction - 50);
    const std::uint64_t away = fraction >= half ? fraction - half : half - fraction;
    if (away < slack) return false;
    *digits = whole + (fraction >= half ? 1 : 0);
    *exponent = e;
    return true;
  }
  return false;
}

// The same in double arithmetic, for precisions up to kDoubleExpMaxPrecision
// (the export's short formats): no x87 at all. The power is the double
// nearest 10^k (k at most 22 exact) and the product one more rounding, so r
// is off by less than r * 2^-51; with r below 10^10 < 2^34 that is far under
// the slack of high * 2^-50. Powers beyond the double range (subnormal
// magnitudes) are left to the long double way.
constexpr int kDoubleExpMaxPrecision = 9;

const double* DoublePowersOfTen() {  // 10^k for k in [0, 308]
  static const std::vector<double> table = [] {
    std::vector<double> t(309);
    char text[8];
    for (int k = 0; k <= 308; ++k) {
      text[0] = '1';
      text[1] = 'e';
      const auto end = std::to_chars(text + 2, text + sizeof text, k).ptr;
      std::from_chars(text, end, t[k]);  // correctly rounded
    }
    return t;
  }();
  return table.data();
}

bool ExpDigitsDouble(double magnitude, int precision, std::uint64_t* digits, int* exponent) {
  int e = FirstDecimalExponent(magnitude);
  const double* powers = DoublePowersOfTen();
  const double low = powers[precision];
  const double high = powers[precision + 1];
  const double slack = high * 0x1p-50;
  double r = 0.0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = precision - e;
    if (k < -308 || k > 308) return false;
    r = k >= 0 ? magnitude * powers[k] : magnitude / powers[-k];
    if (r < high) break;
    ++e;
  }
  if (r < low + slack || r >= high - slack) return false;
  // r < 2^34: adding 2^52 rounds it to an integer, exactly.
  const double rounded = (r + 0x1p52) - 0x1p52;
  const double away = r - rounded;  // exact, in [-0.5, 0.5]
  if (away > 0.5 - slack || away < slack - 0.5) return false;
  *digits = static_cast<std::uint64_t>(rounded);
  *exponent = e;
  return true;
}

// "d.ddd" of the P + 1 digits of `digits` (P = `precision`, at most 15).
void WriteDigitsWithPoint(char* out, std::uint64_t digits, int precision) {
  char all[16];
  WriteEightDigits(all, static_cast<std::uint32_t>(digits / 100000000));
  WriteEightDigits(all + 8, static_cast<std::uint32_t>(digits % 100000000));
  const char* first = all + 16 - (precision + 1);
  out[0] = first[0];
  out[1] = '.';
  // The export's usual precision as a fixed-size copy, which compiles to
  // moves; any other by length.
  if (precision == 6) {
    std::memcpy(out + 2, first + 1, 6);
  } else {
    std::memcpy(out + 2, first + 1, static_cast<std::size_t>(precision));
  }
}

// The same for the 16 digits of precision 15 (the text output's), on a
// little-endian machine: two words of eight digits, the first shifted one
// byte on to leave room for the point, which the second then follows.
void WriteSixteenDigitsWithPoint(char* out, std::uint64_t digits) {
  const std::uint64_t high = EightDigitsWord(static_cast<std::uint32_t>(digits / 100000000));
  const std::uint64_t low = EightDigitsWord(static_cast<std::uint32_t>(digits % 100000000));
  out[0] = static_cast<char>(high & 0xFF);
  out[1] = '.';
  const std::uint64_t rest = high >> 8;  // seven digits; the eighth byte is overwritten
  std::memcpy(out + 2, &rest, 8);
  std::memcpy(out + 9, &low, 8);
}

// Writes "d.ddd" and the exponent "e+XXX" of `magnitude` (finite, >= 0) with
// `precision` digits after the point, and returns true; false, writing
// nothing, when the result could not be sure.
bool WriteExpBodyFast(char* out, double magnitude, int precision, bool upper) {
  if (precision < 1 || precision > kFastExpMaxPrecision) return false;
  int e = 0;
  std::uint64_t digits = 0;
  if (magnitude != 0.0) {
    const bool sure = precision <= kDoubleExpMaxPrecision
                          ? ExpDigitsDouble(magnitude, precision, &digits, &e) ||
                                ExpDigitsLongDouble(magnitude, precision, &digits, &e)
                          : ExpDigitsWide(magnitude, precision, &digits, &e) ||
                                ExpDigitsLongDouble(magnitude, precision, &digits, &e);
    if (!sure) return false;
    if (digits == kPowersOfTenU64[precision + 1]) {  // rounded up to 10^(P+1)
      digits /= 10;
      ++e;
    }
  }
  // d.ddd: the leading digit, the point, then the other digits.
  if (precision == 15 && std::endian::native == std::endian::little) {
    WriteSixteenDigitsWithPoint(out, digits);
  } else {
    WriteDigitsWithPoint(out, digits, precision);
  }
  char* p = out + precision + 2;
  *p++ = upper ? 'E' : 'e';
  *p++ = e < 0 ? '-' : '+';
  const int x = e < 0 ? -e : e;
  p[0] = static_cast<char>('0' + x / 100);
  p[1] = static_cast<char>('0' + x / 10 % 10);
  p[2] = static_cast<char>('0' + x % 10);
  return true;
}

// The plain way, by to_chars.
void WriteExpBody(char* out, double magnitude, int precision, bool alternate, bool upper) {
  if (WriteExpBodyFast(out, magnitude, precision, upper)) return;
  char* end = std::to_chars(out, out + ExpBodySize(precision, alternate), magnitude,
                            std::chars_format::scientific, precision).ptr;
  char* e = out + (precision > 0 ? precision + 2 : 1);
  if (upper) *e = 'E';
  end = WidenExponent(end);
  if (precision == 0 && alternate) InsertPoint(out + 1, end);
}

// "ddd.ddd" with `precision` digits after the point.
std::size_t FixedBody(char* out, double magnitude, int precision, bool alternate) {
  char* end = std::to_chars(out, out + 310 + precision, magnitude, std::chars_format::fixed,
                            precision).ptr;
  if (precision == 0 && alternate) *end++ = '.';
  return static_cast<std::size_t>(end - out);
}

// %g: `precision` significant digits, in fixed form when the exponent X of
// the rounded value satisfies precision > X >= -4, else in exponent form;
// trailing zeros (and a bare point) go unless `alternate`.
std::size_t GeneralBody(char* out, double magnitude, int precision, bool alternate, bool upper) {
  const int p = precision < 0 ? kDefaultPrecision : (precision == 0 ? 1 : precision);
  char* end = std::to_chars(out, out + p + 7, magnitude, std::chars_format::scientific, p - 1).ptr;
  char* e = out + (p > 1 ? p + 1 : 1);
  int x = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, x);

  if (p > x && x >= -4) {
    // The p digits, joined, then the point placed after digit x (x >= 0) or
    // "0." and -x-1 zeros placed before them (x < 0).
    if (p > 1) std::memmove(out + 1, out + 2, static_cast<std::size_t>(p - 1));
    if (x >= 0) {
      end = InsertPoint(out + x + 1, out + p);
    } else {
      const int shift = 1 - x;
      std::memmove(out + shift, out, static_cast<std::size_t>(p));
      out[0] = '0';
      out[1] = '.';
      std::memset(out + 2, '0', static_cast<std::size_t>(shift - 2));
      end = out + shift + p;
    }
    if (!alternate) {
      while (end[-1] == '0') --end;
      if (end[-1] == '.') --end;
    }
    return static_cast<std::size_t>(end - out);
  }

  // Exponent form: the mantissa trimmed, then the exponent moved up to it.
  char* mantissa_end = e;
  if (!alternate) {
    if (p > 1) {
      while (mantissa_end[-1] == '0') --mantissa_end;
      if (mantissa_end[-1] == '.') --mantissa_end;
    }
  } else if (p == 1) {
    end = InsertPoint(out + 1, end);
    ++e;
    mantissa_end = e;
  }
  const std::size_t exp_len = static_cast<std::size_t>(end - e);
  std::memmove(mantissa_end, e, exp_len);
  if (upper) *mantissa_end = 'E';
  return static_cast<std::size_t>(WidenExponent(mantissa_end + exp_len) - out);
}

// %a: "h.hhhp+d" from to_chars (the "0x" is the prefix); exact unless a
// precision is given.
std::size_t HexBody(char* out, double magnitude, int precision, bool alternate, bool upper) {
  char* const last = out + std::max(precision, 13) + 9;
  char* end = precision < 0
                  ? std::to_chars(out, last, magnitude, std::chars_format::hex).ptr
                  : std::to_chars(out, last, magnitude, std::chars_format::hex, precision).ptr;
  if (alternate && (end - out < 2 || out[1] != '.')) end = InsertPoint(out + 1, end);
  if (upper) std::transform(out, end, out, ToUpper);
  return static_cast<std::size_t>(end - out);
}

// "inf" / "nan", padded with blanks only.
std::size_t FormatNonFinite(char* out, double value, const NumberSpec& spec) {
  const bool upper = IsUpperConversion(spec.conversion);
  std::memcpy(out, std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"), 3);
  return Place(out, 3, SignChar(std::signbit(value), spec), {}, spec, false);
}

// The hot path: the field length is known before any digit is written.
// `pad` blanks at `out`, before the `len` characters of the number: a short
// pad (the text output's one or two) as one store of eight blanks, which the
// number then overwrites, where the field has room for them.
void PadWithBlanks(char* out, std::size_t pad, std::size_t len) {
  if (pad <= 8 && pad + len >= 8) {
    std::memcpy(out, "        ", 8);
  } else {
    std::memset(out, ' ', pad);
  }
}

std::size_t FormatExp(char* out, double value, const NumberSpec& spec) {
  const int precision = spec.precision < 0 ? kDefaultPrecision : spec.precision;
  const char sign = SignChar(std::signbit(value), spec);
  const std::size_t body = ExpBodySize(precision, spec.alternate);
  const std::size_t len = body + (sign ? 1 : 0);
  const std::size_t width = FieldWidth(spec);
  const std::size_t pad = width > len ? width - len : 0;
  const bool upper = spec.conversion == 'E';
  if (spec.left) {
    char* p = PutHead(out, sign, {});
    WriteExpBody(p, std::fabs(value), precision, spec.alternate, upper);
    std::memset(p + body, ' ', pad);
  } else {
    char* p = out;
    if (spec.zero) {
      p = PutHead(p, sign, {});
      std::memset(p, '0', pad);
      p += pad;
    } else {
      PadWithBlanks(p, pad, len);
      p = PutHead(p + pad, sign, {});
    }
    WriteExpBody(p, std::fabs(value), precision, spec.alternate, upper);
  }
  return len + pad;
}

// ---- Integers ------------------------------------------------------------

// The value cut to the bits of an h or hh length, as C converts it.
long long Narrow(long long value, const NumberSpec& spec) {
  const bool is_signed = spec.conversion == 'd' || spec.conversion == 'i';
  if (spec.length_bits == 8) {
    return is_signed ? static_cast<signed char>(value) : static_cast<unsigned char>(value);
  }
  if (spec.length_bits == 16) {
    return is_signed ? static_cast<short>(value) : static_cast<unsigned short>(value);
  }
  return value;
}

long long ClampToLongLong(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

// Pads `text` to the field width with blanks (%s and %c).
void AppendPadded(std::string& out, std::string_view text, const NumberSpec& spec) {
  const std::size_t width = FieldWidth(spec);
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!spec.left) out.append(pad, ' ');
  out.append(text);
  if (spec.left) out.append(pad, ' ');
}

// ---- Directives ----------------------------------------------------------

// One directive as written: the parsed conversion and what checked mode inspects.
struct Directive {
  NumberSpec spec;
  std::size_t end = 0;      // index just past the directive
  bool complete = false;    // a conversion character was found
  bool width_star = false;
  bool precision_star = false;
  bool has_flags_or_field = false;
  std::string_view length;  // "", "h", "hh", "l", "ll", "L", "j", "z", "t"
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits at `text[*i]`, held below kMaxField.
int ReadField(std::string_view text, std::size_t* i) {
  int value = 0;
  while (*i < text.size() && IsDigit(text[*i])) {
    value = std::min(kMaxField, value * 10 + (text[*i] - '0'));
    ++*i;
  }
  return value;
}

// Parses the directive whose '%' is at `text[start]`; conversion '%' is "%%".
Directive ParseDirective(std::string_view text, std::size_t start) {
  Directive d;
  std::size_t i = start + 1;
  // Flags.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-') d.spec.left = true;
    else if (c == '+') d.spec.plus = true;
    else if (c == ' ') d.spec.space = true;
    else if (c == '#') d.spec.alternate = true;
    else if (c == '0') d.spec.zero = true;
    else break;
  }
  // Width and precision.
  if (i < text.size() && text[i] == '*') {
    d.width_star = true;
    ++i;
  } else {
    d.spec.width = ReadField(text, &i);
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] == '*') {
      d.precision_star = true;
      ++i;
    } else {
      d.spec.precision = ReadField(text, &i);
    }
  }
  d.has_flags_or_field = i != start + 1;
  // Length.
  const std::size_t length_start = i;
  if (i < text.size()) {
    const char c = text[i];
    if (c == 'h' || c == 'l') {
      ++i;
      if (i < text.size() && text[i] == c) ++i;
    } else if (c == 'L' || c == 'j' || c == 'z' || c == 't') {
      ++i;
    }
  }
  d.length = text.substr(length_start, i - length_start);
  if (d.length == "h") d.spec.length_bits = 16;
  if (d.length == "hh") d.spec.length_bits = 8;
  // Conversion.
  if (i < text.size()) {
    d.spec.conversion = text[i++];
    d.complete = true;
  }
  d.end = i;
  return d;
}

bool IsKnownConversion(char c) {
  return IsFloatConversion(c) || IsIntConversion(c) || c == 's' || c == 'c';
}

// The integer an argument holds for an integer conversion: 0 for another
// kind; a 32-bit argument read by u, x or X keeps its 32 bits, as in C.
long long IntegerOf(const FormatArg* arg, const NumberSpec& spec) {
  if (arg == nullptr || arg->kind() == FormatArg::Kind::kDouble ||
      arg->kind() == FormatArg::Kind::kText) {
    return 0;
  }
  const long long v = arg->AsInt();
  const bool is_unsigned =
      spec.conversion == 'u' || spec.conversion == 'x' || spec.conversion == 'X';
  if (is_unsigned && spec.length_bits == 0 && arg->bits() == 32) {
    return static_cast<long long>(static_cast<std::uint32_t>(v));
  }
  return v;
}

// Appends one number through a formatter of the fast path: on the stack when
// it fits, else straight into the string.
template <typename Writer>
void AppendNumber(std::string& out, const NumberSpec& spec, Writer write) {
  const std::size_t size = FormattedSize(spec);
  if (size <= kStackChars) {
    char buf[kStackChars];
    out.append(buf, write(buf));
  } else {
    const std::size_t old = out.size();
    out.resize(old + size);
    out.resize(old + write(out.data() + old));
  }
}

// Prints one conversion of `spec` with `arg` (nullptr: none given).
void AppendConversion(std::string& out, const NumberSpec& spec, const FormatArg* arg) {
  const char c = spec.conversion;
  if (c == 's') {
    std::string_view text;
    if (arg != nullptr && arg->kind() == FormatArg::Kind::kText) text = arg->AsText();
    if (spec.precision >= 0) text = text.substr(0, static_cast<std::size_t>(spec.precision));
    AppendPadded(out, text, spec);
  } else if (c == 'c') {
    const char ch = static_cast<char>(IntegerOf(arg, spec));
    AppendPadded(out, std::string_view(&ch, 1), spec);
  } else if (IsFloatConversion(c)) {
    const double v =
        (arg != nullptr && arg->kind() == FormatArg::Kind::kDouble) ? arg->AsDouble() : 0.0;
    AppendNumber(out, spec, [&](char* p) { return FormatDouble(p, v, spec); });
  } else {
    const long long v = IntegerOf(arg, spec);
    AppendNumber(out, spec, [&](char* p) { return FormatInt(p, v, spec); });
  }
}

// The value of a '*' width or precision.
int StarValue(const FormatArg* arg) {
  if (arg == nullptr || arg->kind() == FormatArg::Kind::kDouble ||
      arg->kind() == FormatArg::Kind::kText) {
    return 0;
  }
  return static_cast<int>(std::clamp<long long>(arg->AsInt(), -kMaxField, kMaxField));
}

// ---- Checked mode ----------------------------------------------------------

const char* ClassConversions(ArgClass c) {
  switch (c) {
    case ArgClass::kFloating: return "e, E, f, F, g, G, a or A";
    case ArgClass::kInteger: return "d, i, u, x or X";
    case ArgClass::kText: return "s";
    case ArgClass::kChar: return "c";
  }
  return "";
}

bool TakesClass(char conversion, ArgClass c) {
  switch (c) {
    case ArgClass::kFloating: return IsFloatConversion(conversion);
    case ArgClass::kInteger: return IsIntConversion(conversion);
    case ArgClass::kText: return conversion == 's';
    case ArgClass::kChar: return conversion == 'c';
  }
  return false;
}

bool TakesLength(std::string_view length, ArgClass c) {
  if (length.empty()) return true;
  switch (c) {
    case ArgClass::kFloating: return length == "l" || length == "L";
    case ArgClass::kInteger:
      return length == "h" || length == "hh" || length == "l" || length == "ll";
    default: return false;
  }
}

const char* ClassLengths(ArgClass c) {
  switch (c) {
    case ArgClass::kFloating: return "a length other than l or L";
    case ArgClass::kInteger: return "a length other than h, hh, l or ll";
    default: return "a length";
  }
}

// Why directive `d` cannot stand as conversion `index` for `expected`; empty
// when it can.
std::string CheckDirective(const Directive& d, std::size_t index,
                           std::span<const ArgClass> expected) {
  if (!d.complete) {
    return (!d.has_flags_or_field && d.length.empty()) ? "a lone '%' at the end"
                                                       : "an unfinished conversion at the end";
  }
  if (d.width_star || d.precision_star) return "'*' for a width or precision";
  const char c = d.spec.conversion;
  if (c == '%') return "a '%' conversion with flags, width or precision";
  if (c == 'n') return "the conversion %n";
  if (c == 'p') return "the conversion %p";
  if (!IsKnownConversion(c)) {
    if (c > ' ' && c < 0x7f) return Format("an unknown conversion '%c'", c);
    return "an unknown conversion";
  }
  if (index >= expected.size()) {
    if (expected.empty()) return "a conversion where only text and \"%%\" may stand";
    return Format("more conversions than the %d expected", static_cast<int>(expected.size()));
  }
  const ArgClass want = expected[index];
  if (!TakesClass(c, want)) return Format("a conversion other than %s", ClassConversions(want));
  if (!TakesLength(d.length, want)) {
    return Format("%s before %s", ClassLengths(want), ClassConversions(want));
  }
  if (d.spec.width > kMaxCheckedField || d.spec.precision > kMaxCheckedField) {
    return Format("a width or precision above %d", kMaxCheckedField);
  }
  return {};
}

}  // namespace

// ---- Fast path -------------------------------------------------------------

std::size_t FormattedSize(const NumberSpec& spec) {
  const std::size_t p = spec.precision < 0 ? kDefaultPrecision
                                           : static_cast<std::size_t>(spec.precision);
  std::size_t size = 0;
  switch (spec.conversion) {
    case 'e': case 'E': case 'g': case 'G':
      size = 1 + ExpBodySize(static_cast<int>(std::max<std::size_t>(p, 1)), true);
      break;
    case 'f': case 'F':
      size = 1 + 309 + 1 + p;
      break;
    case 'a': case 'A':
      size = 1 + 2 + std::max<std::size_t>(p, 13) + 9;
      break;
    case 'c':
      size = 1;
      break;
    default:  // integers
      size = 1 + 2 + std::max<std::size_t>(p, 20);
      break;
  }
  return std::max(size, FieldWidth(spec));
}

std::size_t FormatRawValue(char* out, double value) {
  constexpr NumberSpec kRawValueSpec{'e', false, false, false, false, false, 24, 15};
  if (std::isfinite(value)) {
    const bool negative = std::signbit(value);
    if (WriteExpBodyFast(out + 2, std::fabs(value), 15, false)) {
      out[0] = ' ';
      out[1] = negative ? '-' : ' ';
      return 24;
    }
  }
  return FormatDouble(out, value, kRawValueSpec);
}

std::size_t FormatDouble(char* out, double value, const NumberSpec& spec) {
  const char c = spec.conversion;
  if (!IsFloatConversion(c)) return FormatInt(out, ClampToLongLong(value), spec);
  if (!std::isfinite(value)) return FormatNonFinite(out, value, spec);
  if (c == 'e' || c == 'E') return FormatExp(out, value, spec);

  const double magnitude = std::fabs(value);
  const bool upper = IsUpperConversion(c);
  std::size_t body = 0;
  std::string_view prefix;
  if (c == 'f' || c == 'F') {
    body = FixedBody(out, magnitude, spec.precision < 0 ? kDefaultPrecision : spec.precision,
                     spec.alternate);
  } else if (c == 'g' || c == 'G') {
    body = GeneralBody(out, magnitude, spec.precision, spec.alternate, upper);
  } else {
    body = HexBody(out, magnitude, spec.precision, spec.alternate, upper);
    prefix = upper ? "0X" : "0x";
  }
  return Place(out, body, SignChar(std::signbit(value), spec), prefix, spec, true);
}

std::size_t FormatInt(char* out, long long value, const NumberSpec& spec) {
  const char c = spec.conversion;
  if (IsFloatConversion(c)) return FormatDouble(out, static_cast<double>(value), spec);
  if (c == 'c') {
    out[0] = static_cast<char>(value);
    return Place(out, 1, 0, {}, spec, false);
  }

  value = Narrow(value, spec);
  const bool is_signed = c != 'u' && c != 'x' && c != 'X';
  const bool negative = is_signed && value < 0;
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (negative) magnitude = 0 - magnitude;

  // Digits, widened with zeros to the precision; precision 0 prints no digit for 0.
  char digits[24];
  const int base = (c == 'x' || c == 'X') ? 16 : 10;
  std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude,
                                                         base).ptr - digits);
  if (spec.precision == 0 && magnitude == 0) n = 0;
  if (c == 'X') std::transform(digits, digits + n, digits, ToUpper);
  const std::size_t precision = spec.precision < 0 ? 1 : static_cast<std::size_t>(spec.precision);
  const std::size_t zeros = precision > n ? precision - n : 0;
  std::memset(out, '0', zeros);
  std::memcpy(out + zeros, digits, n);

  std::string_view prefix;
  if (spec.alternate && magnitude != 0) {
    if (c == 'x') prefix = "0x";
    if (c == 'X') prefix = "0X";
  }
  const char sign = is_signed ? SignChar(negative, spec) : 0;
  return Place(out, zeros + n, sign, prefix, spec, spec.precision < 0);
}

// ---- Trusted formats -------------------------------------------------------

void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  std::size_t next = 0;  // the next argument
  auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, percent - i));
    Directive d = ParseDirective(format, percent);
    i = d.end;
    if (!d.complete) {  // an unfinished directive prints as written
      out.append(format.substr(percent));
      break;
    }
    if (d.width_star) {
      const int w = StarValue(take());
      if (w < 0) d.spec.left = true;
      d.spec.width = w < 0 ? -w : w;
    }
    if (d.precision_star) {
      const int p = StarValue(take());
      d.spec.precision = p < 0 ? -1 : p;
    }
    if (d.spec.conversion == '%') {
      out.push_back('%');
    } else if (IsKnownConversion(d.spec.conversion)) {
      AppendConversion(out, d.spec, take());
    } else {  // an unknown conversion prints as written
      out.append(format.substr(percent, d.end - percent));
    }
  }
}

// ---- Checked formats -------------------------------------------------------

bool CompileFormat(std::string_view format, std::span<const ArgClass> expected,
                   CompiledFormat* out, std::string* error) {
  CompiledFormat compiled;
  CompiledFormat::Piece piece;
  std::size_t conversions = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      piece.literal.append(format.substr(i));
      break;
    }
    piece.literal.append(format.substr(i, percent - i));
    if (percent + 1 < format.size() && format[percent + 1] == '%') {
      piece.literal.push_back('%');
      i = percent + 2;
      continue;
    }
    const Directive d = ParseDirective(format, percent);
    std::string why = CheckDirective(d, conversions, expected);
    if (!why.empty()) {
      if (error != nullptr) *error = std::move(why);
      return false;
    }
    piece.has_conversion = true;
    piece.spec = d.spec;
    compiled.pieces.push_back(std::move(piece));
    piece = CompiledFormat::Piece();
    ++conversions;
    i = d.end;
  }
  if (conversions < expected.size()) {
    if (error != nullptr) {
      *error = Format("fewer conversions than the %d expected", static_cast<int>(expected.size()));
    }
    return false;
  }
  if (!piece.literal.empty()) compiled.pieces.push_back(std::move(piece));
  *out = std::move(compiled);
  return true;
}

void AppendCompiled(std::string& out, const CompiledFormat& format,
                    std::span<const FormatArg> args) {
  std::size_t next = 0;
  for (const CompiledFormat::Piece& piece : format.pieces) {
    out.append(piece.literal);
    if (!piece.has_conversion) continue;
    AppendConversion(out, piece.spec, next < args.size() ? &args[next] : nullptr);
    ++next;
  }
}

}  // namespace tracemill
