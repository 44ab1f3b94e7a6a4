// The formatter against glibc's snprintf, the oracle here: the same digits,
// with every e-style exponent widened to three digits and the field width
// counting the widened text.
#include "numbers/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tracemill {
namespace {

// ---- The oracle ------------------------------------------------------------

// A double conversion given by parts, so that the oracle can rebuild it with
// another width.
struct DoubleFormat {
  const char* flags;
  int width;      // 0: none
  int precision;  // -1: none
  const char* length;
  char conversion;
};

std::string Text(const DoubleFormat& f, int width) {
  std::string s = "%";
  s += f.flags;
  if (width > 0) s += std::to_string(width);
  if (f.precision >= 0) s += "." + std::to_string(f.precision);
  s += f.length;
  s += f.conversion;
  return s;
}

std::string Snprintf(const std::string& format, double v) {
#ifdef _WIN32
  // MinGW's printf drops the sign of a NaN, which C prints as for any
  // negative number; a NaN is laid out as the infinity of its sign.
  if (std::isnan(v)) {
    std::string s = Snprintf(format, std::copysign(INFINITY, v));
    for (const char* inf : {"inf", "INF"}) {
      const std::size_t at = s.find(inf);
      if (at != std::string::npos) s.replace(at, 3, inf[0] == 'i' ? "nan" : "NAN");
    }
    return s;
  }
#endif
  std::vector<char> buf(4096);
  const int n = std::snprintf(buf.data(), buf.size(), format.c_str(), v);
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Position of the exponent digits when an e/E exponent of two digits is
// present, else npos.
std::size_t TwoDigitExponent(const std::string& s) {
  const std::size_t e = s.find_first_of("eE");
  if (e == std::string::npos || e + 4 > s.size()) return std::string::npos;
  if (s[e + 1] != '+' && s[e + 1] != '-') return std::string::npos;
  std::size_t end = e + 2;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  return end - (e + 2) == 2 ? e + 2 : std::string::npos;
}

// glibc's text with three exponent digits: when the exponent must grow, the
// text is printed one narrower and the digit inserted, so the padding shrinks
// by one exactly when there was padding.
std::string Expected(const DoubleFormat& f, double v) {
  std::string s = Snprintf(Text(f, f.width), v);
  if (TwoDigitExponent(s) != std::string::npos) {
    s = Snprintf(Text(f, f.width - 1), v);
    s.insert(TwoDigitExponent(s), "0");
  }
  // glibc 2.36 loses the kept zeros of "%#g" when rounding reaches the next
  // power of ten in exponent form: "%#g" of 999999.5 gives "1.e+06", where C
  // asks for "1.00000e+06". The formatter keeps them.
  const bool is_g = f.conversion == 'g' || f.conversion == 'G';
  const std::size_t lost = s.find(f.conversion == 'g' ? "1.e" : "1.E");
  const int digits = f.precision < 0 ? 6 : std::max(f.precision, 1);
  if (is_g && std::strchr(f.flags, '#') && lost != std::string::npos && digits > 1) {
    EXPECT_EQ(f.width, 0) << "the mend below does not shift padding";
    s.insert(lost + 2, static_cast<std::size_t>(digits - 1), '0');
  }
  return s;
}

NumberSpec NumberSpecOf(const DoubleFormat& f) {
  NumberSpec spec;
  spec.conversion = f.conversion;
  for (const char* p = f.flags; *p; ++p) {
    if (*p == '-') spec.left = true;
    if (*p == '+') spec.plus = true;
    if (*p == ' ') spec.space = true;
    if (*p == '#') spec.alternate = true;
    if (*p == '0') spec.zero = true;
  }
  spec.width = f.width;
  spec.precision = f.precision;
  return spec;
}

// The fast path into a buffer of exactly FormattedSize characters, with a
// guard zone behind it that must stay untouched.
std::string FastPath(double v, const NumberSpec& spec, bool* overran) {
  const std::size_t size = FormattedSize(spec);
  std::vector<char> buf(size + 64, '\x7f');
  const std::size_t n = FormatDouble(buf.data(), v, spec);
  *overran = n > size;
  for (std::size_t i = size; i < buf.size(); ++i) *overran |= buf[i] != '\x7f';
  return std::string(buf.data(), std::min(n, size));
}

std::vector<double> SampleValues() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 3.5, 9.5, 0.25, 0.125,
                           9.9999995, 9.9999994, 99999.95, 999999.5, 0.0001, 0.00001,
                           0.000123456, 1e-310, -1e-310, 4.9406564584124654e-324,
                           2.2250738585072009e-308, DBL_MIN, DBL_MAX, -DBL_MAX,
                           123456789.0, -1.5e-3, 0.1, 1.0 / 3.0, 1e15, 1e16, 1e17, 1e21,
                           1e22, 1e100, -1e-100, 5e-5, 0x1.fffffffffffffp0, 0x1.08p0,
                           inf, -inf, nan, -nan};
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 150; ++i) {  // all magnitudes: random bit patterns
    const std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    v.push_back(d);
  }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exp10(-12, 12);
  for (int i = 0; i < 100; ++i) v.push_back(unit(rng) * std::pow(10.0, exp10(rng)));
  return v;
}

