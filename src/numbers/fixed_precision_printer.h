// The fast printer of one double in a fixed-precision conversion: %e %E %f
// %F %g %G with the flags - + space # 0, a width and a precision, for up to
// 17 significant digits. It writes exactly the bytes of FormatDouble with the
// same spec (three exponent digits, "inf", "-nan", padded with blanks), with
// one product of words per value and no big numbers.
//
// The digits are round(|v| * 10^k), rounded to nearest with ties to even as
// printf rounds the exact binary value: |v| = m * 2^q with m of 64 bits (the
// 53 of the double shifted up), times a 128-bit T cut from 10^k (T * 2^s <=
// 10^k < (T + 1) * 2^s), is a 192-bit product F with m * T <= F_exact <
// m * T + m. Its integer part and fraction are read at the binary point; the
// rounding is decided from the fraction unless the fraction lies within m
// units below the half:
//   - 10^k with k in [0, 55] is exact in T, so F is exact and ties are seen;
//   - for k in [-27, -1] the side of the half is decided exactly by
//     m * 2^(q - k + 1) against (2 N + 1) * 5^-k in 128 bits;
//   - elsewhere no tie can occur (5^|k| would have to divide a 53-bit m, or
//     the digits would pass 10^18), and such a fraction, far rarer than one
//     value in 2^60 (none among all floats), is left to FormatDouble, as are
//     %f values of more than 17 digits.
// A 4-byte float widens exactly to a double, so the one method serves both.
#ifndef TRACEMILL_NUMBERS_FIXED_PRECISION_PRINTER_H_
#define TRACEMILL_NUMBERS_FIXED_PRECISION_PRINTER_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "numbers/fixed_precision_digits.h"
#include "numbers/format.h"

namespace tracemill {

class FixedPrecisionPrinter {
 public:
  /// True when the printer makes the digits of `spec` itself: e or E with a
  /// precision up to 16, g or G up to 17, f or F up to 17 (none: 6).
  static bool Serves(const NumberSpec& spec);

  /// A printer of `spec`; a spec it does not serve prints through
  /// FormatDouble.
  explicit FixedPrecisionPrinter(const NumberSpec& spec);

  /// The room Print needs: FormattedSize of its NumberSpec and a few bytes that
  /// the digits' whole-word stores may overwrite past the field.
  std::size_t MaxSize() const { return max_size_; }

  /// Writes the field of `value` at `out` and returns its length: the bytes
  /// FormatDouble writes (and may overwrite up to MaxSize() bytes).
  /// REQUIRES: `out` has room for MaxSize() bytes.
  [[gnu::always_inline]] std::size_t Print(char* out, double value) const {
    const std::size_t n = TryFastField(out, value);
    return n != 0 ? n : PrintOther(out, value);
  }

  /// The same, but returns 0 and leaves the value to the caller where the
  /// printer does not make the digits itself (a spec it does not serve, a %f
  /// value of more than 17 digits, an undecided rounding).
  std::size_t TryPrint(char* out, double value) const;

 private:
  enum class Style { kExp, kFixed, kGeneral, kOther };

  std::size_t PrintFinite(char* out, double value) const;
  std::size_t PrintNonFinite(char* out, double value) const;
  // The field of a finite value where `exp_field_` holds, inline with the
  // bulk formats' precisions fixed; 0 where the digits are not decided here
  // (and for values not finite).
  [[gnu::always_inline]] std::size_t PrintExpField(char* out, double value) const {
    using fixed_precision_internal::PrintExpFieldOf;
    const char positive = plus_sign_ ? plus_sign_ : ' ';
    switch (precision_) {
      case 15: return PrintExpFieldOf<15>(out, value, 15, steps(), field_start_, positive, upper_);
      case 6: return PrintExpFieldOf<6>(out, value, 6, steps(), field_start_, positive, upper_);
      default:
        return PrintExpFieldOf<0>(out, value, precision_, steps(), field_start_, positive, upper_);
    }
  }
  // The field of a finite value where `short_general_` holds, inline with
  // the usual precisions fixed; 0 where the digits are not decided here (and
  // for values not finite).
  [[gnu::always_inline]] std::size_t PrintShortGeneral(char* out, double value) const {
    switch (precision_) {
      case 9: return PrintShortGeneralOf(out, value, 9);
      case 6: return PrintShortGeneralOf(out, value, 6);
      default: return PrintShortGeneralOf(out, value, precision_);
    }
  }
  [[gnu::always_inline]] std::size_t PrintShortGeneralOf(char* out, double value, int p) const {
    using fixed_precision_internal::ExpDigits;
    std::uint64_t n;
    int x;
    if (!fixed_precision_internal::StepDigits(steps(), p - 1, value, &n, &x)) {
      if (!std::isfinite(value) || !ExpDigits(std::fabs(value), p - 1, &n, &x)) return 0;
    }
    const char sign = std::signbit(value) ? '-' : plus_sign_;
    const std::size_t head = sign ? 1 : 0;
    out[0] = sign;
    char* const end = fixed_precision_internal::WriteShortGeneralBody(out + head, n, p, x, upper_);
    const std::size_t len = static_cast<std::size_t>(end - out);
    return width_ <= len ? len : PadAfter(out, head, len - head, true);
  }
  // The fast field of the spec (e, or %g of few digits), if it has one and
  // it settles `value`; else 0.
  [[gnu::always_inline]] std::size_t TryFastField(char* out, double value) const {
    if (exp_field_) return PrintExpField(out, value);
    if (short_general_) return PrintShortGeneral(out, value);
    return 0;
  }
  // Print where the fast field does not print.
  std::size_t PrintOther(char* out, double value) const;
  // TryPrint past the fast field.
  std::size_t TryExact(char* out, double value) const;
  // The field of a body of `len` bytes: writes the padding before it and the
  // sign, and returns where the body goes.
  char* OpenField(char* out, char sign, std::size_t len) const;
  // Pads a left-justified field after its body, which ends at `end`; returns
  // the field's length.
  std::size_t CloseField(char* out, char* end) const;
  // Pads a field written from `out` on (a sign of `head` bytes, then `len`),
  // moving it to its column; '0' pads only when `zero_pad` allows it.
  std::size_t PadAfter(char* out, std::size_t head, std::size_t len, bool zero_pad) const;

  NumberSpec spec_;
  Style style_;
  int precision_;  // digits after the point (e, f) or significant digits (g)
  bool upper_;
  char plus_sign_;  // '+', ' ' or 0 before a positive value
  std::size_t width_;
  std::size_t exp_len_;  // the length of an e-style body, "d.ddde+XXX"
  std::size_t max_size_;
  // e-style with a width beyond the body, blank-padded on the left: every
  // finite value's field is `width_` bytes, its body from `field_start_` on.
  bool exp_field_ = false;
  std::size_t field_start_ = 0;
  // g-style without '#' of at most 15 digits: the body made in whole words;
  // of at most 9, from the digits in one word (WriteShortGeneralBody).
  bool general_words_ = false;
  bool short_general_ = false;
  // The binade steps of the digits' precision, for the two fast fields.
  std::vector<fixed_precision_internal::BinadeStep> steps_;
  const fixed_precision_internal::BinadeStep* steps() const { return steps_.data(); }
};

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_FIXED_PRECISION_PRINTER_H_
