// The parse and compare for the fields RawFieldIsStable does not decide
// from their digits.
#include "numbers/raw_value_text.h"

#include "numbers/format.h"

namespace tracemill {

namespace raw_value_text_internal {

bool PrintsAsItself(double value, const char* p) {
  char printed[kMaxNumberChars];
  return FormatRawValue(printed, value) == kRawFieldSize &&
         std::memcmp(printed, p, kRawFieldSize) == 0;
}

}  // namespace raw_value_text_internal

}  // namespace tracemill