// snprintf of a format that the compiler does not check (the tests print
// formats it would warn about).
template <typename... Args>
std::string Glibc(const char* format, Args... args) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string Show(double v) { return Snprintf("%a", v); }

// ---- Doubles: all three ways in against the oracle --------------------------

TEST(FormatTest, DoublesMatchGlibcWithThreeDigitExponents) {
  const DoubleFormat formats[] = {
      {"", 0, -1, "", 'e'},     {"", 0, -1, "", 'E'},      {"", 0, 0, "", 'e'},
      {"#", 0, 0, "", 'e'},     {"", 14, 6, "", 'e'},      {"", 24, 15, "l", 'e'},
      {"", 20, 14, "l", 'e'},   {"", 0, 16, "l", 'e'},     {"-", 14, 3, "", 'e'},
      {"+", 0, -1, "", 'e'},    {" ", 0, -1, "", 'e'},     {"0", 15, 4, "", 'e'},
      {"-+0", 15, 4, "", 'E'},  {"", 0, 20, "", 'e'},      {"", 0, 800, "", 'e'},
      {"", 3, 2, "", 'e'},     {"", 0, -1, "", 'f'},      {"", 0, -1, "", 'F'},
      {"", 0, 0, "", 'f'},      {"#", 0, 0, "", 'f'},      {"", 12, 3, "", 'f'},
      {"-", 12, 3, "", 'f'},    {"+0", 12, 3, "", 'f'},    {" ", 0, 2, "", 'f'},
      {"", 0, 1074, "", 'f'},   {"", 0, 1200, "", 'F'},    {"", 0, -1, "", 'g'},
      {"", 0, -1, "", 'G'},     {"", 0, 0, "", 'g'},       {"", 0, 1, "", 'g'},
      {"#", 0, -1, "", 'g'},    {"#", 0, 3, "", 'G'},      {"#", 0, 0, "", 'g'},
      {"", 0, 17, "", 'g'},     {"", 12, 5, "", 'g'},      {"-+", 12, -1, "", 'g'},
      {"0", 12, -1, "", 'g'},   {"", 0, 40, "", 'g'},      {"#", 0, 30, "", 'g'},
      {"", 0, -1, "", 'a'},     {"", 0, -1, "", 'A'},      {"", 0, 0, "", 'a'},
      {"", 0, 3, "", 'a'},      {"#", 0, -1, "", 'a'},     {"#", 0, 0, "", 'A'},
      {"", 24, -1, "", 'a'},    {"-", 24, -1, "", 'a'},    {"0", 24, -1, "", 'a'},
      {"+", 0, 20, "", 'a'},    {" 0", 30, 2, "", 'e'},
  };
  std::vector<std::string> faults;
  for (const DoubleFormat& f : formats) {
    const std::string text = Text(f, f.width);
    const NumberSpec spec = NumberSpecOf(f);
    CompiledFormat compiled;
    std::string error;
    const ArgClass floating[] = {ArgClass::kFloating};
    ASSERT_TRUE(CompileFormat(text, floating, &compiled, &error)) << text << ": " << error;
    for (double v : SampleValues()) {
      const std::string want = Expected(f, v);
      bool overran = false;
      const std::string fast = FastPath(v, spec, &overran);
      std::string checked;
      const FormatArg arg[] = {FormatArg(v)};
      AppendCompiled(checked, compiled, arg);
      const std::string trusted = Format(text, v);
      if (trusted != want || fast != want || checked != want || overran) {
        faults.push_back(text + " of " + Show(v) + ": want [" + want + "] trusted [" + trusted +
                         "] fast [" + fast + "] checked [" + checked + "]" +
                         (overran ? " overran FormattedSize" : ""));
      }
    }
  }
  for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
  EXPECT_EQ(faults.size(), 0u);
}

