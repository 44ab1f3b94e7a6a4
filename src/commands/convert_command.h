// The convert command (-c[o][a|b][s][z][w] source destination): rewrites a
// raw file in binary or ASCII form, optionally with the x offset folded into
// the x values (z), as one file per sweep (s) and with binary real values in
// double width (w, core/output_record.h).
#ifndef TRACEMILL_COMMANDS_CONVERT_COMMAND_H_
#define TRACEMILL_COMMANDS_CONVERT_COMMAND_H_

#include <string>

#include "core/data_form.h"

namespace tracemill {

struct ConvertOptions {
  std::string source;
  std::string destination;
  DataForm form = DataForm::kBinary;  // a: ASCII
  bool zeroOffset = false;            // z: the x offset folded into the x values
  bool perSweep = false;              // s: one file per sweep
  bool wide = false;                  // w: binary real values in double width
  bool overwrite = false;             // o: an existing destination is overwritten
};

/// Converts `options.source` and prints the title, the counts and
/// "\n OK\n"; throws a RunError when the source is refused, a file cannot be
/// opened or written, or the destination exists without o.
void RunConvert(const ConvertOptions& options);

}  // namespace tracemill

#endif  // TRACEMILL_COMMANDS_CONVERT_COMMAND_H_
