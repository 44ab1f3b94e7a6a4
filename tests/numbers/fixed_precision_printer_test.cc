// The fixed-precision printer against the general formatter (itself held to
// glibc's printf by format_test.cc), byte for byte: hand-picked values where
// rounding is hard (ties, near-ties, powers of ten and two and their
// neighbours, subnormals, the extremes, the rounding up to a new power) and
// random ones, in the program's bulk formats and a spread of flags, widths and
// precisions. The long runs over every float and 10^9 random doubles are
// disabled; run them with --gtest_also_run_disabled_tests.
#include "numbers/fixed_precision_printer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "numbers/format.h"

namespace tracemill {
namespace {

#ifdef TRACEMILL_SANITIZED
constexpr std::size_t kScale = 4;  // the sanitizers' build runs a quarter of the values
#else
constexpr std::size_t kScale = 1;
#endif

NumberSpec SpecOf(const std::string& format) {
  static constexpr ArgClass kOneFloating[] = {ArgClass::kFloating};
  CompiledFormat compiled;
  std::string error;
  EXPECT_TRUE(CompileFormat(format, kOneFloating, &compiled, &error)) << format << ": " << error;
  return compiled.pieces.at(0).spec;
}

// Compares the printer with FormatDouble on values; reports the first few
// differences. Counts the values the printer left to FormatDouble.
class Checker {
 public:
  explicit Checker(const std::string& format)
      : format_(format),
        spec_(SpecOf(format)),
        printer_(spec_),
        fast_(printer_.MaxSize()),
        general_(FormattedSize(spec_)) {}

  // TryPrint, and Print (which takes the same fast paths first), against
  // the formatter.
  void Check(double v) {
    const std::size_t m = FormatDouble(general_.data(), v, spec_);
    const std::size_t n = printer_.TryPrint(fast_.data(), v);
    if (n == 0) {
      ++left_;
    } else {
      Compare("printer", v, n, m);
    }
    Compare("Print", v, printer_.Print(fast_.data(), v), m);
  }

  std::size_t mismatches() const { return mismatches_; }
  std::size_t left() const { return left_; }

  void Compare(const char* way, double v, std::size_t n, std::size_t m) {
    if (n != m || std::memcmp(fast_.data(), general_.data(), n) != 0) {
      if (++mismatches_ <= 5) {
        ADD_FAILURE() << format_ << " of " << Hex(v) << ": " << way << " \""
                      << std::string(fast_.data(), n) << "\", formatter \""
                      << std::string(general_.data(), m) << "\"";
      }
    }
  }

  static std::string Hex(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
  }