TEST(FormatTest, ExponentsHaveThreeDigits) {
  // The figures the program's files and reports are made of, checked by hand.
  EXPECT_EQ(Format("%14.6e", 1.0), " 1.000000e+000");
  EXPECT_EQ(Format("%.16le", 0.0), "0.0000000000000000e+000");
  EXPECT_EQ(Format("%e", 1e-300), "1.000000e-300");
  EXPECT_EQ(Format("%e", -1.5e-3), "-1.500000e-003");
  EXPECT_EQ(Format("%24.15le", -0.1), " -1.000000000000000e-001");
  EXPECT_EQ(Format("%g|%G|%g", 1e-5, 1e100, 123456789.0), "1e-005|1E+100|1.23457e+008");
  EXPECT_EQ(Format("%a|%A", 3.0, 0.5), "0x1.8p+1|0X1P-1");
  EXPECT_EQ(Format("%#g|%#.3G|%#.0g", 999999.5, 999.5, 9.5), "1.00000e+006|1.00E+003|1.e+001");
  EXPECT_EQ(Format("%08.2e|%-9e|%+E", -2.0, INFINITY, -NAN), "-2.00e+000|inf      |-NAN");
  EXPECT_EQ(Format("%010f|%010e", INFINITY, -NAN), "       inf|      -nan");
}

// The hot formats over many values of every magnitude.
TEST(FormatTest, HotFormatsMatchGlibcOnRandomValues) {
  // The text output's format, the export's default, the longest one the
  // double-arithmetic digits take and the shortest the integer ones take.
  const DoubleFormat hot[] = {
      {"", 24, 15, "l", 'e'}, {"", 14, 6, "", 'e'}, {"", 0, 9, "", 'e'}, {"", 0, 10, "", 'e'}};
  std::mt19937_64 rng(7);
  int faults = 0;
  for (int i = 0; i < 200000; ++i) {
    double v;
    if (i % 2 == 0) {
      const std::uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    } else {
      v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 150);
    }
    for (const DoubleFormat& f : hot) {
      char buf[kMaxNumberChars];
      const std::string got(buf, FormatDouble(buf, v, NumberSpecOf(f)));
      const std::string want = Expected(f, v);
      if (got != want && ++faults <= 10) {
        ADD_FAILURE() << Text(f, f.width) << " of " << Show(v) << ": [" << got << "] want ["
                      << want << "]";
      }
    }
    // The text raw data's own printer, the same format with its layout fixed.
    char raw[kMaxNumberChars];
    const std::string got(raw, FormatRawValue(raw, v));
    const std::string want = Expected(hot[0], v);
    if (got != want && ++faults <= 10) {
      ADD_FAILURE() << "FormatRawValue of " << Show(v) << ": [" << got << "] want [" << want << "]";
    }
  }
  EXPECT_EQ(faults, 0);
}

