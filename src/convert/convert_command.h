// The convert command (-c[o][a|b][s][z][w] source destination): rewrites a
// raw file in binary or ASCII form, optionally with the x offset folded into
// the x values (z), as one file per sweep (s) and with binary real values in
// double width (w, raw/output_record.h).
#ifndef TRACEMILL_CONVERT_CONVERT_COMMAND_H_
#define TRACEMILL_CONVERT_CONVERT_COMMAND_H_

#include <cstdint>
#include <functional>
#include <string>

#include "intake/raw_input.h"
#include "raw/data_form.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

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
void RunConvert(WorkSpace& space, const ConvertOptions& options);

/// Convert's steps without its console lines: takes in the plot of `source`
/// (options.source as the program reads it, workspace/source_file.h) whose header
/// starts at `plot` (0: the file's first plot)
/// and writes it as `options` ask. `announce` is called once, with the input
/// as the header scan left it, before any output is opened and before the
/// output check. Returns the cleaned input. Throws as RunConvert does.
RawInput ConvertSource(WorkSpace& space, const ConvertOptions& options, const SourceFile& source,
                       std::uint64_t plot, const std::function<void(const RawInput&)>& announce);

}  // namespace tracemill

#endif  // TRACEMILL_CONVERT_CONVERT_COMMAND_H_