 private:
  std::string format_;
  NumberSpec spec_;
  FixedPrecisionPrinter printer_;
  std::vector<char> fast_, general_;
  std::size_t mismatches_ = 0, left_ = 0;
};

double Parse(const char* text) { return std::strtod(text, nullptr); }

// Values where rounding is hard, with their negatives.
std::vector<double> HandPicked() {
  std::vector<double> v = {0.0,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}),  // signalling
                           std::bit_cast<double>(std::uint64_t{0x7ff8dead0000beef}),  // a payload
                           DBL_MAX,
                           DBL_MIN,
                           DBL_TRUE_MIN,
                           std::nextafter(DBL_MIN, 0.0),  // the largest subnormal
                           FLT_MAX,
                           FLT_MIN,
                           FLT_TRUE_MIN,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.375,
                           1e22,
                           1e23,
                           9007199254740993.0,
                           0.1,
                           0.3};
  auto with_neighbours = [&](double d, int ulps) {
    double up = d, down = d;
    v.push_back(d);
    for (int i = 0; i < ulps; ++i) {
      up = std::nextafter(up, INFINITY);
      down = std::nextafter(down, 0.0);
      v.push_back(up);
      v.push_back(down);
    }
  };
  char text[64];
  // Powers of ten and of two.
  for (int k = -324; k <= 308; ++k) {
    std::snprintf(text, sizeof text, "1e%d", k);
    with_neighbours(Parse(text), 2);
  }
  for (int j = -1074; j <= 1023; ++j) with_neighbours(std::ldexp(1.0, j), 1);
  // The rounding up to a new power: 9.99...9 and 9.99...95 at every length.
  for (int digits = 1; digits <= 18; ++digits) {
    for (int k = -320; k <= 300; k += 7) {
      std::snprintf(text, sizeof text, "%.*se%d", digits, "999999999999999999", k);
      with_neighbours(Parse(text), 1);
      std::snprintf(text, sizeof text, "%.*s5e%d", digits, "999999999999999999", k);
      with_neighbours(Parse(text), 1);
    }
  }
  // The same at every exponent near where %g turns from the fixed style to
  // the e style (below 10^-4, and at the precision's power of ten).
  for (int digits = 1; digits <= 17; ++digits) {
    for (int k = -7; k <= 19; ++k) {
      std::snprintf(text, sizeof text, "%.*se%d", digits, "99999999999999999", k);
      with_neighbours(Parse(text), 1);
      std::snprintf(text, sizeof text, "%.*s5e%d", digits, "99999999999999999", k);
      with_neighbours(Parse(text), 1);
      std::snprintf(text, sizeof text, "%.*s49e%d", digits, "99999999999999999", k);
      with_neighbours(Parse(text), 1);
    }
  }
  std::mt19937_64 rng(29);
  // Exact binary ties: short mantissas times powers of two (n + 1/2, n/4,
  // ... in every scale), and integers of up to 53 bits.
  for (int i = 0; i < 40000; ++i) {
    const int bits = 1 + static_cast<int>(rng() % 30);
    const double m = static_cast<double>((rng() >> (64 - bits)) | 1);
    v.push_back(std::ldexp(m, static_cast<int>(rng() % 80) - 40));
    v.push_back(static_cast<double>(rng() >> (11 + rng() % 53)));
  }
  // Near-ties in decimal: d.dd..d5 with 1 to 17 digits before the 5, at
  // every decimal exponent, read to the nearest double, and its neighbours.
  for (int i = 0; i < 30000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 17);
    const int k = static_cast<int>(rng() % 630) - 323;
    std::snprintf(text, sizeof text, "%.*f5e%d", digits - 1,
                  1.0 + static_cast<double>(rng() % 9000000000000000000ULL) / 1e18, k);
    with_neighbours(Parse(text), 1);
  }
  // Subnormal doubles, and subnormal floats widened.
  for (int i = 0; i < 20000; ++i) {
    v.push_back(std::bit_cast<double>(rng() >> (12 + rng() % 52)));
    v.push_back(
        static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(rng() % 0x00800000u))));
  }
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

// Random values of three kinds: any bit pattern, any float, and decimal
// mantissas in [1, 10) times 10^-30 to 10^30.
double RandomValue(std::mt19937_64& rng, std::size_t i) {
  const std::uint64_t bits = rng();
  switch (i % 3) {
    case 0:
      return std::bit_cast<double>(bits);
    case 1:
      return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    default: {
      const double mantissa = 1.0 + static_cast<double>(bits >> 11) * 0x1p-53 * 9.0;
      return (bits & 1 ? -mantissa : mantissa) * std::pow(10.0, static_cast<int>(rng() % 61) - 30);
    }
  }
}

// The bulk formats of the writers, and a spread of flags, widths and
// precisions of every conversion the printer serves.
const char* const kBulkFormats[] = {"%24.15e", "%14.6e", "%.9g"};
const char* const kSpreadFormats[] = {
    "%e",      "%E",      "%.0e",      "%#.0e",  "%+.3e",    "% .16e",  "%-20.10e", "%020.8e",
    "%.1e",    "%#12.0E", "%+024.15e", "%f",     "%.0f",     "%#.0f",   "%.3f",     "%+12.4f",
    "%-15.2f", "%015.6F", "%.17f",     "% f",    "%g",       "%G",      "%.0g",     "%#g",
    "%#.3g",   "%.17g",   "%.16g",     "%+g",    "% 010.4g", "%-12.5G", "%.1g",     "%#.1g",
    "%.2G",    "%#.17G",  "%-+30.12g", "%05.1f", "%le",      "%12Lg",   "%8.1e",    "%+14.6E",
    "% 18.9e", "%#10.2e", "%23.15e",   "%40.15e", "%30.16e", "%28.1e",   "%31.2E",  "%12.9g",
    "%-14.8g", "%015.9G", "%+.7g",     "% .8g",  "%.9G",     "%20.9g",  "%#.9g",    "%.10g",
    "%3.2g",   "%-+11.9g"};

