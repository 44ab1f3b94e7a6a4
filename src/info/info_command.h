// The info command (-i[v] source): reports a raw file's descriptive header
// lines, its counts and offset, its x range, its number of sweeps and its
// data form; with v, then its variables:
//    VARIABLES:
//     <number> <name> <type>      one line per variable, from 0, the x axis
// where the number is the one export takes for the variable.
#ifndef TRACEMILL_INFO_INFO_COMMAND_H_
#define TRACEMILL_INFO_INFO_COMMAND_H_

#include <string>

#include "raw/raw_file_info.h"
#include "workspace/run_context.h"
#include "workspace/source_file.h"

namespace tracemill {

struct InfoOptions {
  std::string source;
  bool listVariables = false;  // v: the variables after the report
};

/// Takes in `options.source` in the run's work space and prints the title,
/// its report (and its variables) and "\n OK\n" to its console; throws a
/// RunError when the source is refused or cannot be opened.
void RunInfo(RunContext& run, const InfoOptions& options);

// Prints to the run's console the report of `source`, whose record has
// been through the header scan and the clean-up pass. The descriptive lines
// are read from the source again, in file order; counts and offset come from
// the record. What the header scan detected (`variants`) adds a line after
// the data form.
void PrintRawFileInfo(RunContext& run, const SourceFile& source, const RawFileInfo& info,
                      const SourceVariants& variants = {});

// Prints to the run's console " VARIABLES:\n" and "  %d %s %s\n" of each
// variable line of the header of `source` (a header the scan has accepted):
// the variable's number, its name and its type, as its line gives them
// (empty when missing).
void PrintVariables(RunContext& run, const SourceFile& source);

}  // namespace tracemill

#endif  // TRACEMILL_INFO_INFO_COMMAND_H_
