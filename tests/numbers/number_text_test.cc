// The number reader against glibc's strtod and strtoll, the oracles here:
// the same value and the same end of the number. The fast way of ScanDouble
// is also held against its exact way, the reader as it was before the fast
// way (ScanDoubleExact).
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tracemill {
namespace {

// Same value: bit for bit, except that any two nans with the same sign match.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

using Scanner = const char* (*)(const char*, const char*, double*);

// Compares `scan` with strtod on `text`; empty when they agree.
std::string CompareScanWithStrtod(Scanner scan, const std::string& text) {
  char* stop = nullptr;
  const double want = std::strtod(text.c_str(), &stop);
  const std::size_t want_used = static_cast<std::size_t>(stop - text.c_str());
  double got = -12345.0;
  const char* end = scan(text.data(), text.data() + text.size(), &got);
  char line[300];
  if (want_used == 0) {
    if (end == nullptr && got == -12345.0) return "";
    std::snprintf(line, sizeof line, "[%.200s]: strtod reads nothing", text.c_str());
    return line;
  }
  const std::size_t used = end == nullptr ? 0 : static_cast<std::size_t>(end - text.data());
  if (end != nullptr && used == want_used && SameDouble(got, want)) return "";
  std::snprintf(line, sizeof line, "[%.200s]: read %a in %zu chars, strtod %a in %zu",
                text.c_str(), got, used, want, want_used);
  return line;
}

// ScanDouble and the exact way both against strtod.
std::string CompareWithStrtod(const std::string& text) {
  std::string fault = CompareScanWithStrtod(ScanDouble, text);
  if (fault.empty()) fault = CompareScanWithStrtod(ScanDoubleExact, text);
  return fault;
}

// Texts that are hard to round: exactly or nearly half way between two
// doubles, more digits than a word holds, the ends of the range, long runs
// of zeros, exponents of many digits.
std::vector<std::string> HardTexts() {
  std::vector<std::string> texts = {
      "9007199254740993", "9007199254740995", "9007199254740992.5", "9007199254740993.0000001",
      "18014398509481987", "18014398509481986", "4503599627370497.5", "4503599627370496.5",
      "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
      "2.225073858507201136057409796709131975934819546351645648e-308",
      "4.9406564584124654e-324", "4.9406564584124655e-324", "7.4109846876186982e-324",
      "7.4109846876186981e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
      "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
      "1.797693134862315808e308", "8.98846567431158e307", "1e23", "8.589973e9",
      "1.0000000000000001e+23", "9.999999999999999e+22", "1.000000000000000e-005",
      "0.000000000000000000000000000000000000000000000000000000000000000001",
      "000000000000000000000000000001.5", "0.0000000000000000000000000000015e30",
      "1e-0000000000000000000000000000000000345", "1e+000000000000000000000000000000308",
      "123456789012345678", "1234567890123456789", "12345678901234567890",
      "18446744073709551615", "18446744073709551616", "9999999999999999999e-19",
      "7.2057594037927933e16", "7.2057594037927935e16", "1.15e-2", "4.35e-1", "3.3e-320",
      "5e-324", "-5e-324", "1e-325", "2e-324", "3e-324", "0.5e-323", "4e-324",
      "1.5d3", "1.5D3", "+.5", "-0.0", "-0e-999", "  \t+12.5e+0001junk", "1.5e+", "1.5e-x",
      "6.02214076e23 mol", "1e400", "-1e400", "1e-400", "-1e-400",
  };
  // Integers half way between two doubles above 2^53, and the ones beside.
  for (std::uint64_t m = (std::uint64_t{1} << 53) + 1; m < (std::uint64_t{1} << 53) + 40; m += 2) {
    for (std::uint64_t scale : {1ULL, 2ULL, 8ULL, 128ULL, 1024ULL}) {
      for (int delta : {-1, 0, 1}) texts.push_back(std::to_string(m * scale + delta));
    }
  }
  return texts;
}

TEST(NumberTextTest, DoublesAsStrtodReadsThem) {
  const char* texts[] = {
      // plain numbers, signs, white space, where a number ends
      "0", "-0", "+1.5", "  \t\n\v\f\r-2.5e-3x", "1e", "1e+", "1e-x", "1E5", ".5", "5.", "-.5e1",
      "00000123", "1.5d3", "1,5", "3.0e+000", "-1.500000e-003", "1.000000000000000e-300",
      // not a number
      "", " ", ".", "+", "-", "e5", "abc", "- 5", "+-5", "--5", "-+5", "+.e1",
      // words
      "inf", "-Infinity", "INFINITYx", "infinit", "iNf", "nan", "-nan", "NaN(123)", "nan()",
      "nan(", "nan(_x1)",
#ifndef _WIN32
      "nan(a b)",  // MinGW's strtod takes the blank in (NaNWithABlankEndsBeforeIt)
#endif
      // hexadecimal floats
      "0x1.8p1", "-0X.8P-2", "0x", "0xg", "0x.", "0x.p1", "0x1p", "0x1p+", "0xA",
      "0x1.fffffffffffffp1023", "0x1.fffffffffffff8p1023", "0x1p1024", "-0x1p99999",
      "0x1p-1074", "0x1p-1075", "0x1.8p-1075", "0x0.0000000000001p-1022",
      "0x123456789abcdef0123p-70",
      // the ends of the range
      "1e999", "-1e999", "1e-999", "-1e-999", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "4.9406564584124654e-324", "1e-310",
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
      "0.000000000000000000000000000001e-300", "100000000000000000000000000000e290",
      "1e0000000000000000000000000000001", "1e-99999999999999999999", "1e99999999999999999999",
      "0e99999999999", "0.0e-99999999999",
      // long digit strings
      "123456789012345678901234567890", "0.1000000000000000055511151231257827021181583404541015625",
      "9007199254740993", "9007199254740993.0000000000000000000001",
  };
  for (const char* t : texts) EXPECT_EQ(CompareWithStrtod(t), "");
}

// The parentheses of a nan hold letters, digits and underscores alone: at a
// blank the number is "nan", and the parenthesis is text after it.
TEST(NumberTextTest, NaNWithABlankEndsBeforeIt) {
  const std::string text = "nan(a b)";
  double got = 0.0;
  const char* end = ScanDouble(text.data(), text.data() + text.size(), &got);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end - text.data(), 3);
  EXPECT_TRUE(std::isnan(got));
}

TEST(NumberTextTest, HardTextsReadAsStrtodReadsThem) {
  for (const std::string& t : HardTexts()) EXPECT_EQ(CompareWithStrtod(t), "");
}

// The double exactly half way between M * 2^e and (M + 1) * 2^e, for M of 53
// bits, written as w * 10^q with w of at most 64 bits: an odd number of 54
// bits times a power of two, for q >= 0 an odd multiple of 5^q, for q < 0
// with at most -q binary places. DecimalToDouble rounds each to
// the even neighbour, as strtod does, and so does the Eisel-Lemire method
// alone; one unit more or less in w moves off the half.
TEST(NumberTextTest, ExactHalfWaysRoundToEven) {
  std::mt19937_64 rng(3);
  int tried = 0;
  for (int i = 0; i < 20000; ++i) {
    const int q = static_cast<int>(rng() % 28) - 4;  // the exponents where halves can occur
    std::uint64_t w = 0;
    if (q >= 0) {
      std::uint64_t five = 1;
      for (int k = 0; k < q; ++k) five *= 5;
      // mid = t * 5^q * 2^j, t odd, t * 5^q of 54 bits, mid / 10^q = t * 2^(j - q).
      const std::uint64_t low = ((std::uint64_t{1} << 53) + five - 1) / five;
      const std::uint64_t high = (std::uint64_t{1} << 54) / five;
      const std::uint64_t t = (low + rng() % (high - low + 1)) | 1;
      if (t * five >= (std::uint64_t{1} << 54) || t * five < (std::uint64_t{1} << 53)) continue;
      const int j = q + static_cast<int>(rng() % 8);
      if (t > (~std::uint64_t{0} >> (j - q))) continue;
      w = t << (j - q);
    } else {
      std::uint64_t five = 1;
      for (int k = 0; k < -q; ++k) five *= 5;
      // mid = odd / 2^b, odd of 54 bits.
      const std::uint64_t odd = ((std::uint64_t{1} << 53) + rng() % (std::uint64_t{1} << 53)) | 1;
      const int b = static_cast<int>(rng() % (-q + 1));
      w = odd * five << (-q - b);
      if (w / five >> (-q - b) != odd) continue;  // overflowed
    }
    for (std::uint64_t v : {w - 1, w, w + 1}) {
      const std::string text = std::to_string(v) + "e" + std::to_string(q);
      const double want = std::strtod(text.c_str(), nullptr);
      double got = 0.0, method = 0.0;
      ASSERT_TRUE(DecimalToDouble(v, q, false, &got)) << text;
      EXPECT_TRUE(SameDouble(got, want)) << text;
      // The Eisel-Lemire method alone, also where one multiplication does.
      ASSERT_TRUE(number_text_internal::EiselLemire(v, q, false, &method)) << text;
      EXPECT_TRUE(SameDouble(method, want)) << text;
      EXPECT_EQ(CompareWithStrtod(text), "");
    }
    ++tried;
  }
  EXPECT_GT(tried, 10000);
}

// The Eisel-Lemire method alone on random digits of every length and
// exponents across and beyond the range, against strtod; where it says it
// cannot be sure, the exact way answers, which it does not here.
TEST(NumberTextTest, EiselLemireAsStrtod) {
  std::mt19937_64 rng(43);
  int unsure = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t w = rng() >> (rng() % 64);
    const int q = static_cast<int>(rng() % 700) - 360;
    const std::string text = std::to_string(w) + "e" + std::to_string(q);
    double got = 0.0;
    if (!number_text_internal::EiselLemire(w, q, i % 2 == 1, &got)) {
      ++unsure;
      continue;
    }
    const double want = std::strtod(text.c_str(), nullptr);
    EXPECT_TRUE(SameDouble(got, i % 2 == 1 ? -want : want)) << text;
  }
  EXPECT_LT(unsure, 10);
}

