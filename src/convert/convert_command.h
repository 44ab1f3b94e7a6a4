// The convert command (-c[o][a|b][s][z][w] source destination): rewrites a
// raw file in binary or ASCII form, optionally with the x offset folded into
// the x values (z), as one file per sweep (s) and with binary real values in
// double width (w, raw/output_record.h).
//
// Every output file starts with the cleaned header, read again from the
// header work file for each file, with these lines rewritten:
//   "Offset: ..."        "Offset:   %24.16le" of the offset, or
//                        "Offset:   0.0000000000000000e+000" when the offset
//                        is 0 or has been folded into the x values
//   "No. Points: ..."    "No. Points: n", n the points of this file
//   the data marker      the output's marker alone ("Binary:" / "Values:")
//   variable lines       "\t<index>\t<name>\t<type>" (x axis included); with
//                        w (outputs for ngspice) the x axis's line keeps its
//                        further words ("\t0\tfrequency\tfrequency grid=3",
//                        ngspice's log axis)
//   "Flags: ..."         the line and " double" when the output stores doubles
//                        that the cleaned file does not (raw/output_record.h)
// Every other line is copied as read. The points follow, numbered from 0 in
// each file when written as text. With s the outputs are the destination's
// numbered names, one per sweep ("out.raw" -> "out1.raw", "out2.raw", ...).
#ifndef TRACEMILL_CONVERT_CONVERT_COMMAND_H_
#define TRACEMILL_CONVERT_CONVERT_COMMAND_H_

#include <cstdint>
#include <functional>
#include <string>

#include "intake/raw_input.h"
#include "raw/data_form.h"
#include "workspace/run_context.h"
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

/// Converts `options.source` in the run's work space and prints the title,
/// the counts and "\n OK\n" to its console; throws a RunError when the
/// source is refused, a file cannot be opened or written, or the destination
/// exists without o.
void RunConvert(RunContext& run, const ConvertOptions& options);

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
