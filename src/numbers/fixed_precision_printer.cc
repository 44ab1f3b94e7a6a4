// The digits: the decimal exponent from the binary one and one comparison,
// one 64 x 128-bit product per value, then the digits eight at a time in the
// lanes of one word, and the field laid out in whole words. The sign goes
// to a place fixed in advance wherever it can, so that a column of values
// of either sign costs no mispredicted branch.
#include "numbers/fixed_precision_printer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/decimal_digits.h"
#include "numbers/little_endian.h"
#include "numbers/powers_of_ten.h"

namespace tracemill {

namespace {

using U128 = unsigned __int128;

constexpr int kMaxExpPrecision = 16;
constexpr int kMaxGeneralPrecision = 17;
constexpr int kMaxFixedPrecision = 17;
constexpr int kDefaultPrecision = 6;
// The bytes past a field that the digits' whole-word stores may overwrite.
constexpr std::size_t kSlack = 8;

// T is 10^k exactly for k up to kExactMax: 5^55 < 2^128.
constexpr int kExactMax = 55;
// For k down to -kExactSideMax, (2 N + 1) * 5^-k fits 128 bits (5^27 < 2^63).
constexpr int kExactSideMax = 27;

// |v| = m * 2^q, m in [2^52, 2^53): subnormals shifted up to 53 bits.
struct Binary {
  std::uint64_t m;
  int q;
};

Binary Decompose(double magnitude) {  // REQUIRES: finite, > 0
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
constexpr int kBinaryMin = -1074, kBinaryMax = 1023;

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

constexpr ExponentSteps kExponentSteps = MakeExponentSteps();

int DecimalExponent(Binary v) {
  const int b = v.q + 52;
  return Log10Pow2(b) + (v.m >= kExponentSteps.least_m[b - kBinaryMin] ? 1 : 0);
}

// 5^j for j in [0, kExactSideMax].
std::uint64_t Pow5(int j) {
  std::uint64_t p = 1;
  for (int i = 0; i < j; ++i) p *= 5;
  return p;
}

// Whether m * 2^c exceeds (= 1), equals (= 0) or falls short of (= -1) r.
int CompareScaled(std::uint64_t m, int c, U128 r) {
  if (c >= 0) {
    if (c + 64 - std::countl_zero(m) > 128) return 1;  // at least 2^128 > r
    const U128 l = static_cast<U128>(m) << c;
    return l > r ? 1 : (l == r ? 0 : -1);
  }
  const int up = -c;  // compare m with r * 2^up
  const int r_bits = 128 - (static_cast<std::uint64_t>(r >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(r >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(r)));
  if (r_bits + up > 64) return -1;  // r * 2^up >= 2^64 > m
  const std::uint64_t s = static_cast<std::uint64_t>(r) << up;
  return m > s ? 1 : (m == s ? 0 : -1);
}

// round(m * 2^q * 10^k), ties to even, into *n; false where it is 2^62 or
// more, or where the rounding cannot be decided here.
//
// With m shifted up to 64 bits (m' = m * 2^11), F = m' * T has 191 or 192
// bits, f2 f1 f0 from the top, and the value is F / 2^(128 + d): the integer
// part is f2 >> d and the fraction the d low bits of f2 (`rest`), then f1
// and f0. For values of at least 1, d is below 64. The exact F is below
// m' * T + m', less than one unit of f1 more.
bool RoundScaled(Binary v, int k, std::uint64_t* n) {
  const PowerOfTen& p = PowerOfTenCut(k);
  const std::uint64_t m = v.m << 11;
  const U128 lo = static_cast<U128>(m) * p.low;
  const U128 hi = static_cast<U128>(m) * p.high;
  const std::uint64_t f0 = static_cast<std::uint64_t>(lo);
  const U128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
  const std::uint64_t f1 = static_cast<std::uint64_t>(mid);
  const std::uint64_t f2 =
      static_cast<std::uint64_t>(hi >> 64) + static_cast<std::uint64_t>(mid >> 64);
  const int d = -(v.q - 11 + p.exponent) - 128;
  std::uint64_t whole, rest, half;
  if (d >= 2 && d < 64) {
    whole = f2 >> d;
    rest = f2 & ((std::uint64_t{1} << d) - 1);
    half = std::uint64_t{1} << (d - 1);
  } else if (d == 64) {  // in [1/4, 1)
    whole = 0;
    rest = f2;
    half = std::uint64_t{1} << 63;
  } else if (d > 64) {  // below 1/2
    *n = 0;
    return true;
  } else {
    return false;  // 2^62 or more
  }
  // Away from the half by a unit of `rest` or more, the side is plain, and
  // taken without a branch; at the half, or a unit below it, the tie and
  // the error decide.
  if (rest + 1 - half > 1) {
    *n = whole + (rest > half ? 1 : 0);
    return true;
  }
  const bool exact = k >= 0 && k <= kExactMax;
  bool up;
  if (rest == half) {
    // Above the half (an inexact F is below the exact value), or a tie.
    up = (f1 != 0 || f0 != 0 || !exact) ? true : (whole & 1) != 0;
  } else if (exact || f1 != ~std::uint64_t{0} || f0 <= ~std::uint64_t{0} - m) {
    up = false;  // below the half even with the error added
  } else if (k < 0 && k >= -kExactSideMax) {
    // Within the error below the half: m * 2^q / 10^j against N + 1/2.
    const int j = -k;
    const U128 r = static_cast<U128>(2 * static_cast<U128>(whole) + 1) * Pow5(j);
    const int side = CompareScaled(v.m, v.q - j + 1, r);
    up = side > 0 || (side == 0 && (whole & 1) != 0);
  } else {
    return false;
  }
  *n = whole + (up ? 1 : 0);
  return true;
}

// The digits of "%.Pe" as N in [10^P, 10^(P+1)) and the decimal exponent;
// 0 and 0 for zero. False where RoundScaled is.
bool ExpDigits(double magnitude, int precision, std::uint64_t* n, int* exponent) {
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

// Writes the `count` (1 to 20) digits of n < 10^count, zeros in front,
// from `out` on, in whole words of eight: up to 7 bytes after the digits are
// overwritten too. Every store is of a whole word and no wide load follows,
// so that no load waits for stores it cannot forward from.
void WriteDigits(char* out, std::uint64_t n, int count) {
  if (count <= 8) {
    // The word's low bytes are the leading zeros of eight digits: dropped.
    StoreLittle(out, EightDigitsWord(static_cast<std::uint32_t>(n)) >> (8 * (8 - count)));
  } else if (count <= 16) {
    StoreLittle(out, EightDigitsWord(static_cast<std::uint32_t>(n / kPowersOfTenU64[8])) >> (8 * (16 - count)));
    StoreLittle(out + count - 8, EightDigitsWord(static_cast<std::uint32_t>(n % kPowersOfTenU64[8])));
  } else {
    const std::uint64_t high = n / kPowersOfTenU64[8];
    StoreLittle(out,
                EightDigitsWord(static_cast<std::uint32_t>(high / kPowersOfTenU64[8])) >> (8 * (24 - count)));
    StoreLittle(out + count - 16, EightDigitsWord(static_cast<std::uint32_t>(high % kPowersOfTenU64[8])));
    StoreLittle(out + count - 8, EightDigitsWord(static_cast<std::uint32_t>(n % kPowersOfTenU64[8])));
  }
}

int DigitCount(std::uint64_t n) {  // at least 1
  int count = 1;
  while (count < 20 && n >= kPowersOfTenU64[count]) ++count;
  return count;
}

// Writes n bytes of `c`: up to 16 in two overlapping words, more by memset.
void Fill(char* out, char c, std::size_t n) {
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
void FillOver(char* out, char c, std::size_t n) {
  if (n <= 8) {
    const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    std::memcpy(out, &word, 8);
  } else {
    Fill(out, c, n);
  }
}

// The exponents "e+XXX" of -kExponentMax to kExponentMax (a double's are
// -324 to 308), as the bytes of words, "e" first.
constexpr int kExponentMax = 330;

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

constexpr ExponentTexts kExponentTexts = MakeExponentTexts();

// "e+XXX" ("E+XXX" for `upper`), as one word: up to 3 bytes after it are
// overwritten. Returns the end.
char* WriteExponent(char* out, int e, bool upper) {
  // 'e' ^ 0x20 is 'E'.
  const std::uint64_t word = kExponentTexts.words[e + kExponentMax] ^ (upper ? 0x20 : 0);
  StoreLittle(out, word);
  return out + 5;
}

// "d.ddd" (or "d" without a point) of the `count` digits of n; returns the
// end. Up to 7 bytes after it are overwritten.
char* WriteLeadingDigit(char* out, std::uint64_t n, int count, bool point) {
  WriteDigits(out + 1, n, count);
  out[0] = out[1];
  if (!point) return out + 1;
  out[1] = '.';
  return out + count + 1;
}

// "ddd.ddd": the `count` digits of n with a point after the first `whole`;
// returns the end. Up to 7 bytes after it are overwritten.
char* WriteWithPoint(char* out, std::uint64_t n, int count, int whole) {
  WriteDigits(out + 1, n, count);
  for (int i = 0; i < whole; ++i) out[i] = out[i + 1];
  out[whole] = '.';
  return out + count + 1;
}

// Drops trailing zeros, and then a bare point. REQUIRES: a point is in the
// digits before `end`.
char* TrimZeros(char* end) {
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return end;
}

}  // namespace

bool FixedPrecisionPrinter::Serves(const NumberSpec& spec) {
  const int p = spec.precision < 0 ? kDefaultPrecision : spec.precision;
  switch (spec.conversion) {
    case 'e':
    case 'E':
      return p <= kMaxExpPrecision;
    case 'g':
    case 'G':
      return p <= kMaxGeneralPrecision;
    case 'f':
    case 'F':
      return p <= kMaxFixedPrecision;
    default:
      return false;
  }
}

FixedPrecisionPrinter::FixedPrecisionPrinter(const NumberSpec& spec)
    : spec_(spec),
      style_(Style::kOther),
      precision_(spec.precision < 0 ? kDefaultPrecision : spec.precision),
      upper_(spec.conversion == 'E' || spec.conversion == 'F' || spec.conversion == 'G'),
      plus_sign_(spec.plus ? '+' : (spec.space ? ' ' : 0)),
      width_(spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0),
      exp_len_(1 + (precision_ > 0 || spec.alternate ? 1 : 0) +
               static_cast<std::size_t>(precision_) + 5),
      max_size_(FormattedSize(spec) + kSlack) {
  if (Serves(spec)) {
    switch (spec.conversion) {
      case 'e':
      case 'E':
        style_ = Style::kExp;
        break;
      case 'f':
      case 'F':
        style_ = Style::kFixed;
        break;
      default:
        style_ = Style::kGeneral;
        if (precision_ == 0) precision_ = 1;
        break;
    }
  }
}

std::size_t FixedPrecisionPrinter::Print(char* out, double value) const {
  const std::size_t n = TryPrint(out, value);
  return n != 0 ? n : FormatDouble(out, value, spec_);
}

std::size_t FixedPrecisionPrinter::TryPrint(char* out, double value) const {
  if (style_ == Style::kOther) return 0;
  if (!std::isfinite(value)) return PrintNonFinite(out, value);
  return PrintFinite(out, value);
}

char* FixedPrecisionPrinter::OpenField(char* out, char sign, std::size_t len) const {
  const std::size_t head = sign ? 1 : 0;
  if (!spec_.left && !spec_.zero && width_ > len) {
    // The body ends at the width, the sign (or a blank) just before it.
    const std::size_t start = width_ - len;
    FillOver(out, ' ', start - 1);
    out[start - 1] = sign ? sign : ' ';
    return out + start;
  }
  out[0] = sign;  // without a sign, the body's first byte
  if (!spec_.zero || spec_.left || width_ <= len + head) return out + head;
  const std::size_t pad = width_ - len - head;
  Fill(out + head, '0', pad);
  return out + head + pad;
}

std::size_t FixedPrecisionPrinter::CloseField(char* out, char* end) const {
  const std::size_t len = static_cast<std::size_t>(end - out);
  if (width_ <= len) return len;
  FillOver(end, ' ', width_ - len);  // left-justified: the others reach the width
  return width_;
}

std::size_t FixedPrecisionPrinter::PadAfter(char* out, std::size_t head, std::size_t len,
                                            bool zero_pad) const {
  if (width_ <= head + len) return head + len;
  const std::size_t pad = width_ - head - len;
  if (spec_.left) {
    Fill(out + head + len, ' ', pad);
  } else if (zero_pad && spec_.zero) {
    std::memmove(out + head + pad, out + head, len);
    Fill(out + head, '0', pad);
  } else {
    std::memmove(out + pad, out, head + len);
    Fill(out, ' ', pad);
  }
  return width_;
}

std::size_t FixedPrecisionPrinter::PrintNonFinite(char* out, double value) const {
  const char* text = std::isnan(value) ? (upper_ ? "NAN" : "nan") : (upper_ ? "INF" : "inf");
  const char sign = std::signbit(value) ? '-' : plus_sign_;
  const std::size_t head = sign ? 1 : 0;
  out[0] = sign;
  std::memcpy(out + head, text, 3);
  return PadAfter(out, head, 3, false);
}

std::size_t FixedPrecisionPrinter::PrintFinite(char* out, double value) const {
  const char sign = std::signbit(value) ? '-' : plus_sign_;
  const double magnitude = std::fabs(value);
  const bool point = precision_ > 0 || spec_.alternate;
  if (style_ == Style::kExp) {
    std::uint64_t n;
    int e;
    if (!ExpDigits(magnitude, precision_, &n, &e)) return 0;
    char* body = OpenField(out, sign, exp_len_);
    WriteExponent(WriteLeadingDigit(body, n, precision_ + 1, point), e, upper_);
    return CloseField(out, body + exp_len_);
  }
  if (style_ == Style::kFixed) {
    std::uint64_t n = 0;
    if (magnitude != 0.0) {
      if (!RoundScaled(Decompose(magnitude), precision_, &n) || n >= kPowersOfTenU64[17]) return 0;
    }
    // At least one digit before the point: N with zeros in front.
    const int count = std::max(DigitCount(n), precision_ + 1);
    const std::size_t len = static_cast<std::size_t>(count) + (point ? 1 : 0);
    char* body = OpenField(out, sign, len);
    if (point) {
      WriteWithPoint(body, n, count, count - precision_);
    } else {
      WriteDigits(body, n, count);
    }
    return CloseField(out, body + len);
  }
  // General: p significant digits, fixed where -4 <= X < p, trailing zeros
  // dropped unless '#'. The body's length is known once it is written: it
  // is made after the sign and then moved to its column.
  const int p = precision_;
  std::uint64_t n;
  int x;
  if (!ExpDigits(magnitude, p - 1, &n, &x)) return 0;
  const std::size_t head = sign ? 1 : 0;
  out[0] = sign;
  char* const body = out + head;
  char* end;
  if (x >= -4 && x < p) {
    if (x >= 0) {
      end = WriteWithPoint(body, n, p, x + 1);
    } else {
      body[0] = '0';
      body[1] = '.';
      for (int i = 2; i < 1 - x; ++i) body[i] = '0';
      WriteDigits(body + 1 - x, n, p);
      end = body + 1 - x + p;
    }
    if (!spec_.alternate) end = TrimZeros(end);
  } else {
    end = WriteLeadingDigit(body, n, p, p > 1 || spec_.alternate);
    if (p > 1 && !spec_.alternate) end = TrimZeros(end);
    end = WriteExponent(end, x, upper_);
  }
  return PadAfter(out, head, static_cast<std::size_t>(end - body), true);
}

}  // namespace tracemill
