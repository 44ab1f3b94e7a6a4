// The digits (fixed_precision_digits.h): the decimal exponent from the
// binary one and one comparison, one 64 x 64-bit product per value where it
// decides the rounding (else the whole 64 x 128-bit one, here), then the
// digits eight at a time in the lanes of one word or of a vector, and the
// field laid out in whole words. The sign goes to a place fixed in advance
// wherever it can, so that a column of values of either sign costs no
// mispredicted branch.
#include "numbers/fixed_precision_printer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/decimal_digits.h"
#include "numbers/fixed_precision_digits.h"
#include "numbers/little_endian.h"
#include "numbers/powers_of_ten.h"

namespace tracemill {

using namespace fixed_precision_internal;

namespace {

constexpr int kMaxExpPrecision = 16;
constexpr int kMaxGeneralPrecision = 17;
constexpr int kMaxFixedPrecision = 17;
constexpr int kDefaultPrecision = 6;
// The bytes past a field that the digits' whole-word and vector stores may
// overwrite (an e field's 16 digit bytes from its second byte on pass a body
// of 1 + 1 + P + 5 bytes by 10 - P), and the least room of every field,
// which the %g body's stores need (16 bytes from the body and 8 past its
// end).
constexpr std::size_t kSlack = 16;
constexpr std::size_t kLeastRoom = 32;
// The most significant digits of %g written in whole words.
constexpr int kMaxGeneralWordsPrecision = 15;

// For k down to -kExactSideMax, (2 N + 1) * 5^-k fits 128 bits (5^27 < 2^63).
constexpr int kExactSideMax = 27;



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


}  // namespace

namespace fixed_precision_internal {

bool RoundScaledWhole(Binary v, int k, std::uint64_t* n) {
  const PowerOfTen& p = PowerOfTenCut(k);
  const std::uint64_t m = v.m << 11;
  const int d = -(v.q - 11 + p.exponent) - 128;
  const U128 lo = static_cast<U128>(m) * p.low;
  const U128 hi = static_cast<U128>(m) * p.high;
  const std::uint64_t f0 = static_cast<std::uint64_t>(lo);
  const U128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
  const std::uint64_t f1 = static_cast<std::uint64_t>(mid);
  const std::uint64_t f2 =
      static_cast<std::uint64_t>(hi >> 64) + static_cast<std::uint64_t>(mid >> 64);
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

std::vector<BinadeStep> MakeBinadeSteps(int precision) {
  std::vector<BinadeStep> steps(kBinadeSteps);
  for (int biased = 1; biased < kBinadeSteps - 1; ++biased) {
    const int q = biased - 1075;  // |v| = m * 2^q
    const int b = q + 52;
    BinadeStep& step = steps[static_cast<std::size_t>(biased)];
    step.least_m = kExponentSteps.least_m[b - kBinaryMin];
    step.e0 = Log10Pow2(b);
    for (int up = 0; up < 2; ++up) {
      const PowerOfTen& p = PowerOfTenCut(precision - step.e0 - up);
      const int d = -(q - 11 + p.exponent) - 128;
      step.high[up] = p.high;
      step.shift[up] = d >= 2 && d < 64 ? d : 0;
    }
  }
  return steps;
}

}  // namespace fixed_precision_internal

namespace {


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

// The body of a %g value without '#' of p (at most 15) significant digits
// n and exponent x, in whole words: fixed where -4 <= x < p, trailing zeros
// and a bare point dropped, else d.ddd (trimmed) and the exponent. Returns
// its end, or null where the fixed form with its zeros in front would pass
// 16 bytes. Up to 16 bytes from `body` and 8 past the end are overwritten.
char* WriteGeneralBody(char* body, std::uint64_t n, int p, int x, bool upper) {
  const DigitText text = MakeDigitText(n, p);
  const U128 digits = (static_cast<U128>(text.high) << 64) | text.low;
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  const U128 zeros = ((static_cast<U128>(kZeros) << 64) | kZeros) >> (8 * (16 - p));
  // The place of the last digit that is not 0 (0 for the value zero).
  const U128 nonzero = digits ^ zeros;
  const std::uint64_t top = static_cast<std::uint64_t>(nonzero >> 64);
  const std::uint64_t bottom = static_cast<std::uint64_t>(nonzero);
  const int last = top != 0      ? (127 - std::countl_zero(top)) / 8
                   : bottom != 0 ? (63 - std::countl_zero(bottom)) / 8
                                 : 0;
  auto store = [body](U128 w) {
    StoreLittle(body, static_cast<std::uint64_t>(w));
    StoreLittle(body + 8, static_cast<std::uint64_t>(w >> 64));
  };
  if (x >= 0 && x < p) {
    const int whole = x + 1;
    if (last < whole) {
      store(digits);
      return body + whole;
    }
    const U128 front = (U128{1} << (8 * whole)) - 1;
    store((digits & front) | (static_cast<U128>('.') << (8 * whole)) | ((digits & ~front) << 8));
    return body + last + 2;
  }
  if (x < 0 && x >= -4) {
    // "0." and -x - 1 zeros before the digits.
    const int lead = 1 - x;
    if (lead + p > 16) return nullptr;
    const U128 zero_point = 0x303030302E30ULL & ((std::uint64_t{1} << (8 * lead)) - 1);
    store(zero_point | (digits << (8 * lead)));
    return body + lead + last + 1;
  }
  if (last == 0) {
    store(digits);
    return WriteExponent(body + 1, x, upper);
  }
  store((digits & 0xFF) | (static_cast<U128>('.') << 8) | ((digits >> 8) << 16));
  return WriteExponent(body + last + 2, x, upper);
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
      max_size_(std::max(FormattedSize(spec) + kSlack, kLeastRoom)) {
  if (Serves(spec)) {
    switch (spec.conversion) {
      case 'e':
      case 'E':
        style_ = Style::kExp;
        exp_field_ = !spec.left && !spec.zero && precision_ >= 1 &&
                     precision_ + 1 <= 16 && width_ > exp_len_;
        field_start_ = exp_field_ ? width_ - exp_len_ : 0;
        break;
      case 'f':
      case 'F':
        style_ = Style::kFixed;
        break;
      default:
        style_ = Style::kGeneral;
        if (precision_ == 0) precision_ = 1;
        general_words_ = !spec.alternate && precision_ <= kMaxGeneralWordsPrecision;
        short_general_ = !spec.alternate && precision_ <= kMaxShortGeneralPrecision;
        break;
    }
  }
  if (exp_field_) steps_ = MakeBinadeSteps(precision_);
  if (short_general_) steps_ = MakeBinadeSteps(precision_ - 1);
}

std::size_t FixedPrecisionPrinter::PrintOther(char* out, double value) const {
  if (general_words_ && std::isfinite(value)) {
    // %g in whole words, without the calls of the general way.
    std::uint64_t n;
    int x;
    if (ExpDigits(std::fabs(value), precision_ - 1, &n, &x)) {
      const char sign = std::signbit(value) ? '-' : plus_sign_;
      const std::size_t head = sign ? 1 : 0;
      out[0] = sign;
      char* const end = WriteGeneralBody(out + head, n, precision_, x, upper_);
      if (end != nullptr) {
        const std::size_t len = static_cast<std::size_t>(end - out);
        return width_ <= len ? len : PadAfter(out, head, len - head, true);
      }
    }
  }
  const std::size_t n = TryExact(out, value);
  return n != 0 ? n : FormatDouble(out, value, spec_);
}

std::size_t FixedPrecisionPrinter::TryPrint(char* out, double value) const {
  const std::size_t n = TryFastField(out, value);
  return n != 0 ? n : TryExact(out, value);
}

std::size_t FixedPrecisionPrinter::TryExact(char* out, double value) const {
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
  if (general_words_) {
    end = WriteGeneralBody(body, n, p, x, upper_);
    if (end != nullptr) return PadAfter(out, head, static_cast<std::size_t>(end - body), true);
  }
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
