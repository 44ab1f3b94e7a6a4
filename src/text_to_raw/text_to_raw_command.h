// The text-to-raw command (-t[o][a|b][z][w] source dest [sweepNo]): turns a
// text table under a raw-file header into a raw file.
//
// The source is a raw header (the keyword lines of a raw file, up to a
// "Values:" or "Binary:" line) followed by one row of numbers per point:
//   real data     noVariables numbers, x first
//   complex data  x, then the real and the imaginary part of every further
//                 variable ("1e3 0.5,-0.1 2.5,0.3")
// with the number syntax of table_number.h. The header becomes the output's
// header with these lines rewritten:
//   "No. Points: n"   "No. Points: <n x sweepNo>"
//   "Offset: ..."     "Offset:   0.0000000000000000e+000" when the offset is
//                     folded into the x values (z), else as read
//   variable lines    "\t<index>\t<name>\t<type>" (x axis included)
//   "Flags: ..."      the line and " double" when w widens binary real
//                     values (raw/output_record.h)
//   the data marker   the output's marker alone ("Binary:" / "Values:")
// The first n rows are the points; the table is written sweepNo times, read
// again from the source for every copy, the text point numbers running on.
// The table must hold its n rows, all of them text: a table that ends
// sooner, and one whose rows hold binary bytes (a binary raw file given by
// mistake), is refused, and no output stays. A row with fewer numbers than
// its point needs gives 0.0 for the values it lacks; such rows are counted.
#ifndef TRACEMILL_TEXT_TO_RAW_TEXT_TO_RAW_COMMAND_H_
#define TRACEMILL_TEXT_TO_RAW_TEXT_TO_RAW_COMMAND_H_

#include <string>

#include "io/byte_io.h"
#include "raw/data_form.h"
#include "raw/raw_file_info.h"
#include "workspace/source_file.h"
#include "workspace/run_context.h"

namespace tracemill {

struct TextToRawOptions {
  std::string source;
  std::string destination;
  DataForm form = DataForm::kBinary;  // a: ASCII
  bool zeroOffset = false;            // z: the x offset folded into the x values
  bool wide = false;                  // w: binary real values in double width
  bool overwrite = false;             // o: an existing destination is overwritten
  long long copies = 1;               // sweepNo (1 when not given)
  std::string copiesText;             // sweepNo as given
};

/// Writes the destination and prints the title, the data form, the counts,
/// the rows that lacked numbers (when there are any) and "\n OK\n"; throws a
/// RunError when copies is below 1 (a usage error, exit code 4), the
/// destination exists without o, or TextToRaw fails.
void RunTextToRaw(RunContext& run, const TextToRawOptions& options);

/// Writes options.destination from `textFile` (options.source as it is
/// read); `info` gets the header's fields and keeps its preset noSweeps (the
/// number of copies, at least 1). Throws a RunError when a file cannot be
/// opened or written, when the output would not fit the disk
/// (OutputFile::RequireRoom), when the source holds no data marker within
/// its first 2,000,000 lines ("\nERROR 1: Not a vaild text file for raw
/// data\n"), when its header declares no variables or too many, or more
/// points than 32 bits count (each message also the last text of the
/// output, which is put in place, unless the destination is the source
/// itself: that stays as it was); and, giving the output up (the
/// destination stays as it was), when the table holds binary bytes
/// ("\nERROR: The table holds binary data; -c converts binary raw
/// files:>>>name<<<\n") or fewer rows than the points it declares, or a
/// count below 0 ("\nERROR: The text file declares %ld points but its table
/// holds %ld rows:>>>name<<<\n"). Returns the number of rows that held fewer
/// numbers than a point needs.
long long TextToRaw(WorkSpace& space, const SourceFile& textFile, const TextToRawOptions& options,
                    RawFileInfo& info);

// What ReadTextPoint found in a row.
struct TableRowFacts {
  bool binary = false;    // a byte that no text holds (io/line_reader.h)
  bool complete = false;  // a number of its own for every value of the point
};

// Reads one table row into the point arrays (noVariables entries each) and
// returns previous + 1. Every value without a number of its own in the row
// is 0.0; numbers beyond the point's values are ignored. `facts`, when
// given, receives what the row held.
int ReadTextPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, int previous,
                  TableRowFacts* facts = nullptr);

}  // namespace tracemill

#endif  // TRACEMILL_TEXT_TO_RAW_TEXT_TO_RAW_COMMAND_H_
