// The info command (-i source): reports a raw file's descriptive header
// lines, its counts and offset, its x range, its number of sweeps and its
// data form.
#ifndef TRACEMILL_COMMANDS_INFO_COMMAND_H_
#define TRACEMILL_COMMANDS_INFO_COMMAND_H_

#include <string>

#include "core/raw_file_info.h"

namespace tracemill {

struct InfoOptions {
  std::string source;
};

/// Takes in `options.source` and prints the title, its report and
/// "\n OK\n"; throws a RunError when the source is refused or cannot be
/// opened.
void RunInfo(const InfoOptions& options);

// Prints the report of `source`, whose record has been through the header
// scan and the clean-up pass. The descriptive lines are read from the source
// again, in file order; counts and offset come from the record. What the
// header scan detected (`variants`) adds a line after the data form.
void PrintRawFileInfo(const std::string& source, const RawFileInfo& info,
                      const SourceVariants& variants = {});

}  // namespace tracemill

#endif  // TRACEMILL_COMMANDS_INFO_COMMAND_H_
