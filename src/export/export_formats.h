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
// exit code 1. The formats are parsed here once; values are then printed
// through the formatter's fast path.
#ifndef TRACEMILL_EXPORT_EXPORT_FORMATS_H_
#define TRACEMILL_EXPORT_EXPORT_FORMATS_H_

#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "numbers/format.h"

namespace tracemill {

// A value format: literal text, the conversion (if any), literal text.
struct ValueFormat {
  std::string prefix;
  bool has_conversion = false;
  NumberSpec spec;
  std::string suffix;
};

struct ExportFormats {
  std::string varfmt;         // as given, for the width of the automation rows
  ValueFormat value;          // varfmt parsed
  std::string delimAsFormat;  // delimfmt as printf prints it
  std::string delimAsText;    // delimfmt as it stands
  bool hasInfo = false;       // infofmt is not empty
  std::string infoText;       // infofmt as printf prints it
};

// Checks and parses the three formats; a refused one ends the run.
ExportFormats CompileExportFormats(const std::string& varfmt, const std::string& delimfmt,
                                   const std::string& infofmt);

// Writes one value with a value format.
void WriteNumber(ByteWriter& out, const ValueFormat& format, double value);

// Writes one integer with an integer spec.
void WriteInteger(ByteWriter& out, const NumberSpec& spec, long long value);

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_EXPORT_FORMATS_H_