// Random texts of every shape the reader takes, each read by the fast way,
// the exact way and strtod: printed doubles of 1 to 19 significant digits,
// digit strings with exponents across and beyond the range, 20 digits and
// more (the exact way), many leading zeros, signs, blanks and junk after.
std::string RandomNumberText(std::mt19937_64& rng) {
  char text[700];
  std::uint64_t bits = rng();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  switch (rng() % 8) {
    case 0: {
      const int digits = 1 + static_cast<int>(rng() % 19);
      std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
      break;
    }
    case 1: std::snprintf(text, sizeof text, "%.17g", v); break;
    case 2: {  // digits and a point somewhere, an exponent anywhere
      std::string t;
      const int digits = 1 + static_cast<int>(rng() % 22);
      const int point = static_cast<int>(rng() % (digits + 1));
      for (int i = 0; i < digits; ++i) {
        if (i == point) t += '.';
        t += static_cast<char>('0' + rng() % 10);
      }
      t += (rng() % 2 ? "e" : "E") + std::to_string(static_cast<int>(rng() % 760) - 380);
      std::snprintf(text, sizeof text, "%s", t.c_str());
      break;
    }
    case 3: {  // a double's neighbourhood: half way, printed with 17 to 25 digits
      const double a = std::fabs(v), b = std::nextafter(a, INFINITY);
      if (!std::isfinite(b)) return "1";
      const long double mid = (static_cast<long double>(a) + b) / 2;
      std::snprintf(text, sizeof text, "%.*Le", 16 + static_cast<int>(rng() % 9), mid);
      break;
    }
    case 4: {  // an integer of up to 20 digits, an exponent near zero
      std::snprintf(text, sizeof text, "%llue%d",
                    static_cast<unsigned long long>(rng() >> (rng() % 64)),
                    static_cast<int>(rng() % 60) - 30);
      break;
    }
    case 5: {  // leading zeros before and after the point
      std::snprintf(text, sizeof text, "%s%s%s%llu", std::string(rng() % 30, '0').c_str(),
                    rng() % 2 ? "." : "", std::string(rng() % 30, '0').c_str(),
                    static_cast<unsigned long long>(rng() % 100000000000ULL));
      break;
    }
    case 6: {  // the printer's form of the text data
      std::snprintf(text, sizeof text, "%24.15e", v);
      break;
    }
    default: {  // a subnormal or a number near the top
      const double w = rng() % 2 ? std::ldexp(static_cast<double>(bits >> 12), -1074)
                                 : std::ldexp(1.0 + static_cast<double>(bits >> 12) * 0x1p-52, 1023);
      std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(rng() % 19), w);
      break;
    }
  }
  std::string t = text;
  if (rng() % 4 == 0) t = (rng() % 2 ? "-" : "+") + t;
  if (rng() % 4 == 0) t = std::string(1 + rng() % 3, " \t\n"[rng() % 3]) + t;
  if (rng() % 4 == 0) t += ",x e9"[rng() % 5];
  return t;
}

