// The look command: a picture of chosen signals of one plot of a raw file,
// as an SVG document (look/svg_writer.h).
//
//   -g[o][N] source dest.svg signal [signal ...]
//
// N chooses the plot (from 1; plot 1 when none is given); the signals are
// named or numbered as the export takes them (export/variable_table.h),
// each a variable after the x axis, "*" all of them. The destination "-"
// is standard output. The source is read as every command reads it, one
// point in memory: taken in (the header scan, then the clean-up pass into
// the work file). The points of a binary source are drawn as the pass
// writes them; a picture that the pass shows to need another frame (more
// than one sweep, other ends of x) and the points of a text source are
// drawn from the cleaned copy, read once more sweep by sweep. The picture's
// memory is set by its size and its traces. The destination is checked and
// the signals are chosen before the pass.
#ifndef TRACEMILL_LOOK_LOOK_COMMAND_H_
#define TRACEMILL_LOOK_LOOK_COMMAND_H_

#include <cstdint>
#include <string>
#include <vector>

#include "look/plot_size.h"
#include "workspace/run_context.h"

namespace tracemill {

struct LookOptions {
  std::string source;
  std::string destination;  ///< "-": standard output
  std::int32_t plot = 1;    ///< the plot to draw, from 1
  bool overwrite = false;   ///< o
  PlotSize size;
  std::vector<std::string> signals;  ///< as given, in the order to draw
};

/// Takes in plot `plot` of the source, draws its signals and writes the
/// picture, printing the title, the note of a file of several plots, the
/// counts and "\n OK\n". Throws a RunError (exit code 1) when the source is
/// refused, a file cannot be opened or written, the source holds fewer
/// plots than `plot`, a signal names or numbers no variable after the x
/// axis, or the picture would hold too many traces; exit code 2 when the
/// destination exists without o.
void RunLook(RunContext& run, const LookOptions& options);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_LOOK_COMMAND_H_