// The e conversion's fast digits are taken only where they are sure; these
// values sit where they are least sure: decimal ties and near-ties, values
// that round up to the next power of ten, powers of ten and their
// neighbours, subnormals and the ends of the range, for every precision.
TEST(FormatTest, ExpDigitsAtRoundingEdgesMatchGlibc) {
  std::vector<double> values = {0.0, -0.0, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, DBL_MIN - DBL_TRUE_MIN,
                                DBL_EPSILON, 0.5, 1.5, 2.5, 0.125, 1.25, 9.5, 0.95, 0.9999995,
                                9.9999999999999995, 0.99999999999999989, 999999.5, 1e23, 5e-324};
  for (int n = -320; n <= 308; ++n) {
    const double p = std::pow(10.0, n);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
  }
  std::mt19937_64 rng(11);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    // A decimal of 2 to 17 digits ending in 5 (a tie, or the double nearest
    // to one), one of 9s, and a random subnormal.
    const int digits = 2 + static_cast<int>(rng() % 16);
    const int exponent = static_cast<int>(rng() % 600) - 300;
    std::string mantissa = "1";
    for (int d = 1; d < digits - 1; ++d) mantissa += static_cast<char>('0' + rng() % 10);
    std::snprintf(text, sizeof text, "%s5e%d", mantissa.c_str(), exponent);
    values.push_back(std::strtod(text, nullptr));
    std::snprintf(text, sizeof text, "%.*se%d", digits, "99999999999999999", exponent);
    values.push_back(std::strtod(text, nullptr));
    const std::uint64_t bits = rng() >> 12;  // exponent bits zero
    double sub;
    std::memcpy(&sub, &bits, sizeof sub);
    values.push_back(sub);
  }
  int faults = 0;
  const DoubleFormat raw_format{"", 24, 15, "l", 'e'};
  for (double v : values) {
    for (double signed_v : {v, -v}) {
      char raw[kMaxNumberChars];
      const std::string got(raw, FormatRawValue(raw, signed_v));
      const std::string want = Expected(raw_format, signed_v);
      if (got != want && ++faults <= 10) {
        ADD_FAILURE() << "FormatRawValue of " << Show(signed_v) << ": [" << got << "] want ["
                      << want << "]";
      }
    }
  }
  for (int precision = 0; precision <= 17; ++precision) {
    const DoubleFormat f{"", 0, precision, "", 'e'};
    for (double v : values) {
      char buf[kMaxNumberChars];
      const std::string got(buf, FormatDouble(buf, v, NumberSpecOf(f)));
      const std::string want = Expected(f, v);
      if (got != want && ++faults <= 10) {
        ADD_FAILURE() << Text(f, 0) << " of " << Show(v) << ": [" << got << "] want [" << want
                      << "]";
      }
    }
  }
  EXPECT_EQ(faults, 0);
}

// ---- Integers ---------------------------------------------------------------

