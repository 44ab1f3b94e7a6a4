// The plots command (-p[o][a|b][j] source dest) for files that hold several
// plots one after another (points/plot_boundary.h):
//   without j  plot k goes to the numbered name of k ("out.raw" ->
//              "out1.raw", "out2.raw", ...), each file what -c writes for a
//              source that holds that plot alone;
//   with j     the plots that can follow the first one as the sweeps of one
//              stepped run go into dest (plots/plot_join.h), converted
//              as -c converts, the others are skipped with a line each.
// Every output is refused if it exists and o is not given, before any is
// written. A source of one plot is split into one file.
#ifndef TRACEMILL_PLOTS_PLOTS_COMMAND_H_
#define TRACEMILL_PLOTS_PLOTS_COMMAND_H_

#include <string>

#include "raw/data_form.h"
#include "workspace/run_context.h"

namespace tracemill {

struct PlotsOptions {
  std::string source;
  std::string destination;
  DataForm form = DataForm::kBinary;  // a: ASCII
  bool join = false;                  // j: one file, one sweep per joined plot
  bool overwrite = false;             // o: existing outputs are overwritten
};

/// Splits or joins the plots of `options.source` in the run's work space
/// and prints the skipped plots (join), the counts and "\n OK\n" to its
/// console. Throws a RunError when the source
/// is refused, a file cannot be opened or written, an output exists without
/// o, or a numbered name of the split is the source itself.
void RunPlots(RunContext& run, const PlotsOptions& options);

}  // namespace tracemill

#endif  // TRACEMILL_PLOTS_PLOTS_COMMAND_H_
