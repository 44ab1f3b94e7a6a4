// Fields of text raw data against glibc: strtod for their values, printf's
// "%.15e" (its exponent widened to three digits) for whether a value prints
// as its field again.
#include "numbers/raw_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numbers/fixed_precision_printer.h"

namespace tracemill {
namespace {

// "%24.15e" of v as the printer writes it, from glibc's "%.15e".
std::string GlibcField(double v) {
  char text[64];
  if (!std::isfinite(v)) {
    std::snprintf(text, sizeof text, "%24s",
                  std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf"));
    return text;
  }
  std::snprintf(text, sizeof text, "%.15e", v);
  const char* e = std::strchr(text, 'e');
  const int exponent = std::atoi(e + 1);
  char field[64];
  std::snprintf(field, sizeof field, "%.*se%c%03d", static_cast<int>(e - text), text,
                exponent < 0 ? '-' : '+', std::abs(exponent));
  char padded[64];
  std::snprintf(padded, sizeof padded, "%24s", field);
  return padded;
}

// The field of 16 digits m and an exponent, in the printer's layout.
std::string FieldOf(std::uint64_t m, int exponent, bool negative = false) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%015llue%c%03d", negative ? "-" : "",
                static_cast<unsigned long long>(m / 1000000000000000ULL),
                static_cast<unsigned long long>(m % 1000000000000000ULL), exponent < 0 ? '-' : '+',
                std::abs(exponent));
  char padded[64];
  std::snprintf(padded, sizeof padded, "%24s", text);
  return padded;
}

bool Truth(const std::string& field) {
  return GlibcField(std::strtod(field.c_str(), nullptr)) == field;
}

// Decodes `field` (which must be in the layout), checks its value against
// strtod and its stability against glibc; returns the stability.
bool CheckField(const std::string& field) {
  RawField f;
  EXPECT_TRUE(DecodeRawField(field.data(), &f)) << field;
  const double want = std::strtod(field.c_str(), nullptr);
  const double got = RawFieldValue(f, field.data());
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << field;
  const bool stable = RawFieldIsStable(f, field.data());
  EXPECT_EQ(stable, Truth(field)) << field;
  return stable;
}

TEST(RawValueText, FieldsInThePrintersLayout) {
  RawField f;
  ASSERT_TRUE(DecodeRawField("  1.234567890123456e+005", &f));
  EXPECT_FALSE(f.negative);
  EXPECT_EQ(f.digits, 1234567890123456ULL);
  EXPECT_EQ(f.exponent, 5);
  ASSERT_TRUE(DecodeRawField(" -9.000000000000001e-307", &f));
  EXPECT_TRUE(f.negative);
  EXPECT_EQ(f.digits, 9000000000000001ULL);
  EXPECT_EQ(f.exponent, -307);
  ASSERT_TRUE(DecodeRawField(" -0.000000000000000e+000", &f));
  EXPECT_EQ(f.digits, 0u);
  // Each character out of place, one at a time.
  const char* faults[] = {
      "x 1.234567890123456e+005", " +1.234567890123456e+005", " x1.234567890123456e+005",
      "  -.234567890123456e+005", "  1,234567890123456e+005", "  1.x34567890123456e+005",
      "  1.2345678x0123456e+005", "  1.23456789x123456e+005", "  1.234567890123x56e+005",
      "  1.23456789012345 e+005", "  1.234567890123456E+005", "  1.234567890123456f+005",
      "  1.234567890123456e 005", "  1.234567890123456ex005", "  1.234567890123456e+x05",
      "  1.234567890123456e+0x5", "  1.234567890123456e+00x", "  1.23456789012345\xb5" "e+005",
      "                     inf", "                     nan", "  1.234567890123456e+0:5",
      "  1.234567890123456e+00/", "  1.234567890123456e-000",
  };
  for (const char* t : faults) EXPECT_FALSE(DecodeRawField(t, &f)) << t;
}

// The layout and the 16 digits taken a word at a time and, where the
// machine has them, with vector operations: the same on every byte value at
// every place of random fields, against a character at a time.
TEST(RawValueText, FieldByWordsAndByVector) {
  std::mt19937_64 rng(5);
  int valid = 0;
  for (int i = 0; i < 40000; ++i) {
    std::string field = FieldOf(1000000000000000ULL + rng() % 9000000000000000ULL,
                                static_cast<int>(rng() % 600) - 300, rng() % 2 == 0);
    if (i % 2 == 0) field[rng() % kRawFieldSize] = static_cast<char>(rng());
    bool want = field[0] == ' ' && (field[1] == ' ' || field[1] == '-') && field[3] == '.' &&
                field[19] == 'e' && (field[20] == '+' || field[20] == '-');
    std::uint64_t expected = 0;
    for (int at : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23}) {
      want = want && field[at] >= '0' && field[at] <= '9';
      if (at <= 18) expected = expected * 10 + static_cast<std::uint64_t>(field[at] - '0');
    }
    EXPECT_EQ(raw_value_text_internal::IsFieldLayoutByWords(field.data()), want) << field;
#if defined(__SSE2__)
    EXPECT_EQ(raw_value_text_internal::IsFieldLayoutByVector(field.data()), want) << field;
#endif
    if (!want) continue;
    ++valid;
    EXPECT_EQ(raw_value_text_internal::FieldDigitsByWords(field.data()), expected) << field;
#if defined(__SSE2__)
    EXPECT_EQ(raw_value_text_internal::FieldDigitsByVector(field.data()), expected) << field;
#endif
  }
  EXPECT_GT(valid, 20000);
}

