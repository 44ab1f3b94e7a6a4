// The number reader against glibc's strtod and strtoll, the oracles here:
// the same value and the same end of the number.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace tracemill {
namespace {

// Same value: bit for bit, except that any two nans with the same sign match.
bool SameDouble(double a, double b) {
  // A nan is unequal even to itself, so nans need a branch of their own. Their payload bits are
  // not compared, and a nan against a number is a mismatch.
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  // Comparing bytes tells -0.0 from 0.0, which == would take as equal, so a lost sign on "-0"
  // shows up.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares ScanDouble with strtod on `text`; empty when they agree.
std::string CompareWithStrtod(const std::string& text) {
  // strtod leaves `stop` at the start of the text when it finds no number, so a used length of 0
  // means nothing was read.
  char* stop = nullptr;
  const double want = std::strtod(text.c_str(), &stop);
  const std::size_t want_used = static_cast<std::size_t>(stop - text.c_str());
  // A marker value: it must still be there after a failed read, which shows that ScanDouble leaves
  // its output alone when it returns null.
  double got = -12345.0;
  const char* end = ScanDouble(text.data(), text.data() + text.size(), &got);
  char line[200];
  if (want_used == 0) {
    if (end == nullptr && got == -12345.0) return "";
    std::snprintf(line, sizeof line, "[%s]: strtod reads nothing", text.c_str());
    return line;
  }
  // A null end counts as 0 characters. strtod used at least one here, so this is reported as a
  // mismatch without subtracting from a null pointer.
  const std::size_t used = end == nullptr ? 0 : static_cast<std::size_t>(end - text.data());
  if (end != nullptr && used == want_used && SameDouble(got, want)) return "";
  std::snprintf(line, sizeof line, "[%s]: read %a in %zu chars, strtod %a in %zu", text.c_str(),
                got, used, want, want_used);
  return line;
}

TEST(NumberTextTest, DoublesAsStrtodReadsThem) {
  // Value and length both count: "1e+" must read as 1 with one character used, as the exponent has
  // no digits, and "0x1p-1075", half the smallest subnormal, must round to 0.
  const char* texts[] = {
      // plain numbers, signs, white space, where a number ends
      "0", "-0", "+1.5", "  \t\n\v\f\r-2.5e-3x", "1e", "1e+", "1e-x", "1E5", ".5", "5.", "-.5e1",
      "00000123", "1.5d3", "1,5", "3.0e+000", "-1.500000e-003", "1.000000000000000e-300",
      // not a number
      "", " ", ".", "+", "-", "e5", "abc", "- 5", "+-5", "--5", "-+5", "+.e1",
      // words
      "inf", "-Infinity", "INFINITYx", "infinit", "iNf", "nan", "-nan", "NaN(123)", "nan()",
      "nan(", "nan(a b)", "nan(_x1)",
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

TEST(NumberTextTest, DoubleStopsAtTheEndOfTheRange) {
  const std::string text = "12345e3";
  double v = 0;
  // The range ends inside the digits: only "12" may be read, although "345e3" follows in memory.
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
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 rng(99);
  int faults = 0;
  for (int i = 0; i < 30000; ++i) {
    // Random bits rather than random values reach every size of exponent, and can give subnormals,
    // infinities and nans too.
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // The longest text comes from "%.40f": a sign, 309 digits, the point and 40 decimals, 351
    // characters in all.
    char text[600];
    std::snprintf(text, sizeof text, formats[i % 6], v);
    // The oracle is strtod on the same text, not `v`, so formats that drop digits, such as "%.3e",
    // serve as well.
    const std::string fault = CompareWithStrtod(text);
    // Only the first ten faults are printed, but all are counted for the check after the loop.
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
    // Out of range, strtoll gives the nearest limit and still uses all digits:
    // "9223372036854775808" reads as 9223372036854775807 with 19 characters used. In base 10,
    // "0x10" reads as 0 and stops at the x.
    const long long want = std::strtoll(t.c_str(), &stop, 10);
    long long got = -12345;
    const char* end = ScanLong(t.data(), t.data() + t.size(), &got);
    if (stop == t.c_str()) {
      EXPECT_EQ(end, nullptr) << "[" << t << "]";
      EXPECT_EQ(got, -12345) << "[" << t << "]";
    } else {
      // ASSERT leaves the test on null, since the next line subtracts from `end`.
      ASSERT_NE(end, nullptr) << "[" << t << "]";
      EXPECT_EQ(end - t.data(), stop - t.c_str()) << "[" << t << "]";
      EXPECT_EQ(got, want) << "[" << t << "]";
    }
  }
}

}  // namespace
}  // namespace tracemill