TEST(FormatTest, IntegersMatchGlibc) {
  const char* int_formats[] = {"%d",   "%i",   "%5d",   "%-5d",  "%05d",  "%+d",   "% d",
                               "%.3d", "%.0d", "%+.0d", "%08.3d", "%-+6d", "%x",   "%X",
                               "%#x",  "%#X",  "%#08x", "%#.0x", "%-#10x", "%u",   "%5u",
                               "%hd",  "%hhd", "%hu",   "%hhx",  "%hX",  "% 05i", "%+u"};
  const int int_values[] = {0, 1, -1, 7, 42, -42, 255, 300, -129, 65535, 70000, -70000,
                            std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  const char* long_formats[] = {"%ld", "%lld", "%20ld", "%-20lld", "%lx", "%#llX", "%lu",
                                "%+ld", "%.25ld", "%025lld"};
  const long long long_values[] = {0, -1, 1LL << 40, -(1LL << 40), 123456789012345LL,
                                   std::numeric_limits<long long>::max(),
                                   std::numeric_limits<long long>::min()};
  for (const char* f : int_formats) {
    const ArgClass integer[] = {ArgClass::kInteger};
    CompiledFormat compiled;
    std::string error;
    ASSERT_TRUE(CompileFormat(f, integer, &compiled, &error)) << f << ": " << error;
    for (int v : int_values) {
      const std::string want = Glibc(f, v);
      std::string checked;
      const FormatArg arg[] = {FormatArg(v)};
      AppendCompiled(checked, compiled, arg);
      EXPECT_EQ(Format(f, v), want) << f << " of " << v;
      EXPECT_EQ(checked, want) << f << " of " << v;
    }
  }
  for (const char* f : long_formats) {
    // A long is 32 bits on Windows, where the formatter's 'l' stays 64: the
    // C library is asked with "ll" there.
    std::string reference = f;
#ifdef _WIN32
    if (reference.find("ll") == std::string::npos) reference.insert(reference.find('l'), "l");
#endif
    for (long long v : long_values) {
      EXPECT_EQ(Format(f, v), Glibc(reference.c_str(), v)) << f << " of " << v;
    }
  }
}

TEST(FormatTest, FastIntegerPath) {
  NumberSpec index;
  index.conversion = 'd';
  NumberSpec hex;
  hex.conversion = 'x';
  hex.width = 6;
  hex.precision = 4;
  char buf[kMaxNumberChars];
  EXPECT_EQ(std::string(buf, FormatInt(buf, 1234567890123LL, index)), "1234567890123");
  EXPECT_EQ(std::string(buf, FormatInt(buf, -5, index)), "-5");
  EXPECT_EQ(std::string(buf, FormatInt(buf, 0xab, hex)), "  00ab");
  EXPECT_EQ(std::string(buf, FormatInt(buf, -1, hex)), "ffffffffffffffff");  // a long long
  EXPECT_LE(std::string(buf, FormatInt(buf, std::numeric_limits<long long>::min(), index)).size(),
            FormattedSize(index));
}

// ---- Text, characters, '*', missing arguments --------------------------------

TEST(FormatTest, TextCharsStarsAndPercent) {
  const char* text = "[%s|%10s|%-10s|%.2s|%10.2s|%05s|%.0s]";
  EXPECT_EQ(Format(text, "abc", std::string("abc"), std::string_view("abc"), "abc", "abc", "ab",
                   "abc"),
            Glibc(text, "abc", "abc", "abc", "abc", "abc", "ab", "abc"));
  const char* chars = "[%c|%3c|%-3c|%03c|%%|a%%b|%5%]";
  EXPECT_EQ(Format(chars, 'x', 'y', 'z', 'w'), Glibc(chars, 'x', 'y', 'z', 'w'));
  EXPECT_EQ(Format("[%*d|%-*d|%*d|%.*f|%.*f|%*.*e]", 5, 42, 5, 42, -5, 42, 2, 3.14159, -1, 3.14159,
                   12, 2, 31.5),
            "[   42|42   |42   |3.14|3.141590|   3.15e+001]");
  EXPECT_EQ(Format("%c%c", 65, 'B'), "AB");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(FormatTest, MissingOrMismatchedArgumentsPrintAsZero) {
  EXPECT_EQ(Format("%d|%s|%e|%c|", 7), std::string("7||0.000000e+000|") + '\0' + "|");
  EXPECT_EQ(Format("%d %e %s", 1.5, 2, 3), "0 0.000000e+000 ");
  EXPECT_EQ(Format("%ld %x", 'A', 10u), "65 a");  // a char is an integer, as in C
  // Unknown and unfinished directives print as written.
  EXPECT_EQ(Format("%y %", 1), "%y %");
  EXPECT_EQ(Format("100%"), "100%");
}

// ---- Checked mode -------------------------------------------------------------

TEST(FormatTest, CheckedFormatsAccepted) {
  using enum ArgClass;
  const std::vector<ArgClass> five_ints(5, kInteger);
  struct Case {
    const char* format;
    std::vector<ArgClass> expected;
    std::vector<FormatArg> args;
    const char* printed;
  };
  const Case cases[] = {
      {"%14.6e", {kFloating}, {1.0}, " 1.000000e+000"},
      {"%le;", {kFloating}, {-2.0}, "-2.000000e+000;"},
      {"%Lg", {kFloating}, {0.5}, "0.5"},
      {"x=%-+#9.2f%%|", {kFloating}, {1.0}, "x=+1.00    %|"},
      {"%A", {kFloating}, {1.0}, "0X1P+0"},
      {"", {}, {}, ""},
      {" ", {}, {}, " "},
      {"\t100%% ;", {}, {}, "\t100% ;"},
      {"#info %d %d %d %d %d", five_ints, {1, 201, 11, 3, 1}, "#info 1 201 11 3 1"},
      {"%% %hhx %hd %ld %lld %u", five_ints, {255, 7, 8, 9, 10}, "% ff 7 8 9 10"},
      {"[%5s]", {kText}, {"ab"}, "[   ab]"},
      {"%c!", {kChar}, {'q'}, "q!"},
  };
  for (const Case& c : cases) {
    CompiledFormat compiled;
    std::string error;
    ASSERT_TRUE(CompileFormat(c.format, c.expected, &compiled, &error))
        << c.format << ": " << error;
    std::string out = "<";
    AppendCompiled(out, compiled, c.args);
    EXPECT_EQ(out, std::string("<") + c.printed) << c.format;
  }
}

TEST(FormatTest, CheckedFormatsRefused) {
  using enum ArgClass;
  struct Case {
    const char* format;
    std::vector<ArgClass> expected;
    const char* error;
  };
  const char* const kNotFloat = "a conversion other than e, E, f, F, g, G, a or A";
  const Case cases[] = {
      {"%s", {kFloating}, kNotFloat},
      {"%d", {kFloating}, kNotFloat},
      {"%e", {kInteger}, "a conversion other than d, i, u, x or X"},
      {"%d", {kText}, "a conversion other than s"},
      {"%*e", {kFloating}, "'*' for a width or precision"},
      {"%.*e", {kFloating}, "'*' for a width or precision"},
      {"%n", {kFloating}, "the conversion %n"},
      {"%e%n", {kFloating}, "the conversion %n"},
      {"%p", {kFloating}, "the conversion %p"},
      {"%e%", {kFloating}, "a lone '%' at the end"},
      {"%", {}, "a lone '%' at the end"},
      {"%l", {kFloating}, "an unfinished conversion at the end"},
      {"%-12.", {kFloating}, "an unfinished conversion at the end"},
      {"%y", {kFloating}, "an unknown conversion 'y'"},
      {"%o", {kInteger}, "an unknown conversion 'o'"},
      {"%5%", {}, "a '%' conversion with flags, width or precision"},
      {"%e %e", {kFloating}, "more conversions than the 1 expected"},
      {"%e", {}, "a conversion where only text and \"%%\" may stand"},
      {"", {kFloating}, "fewer conversions than the 1 expected"},
      {"%d %d %d %d", {kInteger, kInteger, kInteger, kInteger, kInteger},
       "fewer conversions than the 5 expected"},
      {"%he", {kFloating}, "a length other than l or L before e, E, f, F, g, G, a or A"},
      {"%lle", {kFloating}, "a length other than l or L before e, E, f, F, g, G, a or A"},
      {"%Ld", {kInteger}, "a length other than h, hh, l or ll before d, i, u, x or X"},
      {"%ls", {kText}, "a length before s"},
      {"%20000e", {kFloating}, "a width or precision above 10000"},
      {"%.10001f", {kFloating}, "a width or precision above 10000"},
  };
  for (const Case& c : cases) {
    CompiledFormat compiled;
    compiled.pieces.resize(1);
    compiled.pieces[0].literal = "kept";
    std::string error;
    EXPECT_FALSE(CompileFormat(c.format, c.expected, &compiled, &error)) << c.format;
    EXPECT_EQ(error, c.error) << c.format;
    ASSERT_EQ(compiled.pieces.size(), 1u) << c.format;
    EXPECT_EQ(compiled.pieces[0].literal, "kept") << c.format;
  }
}

}  // namespace
}  // namespace tracemill
