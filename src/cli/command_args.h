// The command line of each command, parsed into the options its layer
// declares. argv[1] is the command argument (option_block.h), the others
// follow in the order of the usage page. A wrong argument count, a command
// argument that does not start with '-' and the command's letter, and a
// numeric argument that is no number are usage errors; nothing else on a
// command line is refused here. A numeric argument that is no number:
// "\nERROR: Not a number:>>>text<<<\n".
//
// The letter w (binary real values in double width, raw/output_record.h)
// stands where each command reads its other letters.
#ifndef TRACEMILL_CLI_COMMAND_ARGS_H_
#define TRACEMILL_CLI_COMMAND_ARGS_H_

#include <string>

#include "convert/convert_command.h"
#include "equalize/equalize_command.h"
#include "export/export_command.h"
#include "info/info_command.h"
#include "look/look_command.h"
#include "merge/merge_sources.h"
#include "plots/plots_command.h"
#include "text_to_raw/text_to_raw_command.h"

namespace tracemill {

/// Throws a usage error: `message`, exit code 4 (the dispatcher adds the
/// usage page).
[[noreturn]] void FailUsage(const std::string& message = "");

/// -c[o][a|b][s][z][w] source destination
ConvertOptions ParseConvertArguments(int argc, char** argv);

/// -e[o][a|b][l|v][w] source dest stepnum [varext] [xstart xend]: 3 to 6
/// arguments after the command argument; stepnum a whole decimal number (an
/// optional sign and digits, nothing else) held in 32 bits (beyond them it
/// saturates), xstart and xend finite numbers as "%le" reads them, the whole
/// text used.
EqualizeOptions ParseEqualizeArguments(int argc, char** argv);

/// -i[v] source; v anywhere among the letters.
InfoOptions ParseInfoArguments(int argc, char** argv);

/// -g[o][N] source dest signal [signal ...]: o anywhere among the letters,
/// the plot N the digits among them, in order (plot 1 when there are
/// none); N of 0 is a usage error ("\nERROR: Plots are numbered from
/// 1:>>>argument<<<\n"). The size of the picture from TRACEMILL_PLOT_SIZE
/// (look/plot_size.h: a size it does not give is a usage error).
LookOptions ParseLookArguments(int argc, char** argv);

/// -m[o][a|b][l|v][w] source1 source2 destination extension1 extension2
MergeOptions ParseMergeArguments(int argc, char** argv);

/// -n[o][a|b][l|v][w] source1 source2 destination extension1 extension2
MergeOptions ParseNMergeArguments(int argc, char** argv);

/// -p[o][a|b][j] source dest
PlotsOptions ParsePlotsArguments(int argc, char** argv);

/// -t[o][a|b][z][w] source dest [sweepNo]: sweepNo a whole decimal number,
/// 1 when it is not given; further arguments are ignored.
TextToRawOptions ParseTextToRawArguments(int argc, char** argv);

/// -x[o][s|t][nn][list] source dest varfmt delimfmt infofmt sig1 [sig2] ...
ExportOptions ParseExportArguments(int argc, char** argv);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_COMMAND_ARGS_H_