// Printed doubles are stable, but for a value printed with the 16 digits
// 1000000000000000 whose neighbour nearer to that power of ten prints
// otherwise.
// The printer of raw values against glibc, on random bit patterns (NaNs and
// infinities among them), floats widened, and powers of ten with their
// neighbours; within the room it promises.
TEST(RawValueText, PrintsAsGlibc) {
  EXPECT_LE(RawValuePrinter().MaxSize(), kMaxRawValueRoom);
  std::vector<double> values = {0.0,  -0.0,   INFINITY, -INFINITY,
                                NAN,  -NAN,   5e-324,   1.7976931348623157e308};
  std::mt19937_64 rng(29);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    float f;
    const std::uint32_t low = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    values.push_back(f);
  }
  for (int k = -323; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
  }
  for (double v : values) {
    char out[kMaxRawValueRoom];
    const std::size_t n = PrintRawValue(out, v);
    ASSERT_EQ(std::string(out, n), GlibcField(v)) << v;
  }
}

TEST(RawValueText, PrintedDoublesAreStable) {
  std::mt19937_64 rng(7);
  int unstable = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    EXPECT_TRUE(CheckField(GlibcField(v))) << GlibcField(v);
  }
  for (int k = -323; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)}) {
      const std::string field = GlibcField(v);
      RawField f;
      ASSERT_TRUE(DecodeRawField(field.data(), &f));
      if (!CheckField(field)) {
        ++unstable;
        EXPECT_EQ(f.digits, 1000000000000000ULL) << field;
      }
    }
  }
  EXPECT_GT(unstable, 50);  // 1.000000000000000e+023 of the double above 1e23, and others
}

// Fields of random digits at every exponent, and the fields beside printed
// doubles (one or two units away in the last digit), where the doubles are
// spaced about as widely as the fields: stable and not, each as glibc says.
TEST(RawValueText, RandomAndBorderFieldsAsGlibcSays) {
  std::mt19937_64 rng(11);
  int stable = 0, unstable = 0;
  auto count = [&](bool s) { (s ? stable : unstable) += 1; };
  for (int e = -330; e <= 330; ++e) {
    for (int i = 0; i < 120; ++i) {
      const std::uint64_t m = 1000000000000000ULL + rng() % 9000000000000000ULL;
      count(CheckField(FieldOf(m, e, rng() % 2 == 0)));
    }
    count(CheckField(FieldOf(1000000000000000ULL, e)));
    count(CheckField(FieldOf(9999999999999999ULL, e)));
  }
  for (int i = 0; i < 80000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    v = std::fabs(v);
    if (!std::isfinite(v)) continue;
    RawField f;
    const std::string field = GlibcField(v);
    ASSERT_TRUE(DecodeRawField(field.data(), &f));
    for (int delta : {-2, -1, 1, 2}) {
      const std::uint64_t m = f.digits + delta;
      if (m < 1000000000000000ULL || m > 9999999999999999ULL) continue;
      count(CheckField(FieldOf(m, f.exponent)));
    }
  }
  // Zero, leading zeros, the ends of the range.
  for (const char* t : {"  0.000000000000000e+000", " -0.000000000000000e+000",
                        "  0.000000000000000e+005", "  0.000000000000000e-001",
                        "  0.123456789012345e+000", "  4.940656458412465e-324",
                        "  1.000000000000000e-320", "  2.225073858507201e-308",
                        "  2.225073858507202e-308", "  1.797693134862316e+308",
                        "  1.797693134862315e+308", "  9.999999999999999e+308",
                        "  1.000000000000000e-400", "  5.000000000000000e-325"}) {
    count(CheckField(t));
  }
  EXPECT_GT(stable, 100000);
  EXPECT_GT(unstable, 20000);
}

// The long check, run by hand: build/tracemill_tests
// --gtest_also_run_disabled_tests --gtest_filter='*LongCheck*'; the count
// of fields from TRACEMILL_LONG_CHECK (default 100 million): printed
// doubles, the fields beside them and random digits at random exponents.
TEST(RawValueText, DISABLED_LongCheckAgainstGlibc) {
  const char* count_text = std::getenv("TRACEMILL_LONG_CHECK");
  const long long count = count_text != nullptr ? std::atoll(count_text) : 100000000LL;
  std::mt19937_64 rng(29);
  long long faults = 0, stable = 0;
  for (long long i = 0; i < count; ++i) {
    std::string field;
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    if (i % 3 == 0) {
      field = GlibcField(v);
    } else if (i % 3 == 1) {
      RawField f;
      const std::string printed = GlibcField(std::fabs(v));
      if (!DecodeRawField(printed.data(), &f)) continue;
      const std::uint64_t m = f.digits + (rng() % 5) - 2;
      if (m < 1000000000000000ULL || m > 9999999999999999ULL) continue;
      field = FieldOf(m, f.exponent);
    } else {
      field = FieldOf(1000000000000000ULL + rng() % 9000000000000000ULL,
                      static_cast<int>(rng() % 660) - 330, rng() % 2 == 0);
    }
    RawField f;
    if (!DecodeRawField(field.data(), &f)) {
      ++faults;
      continue;
    }
    const bool s = RawFieldIsStable(f, field.data());
    if (s != Truth(field) && ++faults <= 20) ADD_FAILURE() << field;
    stable += s ? 1 : 0;
  }
  EXPECT_EQ(faults, 0);
  std::printf("%lld fields, %lld stable, %lld faults\n", count, stable, faults);
}

}  // namespace
}  // namespace tracemill
