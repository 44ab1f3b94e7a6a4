// Joining the plots of a source into one raw file, as the sweeps of one
// stepped run.
//
// The first plot is joined; so is every further plot whose variables (count,
// names and types) and value type are the first plot's and whose first x
// equals the first plot's first x. Every other plot is left out.
//
// The joined file holds the first plot's header with the sum of the point
// counts of the joined plots (the whole points of their data sections,
// points/data_extent.h), then their points in order, in the first
// plot's data form. Its real binary values are doubles when the first plot's
// are, or when a joined plot holds doubles or text and the first plot's
// "Flags:" line can say so; the header then says "double". The clean-up pass
// finds one sweep per joined plot, as each starts at the first x.
#ifndef TRACEMILL_PLOTS_PLOT_JOIN_H_
#define TRACEMILL_PLOTS_PLOT_JOIN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "points/plot_walk.h"
#include "workspace/run_context.h"
#include "workspace/source_file.h"

namespace tracemill {

/// Why `plot` cannot follow `first` in a join: "its variables differ from
/// plot 1's" or "its x axis starts elsewhere"; empty when it can.
std::string_view JoinRefusal(const PlotFacts& first, const PlotFacts& plot);

/// A joined plot whose data section holds another number of whole points
/// than it declares (points/data_extent.h).
struct UnevenPlot {
  std::int32_t number = 0;    ///< the plot's number, 1 for the first
  std::int32_t present = 0;   ///< the whole points, which are joined
  std::int32_t declared = 0;  ///< the count its header declares
};

struct JoinCounts {
  std::int32_t plots = 0;         ///< plots of the source
  std::int32_t joined = 0;        ///< of them joined, the first one included
  long long points = 0;           ///< the whole points of the joined plots
  std::vector<UnevenPlot> uneven;  ///< the joined plots whose count is not the declared one
};

/// Writes the joined plots of `source` into `joined_file`, a work file, and
/// prints "  plot k skipped: <why>.\n" for every plot left out. REQUIRES:
/// the header scan has accepted the source. Throws a RunError when a file
/// cannot be opened or written, or when the joined plots declare more than
/// 2147483647 points.
JoinCounts WriteJoinedPlots(RunContext& run, const SourceFile& source,
                            const std::string& joined_file);

}  // namespace tracemill

#endif  // TRACEMILL_PLOTS_PLOT_JOIN_H_
