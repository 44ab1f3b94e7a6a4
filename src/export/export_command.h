// The export command: chosen variables of a raw file as text columns.
//
//   -x[o][s|t][nn][list] source dest varfmt delimfmt infofmt sig1 [sig2] ...
#ifndef TRACEMILL_EXPORT_EXPORT_COMMAND_H_
#define TRACEMILL_EXPORT_EXPORT_COMMAND_H_

#include <optional>
#include <string>
#include <vector>

#include "export/sweep_layout.h"
#include "workspace/run_context.h"

namespace tracemill {

struct ExportOptions {
  std::string source;
  std::string destination;
  SweepLayout layout = SweepLayout::kSequence;  // s: per sweep, t: transposed
  int headerDigit = 1;     // the headers to write, by its bits (export_writer.h)
  bool overwrite = false;  // o
  // The data-form letters (variable_table.h); none when the command
  // argument is too long to hold a list, which is refused with the columns.
  std::optional<std::string> formList;
  std::string commandArgument;  // as given, for the "#Tracemill:" head line
  std::string varfmt;           // "%14.6e" when given empty
  std::string delimfmt;         // " " when given empty
  std::string infofmt;
  std::vector<std::string> signals;  // the column selection, in order
};

/// Takes in the source, checks the layout and the destination, builds the
/// columns and formats, writes the columns and prints the title, the counts
/// and "\n OK\n". Throws a RunError when the source is refused, a file cannot
/// be opened or written, the transposed layout meets unequal sweeps (exit
/// code 3), the destination exists without o, or a selection or format is
/// refused (exit code 1).
void RunExport(RunContext& run, const ExportOptions& options);

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_EXPORT_COMMAND_H_
