// The three formats the export takes from the command line, checked once
// before any output file is opened, and the writers that print with them.
//
//   varfmt    one value: at most one floating conversion (e E f F g G a A,
//             with flags, width, precision and an optional l or L) and any
//             literal text and "%%"
//   delimfmt  the column delimiter: literal text and "%%" only. Where it is
//             used as a format "%%" prints one '%'; where it is written as
//             text both characters stand.
//   infofmt   the start of each sweep info line: literal text and "%%" only;
//             the line continues with its five numbers
// Anything else ("%s", "%n", "%d" in varfmt, two conversions, a '*' width, a
// lone '%') is refused: "\nERROR: Format argument <name> refused: ..." and
// exit code 1. The formats are compiled here once; values are then printed
// by the fixed-precision printer (numbers/number_format.h) straight into the
// output's buffer.
#ifndef TRACEMILL_EXPORT_EXPORT_FORMATS_H_
#define TRACEMILL_EXPORT_EXPORT_FORMATS_H_

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/byte_io.h"
#include "numbers/format.h"
#include "numbers/number_format.h"

namespace tracemill {

// A value format: literal text, the conversion, literal text; or, for a
// format without a conversion, its text for every value.
class ValueFormat {
 public:
  /// Every value prints as `literal`.
  explicit ValueFormat(std::string literal) : literal_(std::move(literal)) {}
  /// Values print in `number`.
  explicit ValueFormat(NumberFormat number) : number_(std::move(number)) {}

  /// The number format; null for a format without a conversion.
  const NumberFormat* number() const { return number_ ? &*number_ : nullptr; }
  /// The text of every value of a format without a conversion.
  const std::string& literal() const { return literal_; }

  /// The most bytes Print writes.
  std::size_t MaxSize() const { return number_ ? number_->MaxSize() : literal_.size(); }

  /// Writes the text of `value` at `out` and returns its length.
  /// REQUIRES: `out` has room for MaxSize() bytes.
  std::size_t Print(char* out, double value) const {
    if (number_) return number_->Print(out, value);
    if (!literal_.empty()) std::memcpy(out, literal_.data(), literal_.size());
    return literal_.size();
  }

 private:
  std::optional<NumberFormat> number_;
  std::string literal_;
};

struct ExportFormats {
  std::string varfmt;         // as given, for the width of the automation rows
  ValueFormat value{""};      // varfmt compiled
  std::string delimAsFormat;  // delimfmt as printf prints it
  std::string delimAsText;    // delimfmt as it stands
  bool hasInfo = false;       // infofmt is not empty
  std::string infoText;       // infofmt as printf prints it
};

// Checks and parses the three formats; a refused one ends the run.
ExportFormats CompileExportFormats(const std::string& varfmt, const std::string& delimfmt,
                                   const std::string& infofmt);

// Writes one integer with an integer spec.
void WriteInteger(ByteWriter& out, const NumberSpec& spec, long long value);

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_EXPORT_FORMATS_H_
