// A number format compiled once for the many values a writer prints with
// it: literal text, one floating conversion, literal text. A user format is
// checked by CompileFormat (exactly one conversion of e E f F g G a A, with
// flags, width, precision and an optional l or L, and nothing else but text
// and "%%"); the program's own formats are given as a spec. Printing writes
// the very bytes AppendCompiled / FormatDouble give, through the
// fixed-precision printer where it serves the conversion and FormatDouble
// otherwise, straight into the caller's buffer.
#ifndef TRACEMILL_NUMBERS_NUMBER_FORMAT_H_
#define TRACEMILL_NUMBERS_NUMBER_FORMAT_H_

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/fixed_precision_printer.h"
#include "numbers/format.h"

namespace tracemill {

class NumberFormat {
 public:
  /// The format `text` compiled, or nothing with the checker's reason in
  /// `*error` (e.g. "a conversion other than e, E, f, F, g, G, a or A").
  static std::optional<NumberFormat> Compile(std::string_view text, std::string* error);

  /// `spec` with `prefix` before and `suffix` after the number.
  explicit NumberFormat(const NumberSpec& spec, std::string prefix = {}, std::string suffix = {});

  const NumberSpec& spec() const { return spec_; }
  /// The literal texts around the number, and the printer of the number
  /// alone, for a writer that joins them with text of its own.
  const std::string& prefix() const { return prefix_; }
  const std::string& suffix() const { return suffix_; }
  const FixedPrecisionPrinter& printer() const { return printer_; }

  /// The most bytes Print writes.
  std::size_t MaxSize() const { return prefix_.size() + printer_.MaxSize() + suffix_.size(); }

  /// Writes the text of `value` at `out` and returns its length.
  /// REQUIRES: `out` has room for MaxSize() bytes.
  std::size_t Print(char* out, double value) const {
    char* p = Copy(out, prefix_);
    p += printer_.Print(p, value);
    return static_cast<std::size_t>(Copy(p, suffix_) - out);
  }

 private:
  static char* Copy(char* out, const std::string& text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }

  NumberSpec spec_;
  FixedPrecisionPrinter printer_;
  std::string prefix_, suffix_;
};

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_NUMBER_FORMAT_H_