TEST(FixedPrecisionPrinterTest, EqualsTheFormatterOnHardValues) {
  const std::vector<double> values = HandPicked();
  std::vector<std::string> formats(std::begin(kBulkFormats), std::end(kBulkFormats));
  formats.insert(formats.end(), std::begin(kSpreadFormats), std::end(kSpreadFormats));
  const std::size_t step = kScale;
  for (const std::string& format : formats) {
    Checker checker(format);
    for (std::size_t i = 0; i < values.size(); i += step) checker.Check(values[i]);
    EXPECT_EQ(checker.mismatches(), 0u) << format;
  }
}

TEST(FixedPrecisionPrinterTest, EqualsTheFormatterOnRandomValues) {
  std::mt19937_64 rng(2029);
  auto run = [&](const char* format, std::size_t count, bool all_fast) {
    Checker checker(format);
    for (std::size_t i = 0; i < count; ++i) checker.Check(RandomValue(rng, i));
    EXPECT_EQ(checker.mismatches(), 0u) << format;
    // e and g make every random value's digits themselves; f leaves values of
    // more than 17 digits to the formatter.
    if (all_fast) {
      EXPECT_EQ(checker.left(), 0u) << format;
    }
  };
  for (const char* format : kBulkFormats) run(format, 2'000'000 / kScale, true);
  for (const char* format : kSpreadFormats) {
    const NumberSpec spec = SpecOf(format);
    run(format, 60'000 / kScale, spec.conversion != 'f' && spec.conversion != 'F');
  }
}

TEST(FixedPrecisionPrinterTest, ServesShortPrecisionsOnly) {
  EXPECT_TRUE(FixedPrecisionPrinter::Serves(SpecOf("%.16e")));
  EXPECT_FALSE(FixedPrecisionPrinter::Serves(SpecOf("%.17e")));
  EXPECT_TRUE(FixedPrecisionPrinter::Serves(SpecOf("%.17g")));
  EXPECT_FALSE(FixedPrecisionPrinter::Serves(SpecOf("%.18g")));
  EXPECT_TRUE(FixedPrecisionPrinter::Serves(SpecOf("%.17f")));
  EXPECT_FALSE(FixedPrecisionPrinter::Serves(SpecOf("%.18F")));
  EXPECT_FALSE(FixedPrecisionPrinter::Serves(SpecOf("%a")));
  // What it does not serve still prints, through the formatter.
  for (const char* format : {"%.20e", "%.30g", "%a", "%.40f", "%10.3A"}) {
    const NumberSpec spec = SpecOf(format);
    const FixedPrecisionPrinter printer(spec);
    std::vector<char> fast(printer.MaxSize()), general(FormattedSize(spec));
    for (double v : {0.1, -1e300, 5e-324, 123456.789}) {
      EXPECT_EQ(printer.TryPrint(fast.data(), v), 0u) << format;
      const std::size_t n = printer.Print(fast.data(), v);
      ASSERT_EQ(n, FormatDouble(general.data(), v, spec)) << format;
      EXPECT_EQ(std::string(fast.data(), n), std::string(general.data(), n)) << format;
    }
  }
}

// The seven digits of %14.6e's body are read off a fixed-point product,
// which must be exact for every number they can be.
TEST(FixedPrecisionPrinterTest, SevenDigitsWithTheirPointAreExactBelowTenMillion) {
  std::size_t wrong = 0;
  for (std::uint32_t n = 0; n < 10'000'000; n += static_cast<std::uint32_t>(kScale)) {
    char digits[16], expected[9], made[8];
    std::snprintf(digits, sizeof digits, "%07u", n);
    expected[0] = digits[0];
    expected[1] = '.';
    std::memcpy(expected + 2, digits + 1, 6);
    const std::uint64_t word = fixed_precision_internal::SevenDigitsWithPoint(n);
    for (int i = 0; i < 8; ++i) made[i] = static_cast<char>(word >> (8 * i));
    if (std::memcmp(made, expected, 8) != 0 && ++wrong <= 5) {
      ADD_FAILURE() << n << ": \"" << std::string(made, 8) << "\"";
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// So are the nine of %.9g: every number below 10^7, and around every
// multiple of 10^j up to 10^9, where a digit turns over.
TEST(FixedPrecisionPrinterTest, NineDigitsAreExactAtEveryTurnOfADigit) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t n = 0; n < 10'000'000; n += static_cast<std::uint32_t>(kScale)) {
    numbers.push_back(n);
  }
  for (std::uint32_t step = 10; step <= 100'000'000; step *= 10) {
    for (std::uint32_t k = 1; k < 10; ++k) {
      for (std::uint32_t base = k * step; base < 1'000'000'000; base += 3001 * step) {
        for (std::uint32_t d = 0; d < 3; ++d) numbers.insert(numbers.end(), {base - d, base + d});
      }
    }
  }
  numbers.push_back(999'999'999);
  std::size_t wrong = 0;
  for (std::uint32_t n : numbers) {
    char expected[16], made[9];
    std::snprintf(expected, sizeof expected, "%09u", n);
    const fixed_precision_internal::NineDigits digits = fixed_precision_internal::NineDigitsOf(n);
    made[0] = static_cast<char>(digits.first);
    for (int i = 0; i < 8; ++i) made[1 + i] = static_cast<char>(digits.rest >> (8 * i));
    if (std::memcmp(made, expected, 9) != 0 && ++wrong <= 5) {
      ADD_FAILURE() << n << ": \"" << std::string(made, 9) << "\"";
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// ---- The long runs -----------------------------------------------------

// Runs `check(begin, end, checker)` over [0, count) in four threads, one
// Checker each, and returns the mismatches.
template <typename Check>
std::size_t InParallel(const char* format, std::uint64_t count, Check check) {
  constexpr int kThreads = 4;
  std::atomic<std::size_t> mismatches{0};
  std::mutex report;
  std::vector<std::thread> threads;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Checker checker(format);
      const std::uint64_t begin = count / kThreads * static_cast<std::uint64_t>(t);
      const std::uint64_t end = t + 1 == kThreads ? count : begin + count / kThreads;
      check(begin, end, checker);
      mismatches += checker.mismatches();
      std::lock_guard<std::mutex> lock(report);
      std::printf("  %s, thread %d: %zu left to the formatter\n", format, t, checker.left());
    });
  }
  for (std::thread& thread : threads) thread.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %llu values in %.1f s, %zu mismatches\n", format,
              static_cast<unsigned long long>(count), seconds, mismatches.load());
  return mismatches;
}

TEST(FixedPrecisionPrinterTest, DISABLED_EqualsTheFormatterOnEveryFloat) {
  for (const char* format : kBulkFormats) {
    const std::size_t mismatches = InParallel(
        format, std::uint64_t{1} << 32, [](std::uint64_t b, std::uint64_t e, Checker& c) {
          for (std::uint64_t bits = b; bits < e; ++bits) {
            c.Check(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
          }
        });
    EXPECT_EQ(mismatches, 0u) << format;
  }
}

TEST(FixedPrecisionPrinterTest, DISABLED_EqualsTheFormatterOnRandomDoubles) {
  for (const char* format : kBulkFormats) {
    const std::size_t mismatches =
        InParallel(format, 1'000'000'000, [](std::uint64_t b, std::uint64_t e, Checker& c) {
          std::mt19937_64 rng(b);
          for (std::uint64_t i = b; i < e; ++i) c.Check(RandomValue(rng, i));
        });
    EXPECT_EQ(mismatches, 0u) << format;
  }
}

}  // namespace
}  // namespace tracemill
