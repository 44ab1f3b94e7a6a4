// Reading numbers from text, as scanf's "%le" and "%ld" read them, built on
// std::from_chars (no scanf, no locale).
//
// A double: optional leading white space, an optional sign, then decimal
// digits with an optional point and an optional exponent (e or E, optional
// sign, any number of digits), or "inf", "infinity", "nan", "nan(...)" in any
// case, or a hexadecimal float "0x...". An integer: optional white space, an
// optional sign, decimal digits; values beyond the range of long long
// saturate.
#ifndef TRACEMILL_CORE_NUMBER_TEXT_H_
#define TRACEMILL_CORE_NUMBER_TEXT_H_

namespace tracemill {

// Each returns the position just after the number read, or nullptr when no
// number starts there (then *out is not touched).
const char* ScanDouble(const char* p, const char* end, double* out);
const char* ScanLong(const char* p, const char* end, long long* out);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_NUMBER_TEXT_H_
