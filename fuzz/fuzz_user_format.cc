// Fuzz target: the checker and printer of formats that come from the
// command line (CompileFormat, AppendCompiled), the fast path that the
// export prints its values with (FormattedSize, FormatDouble, FormatInt), and
// the fixed-precision printer and compiled number format, which must print
// the formatter's very bytes.
//
// The first byte picks the arguments the format is checked against (as the
// export checks varfmt, delimfmt and infofmt, and a few more); the rest is
// the format text. An accepted format is printed with extreme values; the
// fast path writes into a buffer of exactly the size it announced.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "numbers/fixed_precision_printer.h"
#include "numbers/format.h"
#include "numbers/number_format.h"

using namespace tracemill;

namespace {

constexpr ArgClass kF = ArgClass::kFloating, kI = ArgClass::kInteger, kS = ArgClass::kText,
                   kC = ArgClass::kChar;
const std::vector<std::vector<ArgClass>> kExpected = {
    {}, {kF}, {kI}, {kI, kI, kI, kI, kI}, {kS}, {kC}, {kF, kI}, {kS, kF, kC, kI},
};

const double kDoubles[] = {0.0,
                           -0.0,
                           1.0,
                           -123.456,
                           1e308,
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::quiet_NaN()};
const long long kInts[] = {0, -1, 7, std::numeric_limits<long long>::min(),
                           std::numeric_limits<long long>::max()};

// Prints a spec's value through the fast path into an exactly sized buffer.
void CheckFastPath(const NumberSpec& spec) {
  const std::size_t room = FormattedSize(spec);
  std::vector<char> buffer(room);
  for (double d : kDoubles) {
    if (FormatDouble(buffer.data(), d, spec) > room) fuzz::Fail("FormatDouble overran its size");
  }
  for (long long i : kInts) {
    if (FormatInt(buffer.data(), i, spec) > room) fuzz::Fail("FormatInt overran its size");
  }
  const FixedPrecisionPrinter printer(spec);
  std::vector<char> fast(printer.MaxSize());
  for (double d : kDoubles) {
    const std::size_t n = printer.Print(fast.data(), d);
    const std::size_t m = FormatDouble(buffer.data(), d, spec);
    if (n != m || std::string_view(fast.data(), n) != std::string_view(buffer.data(), m)) {
      fuzz::Fail("the fixed-precision printer differs from FormatDouble");
    }
  }
}

// A format of one floating value, compiled, prints what AppendCompiled does.
void CheckNumberFormat(const std::string& text, const CompiledFormat& compiled) {
  std::string why;
  const std::optional<NumberFormat> format = NumberFormat::Compile(text, &why);
  if (!format) fuzz::Fail("a number format refused that the checker took");
  std::vector<char> buffer(format->MaxSize());
  for (double d : kDoubles) {
    std::string out;
    const FormatArg args[] = {FormatArg(d)};
    AppendCompiled(out, compiled, args);
    if (std::string_view(buffer.data(), format->Print(buffer.data(), d)) != out) {
      fuzz::Fail("the compiled number format differs from AppendCompiled");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::vector<ArgClass>& expected = kExpected[data[0] % kExpected.size()];
  // A command-line argument holds no zero byte.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));

  CompiledFormat compiled;
  std::string why;
  if (!CompileFormat(text, expected, &compiled, &why)) {
    if (why.empty()) fuzz::Fail("a refused format without a reason");
    return 0;
  }
  std::size_t conversions = 0;
  for (const CompiledFormat::Piece& piece : compiled.pieces) {
    if (piece.has_conversion) {
      ++conversions;
      CheckFastPath(piece.spec);
    }
  }
  if (conversions != expected.size()) fuzz::Fail("accepted with another number of conversions");
  if (expected.size() == 1 && expected[0] == kF) CheckNumberFormat(text, compiled);

  for (std::size_t round = 0; round < 9; ++round) {
    std::vector<FormatArg> args;
    for (ArgClass c : expected) {
      switch (c) {
        case ArgClass::kFloating: args.emplace_back(kDoubles[round % 9]); break;
        case ArgClass::kInteger: args.emplace_back(kInts[round % 5]); break;
        case ArgClass::kText: args.emplace_back(std::string_view("text")); break;
        case ArgClass::kChar: args.emplace_back(static_cast<char>('a' + round)); break;
      }
    }
    std::string out;
    AppendCompiled(out, compiled, args);
  }
  return 0;
}