// The sampled check of the suite; the long one below takes hundreds of
// millions of texts.
TEST(NumberTextTest, RandomTextsReadAsStrtodReadsThem) {
  std::mt19937_64 rng(1919);
  int faults = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::string fault = CompareWithStrtod(RandomNumberText(rng));
    if (!fault.empty() && ++faults <= 10) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(faults, 0);
}

// The long check, run by hand: build/tracemill_tests
// --gtest_also_run_disabled_tests --gtest_filter='*LongCheck*'; the count
// of texts comes from TRACEMILL_LONG_CHECK (default 300 million), the seed
// from TRACEMILL_LONG_CHECK_SEED.
TEST(NumberTextTest, DISABLED_LongCheckAgainstStrtod) {
  const char* count_text = std::getenv("TRACEMILL_LONG_CHECK");
  const char* seed_text = std::getenv("TRACEMILL_LONG_CHECK_SEED");
  const long long count = count_text != nullptr ? std::atoll(count_text) : 300000000LL;
  std::mt19937_64 rng(seed_text != nullptr ? std::strtoull(seed_text, nullptr, 10) : 19);
  long long faults = 0;
  for (long long i = 0; i < count; ++i) {
    const std::string fault = CompareWithStrtod(RandomNumberText(rng));
    if (!fault.empty() && ++faults <= 20) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(faults, 0);
  std::printf("%lld texts read, %lld faults\n", count, faults);
}

TEST(NumberTextTest, DoubleStopsAtTheEndOfTheRange) {
  const std::string text = "12345e3";
  double v = 0;
  const char* end = ScanDouble(text.data(), text.data() + 2, &v);
  EXPECT_EQ(end, text.data() + 2);
  EXPECT_EQ(v, 12.0);
  EXPECT_EQ(ScanDouble(text.data(), text.data(), &v), nullptr);
  const std::string spaces = "   ";
  EXPECT_EQ(ScanDouble(spaces.data(), spaces.data() + spaces.size(), &v), nullptr);
  const std::string hex = "0x1p4";
  EXPECT_EQ(ScanDouble(hex.data(), hex.data() + 2, &v), hex.data() + 1);  // "0x" cut: 0
  EXPECT_EQ(v, 0.0);
}

TEST(NumberTextTest, RandomDoublesReadBackAsStrtodReadsThem) {
  const char* formats[] = {"%.17g", "%.3e", "%a", "%24.15e", "%.40f", "%.25e"};
  std::mt19937_64 rng(99);
  int faults = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    char text[600];
    std::snprintf(text, sizeof text, formats[i % 6], v);
    const std::string fault = CompareWithStrtod(text);
    if (!fault.empty() && ++faults <= 10) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(faults, 0);
}

TEST(NumberTextTest, LongsAsStrtollReadsThem) {
  const char* texts[] = {"0", "-0", "+7", "  42abc", "\t\n 12 ", "007", "-9223372036854775808",
                         "9223372036854775807", "9223372036854775808", "-9223372036854775809",
                         "99999999999999999999999", "-99999999999999999999999", "0x10", "1.5",
                         "1e5", "", " ", "-", "+", "x", "- 1", "+-1", "--1"};
  for (const std::string t : texts) {
    char* stop = nullptr;
    errno = 0;
    const long long want = std::strtoll(t.c_str(), &stop, 10);
    long long got = -12345;
    const char* end = ScanLong(t.data(), t.data() + t.size(), &got);
    if (stop == t.c_str()) {
      EXPECT_EQ(end, nullptr) << "[" << t << "]";
      EXPECT_EQ(got, -12345) << "[" << t << "]";
    } else {
      ASSERT_NE(end, nullptr) << "[" << t << "]";
      EXPECT_EQ(end - t.data(), stop - t.c_str()) << "[" << t << "]";
      EXPECT_EQ(got, want) << "[" << t << "]";
    }
  }
}

}  // namespace
}  // namespace tracemill
