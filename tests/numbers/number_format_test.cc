// A compiled number format prints what the checked formatter prints for the
// same text, literal text and "%%" included, in no more than MaxSize bytes;
// the checker's refusals stand.
#include "numbers/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tracemill {
namespace {

std::string ViaChecker(const std::string& text, double v) {
  static constexpr ArgClass kOneFloating[] = {ArgClass::kFloating};
  CompiledFormat compiled;
  std::string error;
  EXPECT_TRUE(CompileFormat(text, kOneFloating, &compiled, &error)) << error;
  std::string out;
  const FormatArg args[] = {FormatArg(v)};
  AppendCompiled(out, compiled, args);
  return out;
}

TEST(NumberFormatTest, PrintsWhatTheCheckedFormatterPrints) {
  const double values[] = {
      0.0,         -0.0,          1.0,   -2.5,   0.1,
      1e-300,      6.02214076e23, 1e300, 5e-324, std::numeric_limits<double>::infinity(),
      std::nan("")};
  for (const char* text : {"%24.15e", "%14.6e", "%.9g", "v=%+10.3f%%;", "%%%-12G|", "[%#.0e]",
                           "%08.3lf\t", "%.20e", "%.40f", "%a", "%5000.2f", "x %LG y"}) {
    std::string error;
    const std::optional<NumberFormat> format = NumberFormat::Compile(text, &error);
    ASSERT_TRUE(format.has_value()) << text << ": " << error;
    for (double v : values) {
      // Exactly MaxSize bytes, so that the sanitizers see a write past them.
      std::vector<char> buf(format->MaxSize());
      const std::size_t n = format->Print(buf.data(), v);
      EXPECT_EQ(std::string(buf.data(), n), ViaChecker(text, v)) << text << " of " << v;
    }
  }
}

TEST(NumberFormatTest, RefusesWhatTheCheckerRefuses) {
  for (const char* text :
       {"%d", "%s", "%e %e", "%*e", "%.*f", "no conversion", "", "%e%", "%n", "%he"}) {
    std::string error;
    EXPECT_FALSE(NumberFormat::Compile(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace tracemill
