// What the C library prints, as the reference for the export's numbers.
// The program writes e-style exponents with three digits, so CExp widens
// the C library's two-digit exponents before padding.
#ifndef TRACEMILL_TESTS_EXPORT_C_REFERENCE_H_
#define TRACEMILL_TESTS_EXPORT_C_REFERENCE_H_

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tracemill::testing {

// snprintf, for formats whose output holds no two-digit exponent.
inline std::string CFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(static_cast<std::size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

// "%<width>.<precision>e" with a three-digit exponent.
inline std::string CExp(double v, int width = 14, int precision = 6) {
  std::string s = CFormat("%.*e", precision, v);
  std::size_t e = s.find('e');
  if (e != std::string::npos && s.size() - e == 4) s.insert(e + 2, "0");
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_EXPORT_C_REFERENCE_H_
