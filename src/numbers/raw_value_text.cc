// The printer of raw values, and the parse and compare for the fields
// RawFieldIsStable does not decide from their digits.
#include "numbers/raw_value_text.h"

#include "numbers/fixed_precision_printer.h"
#include "numbers/format.h"

namespace tracemill {

const FixedPrecisionPrinter& RawValuePrinter() {
  static const FixedPrecisionPrinter printer(
      NumberSpec{'e', false, false, false, false, false, static_cast<int>(kRawFieldSize), 15});
  return printer;
}

std::size_t PrintRawValue(char* out, double value) { return RawValuePrinter().Print(out, value); }

namespace raw_value_text_internal {

bool PrintsAsItself(double value, const char* p) {
  char printed[kMaxRawValueRoom];
  return PrintRawValue(printed, value) == kRawFieldSize &&
         std::memcmp(printed, p, kRawFieldSize) == 0;
}

}  // namespace raw_value_text_internal

}  // namespace tracemill
