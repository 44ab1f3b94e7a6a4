#include "plots/plots_command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/convert_command.h"
#include "intake/header_scan.h"
#include "intake/raw_input.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "plots/plot_join.h"
#include "workspace/output_check.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// The conversion of `source` into `destination` in the output form asked
// for; the outputs have been checked before.
ConvertOptions ConversionOf(const PlotsOptions& options, const std::string& source,
                            const std::string& destination) {
  ConvertOptions convert;
  convert.source = source;
  convert.destination = destination;
  convert.form = options.form;
  convert.overwrite = true;
  return convert;
}

// Refuses a split into the numbered names 1..plots when one of them is the
// source itself (its later plots would be read from what an earlier one was
// written over), and when one exists and o is not given.
void CheckSplitOutputs(const WorkSpace& space, const PlotsOptions& options, std::int32_t plots) {
  RefuseNumberedSource(options.destination, plots, options.source);
  CheckOutput(OutputFilesExist(space, options.destination, plots, true), options.overwrite);
}

// Plot k into the numbered name of k, each converted as -c converts a source
// that holds it alone. The first plot's header scan counts the plots, so
// that every output is checked before the first is written.
void SplitPlots(RunContext& run, const PlotsOptions& options, const SourceFile& source) {
  WorkSpace& space = run.space;
  std::int32_t plots = 1;
  std::int32_t written = 0;
  std::uint64_t plot = 0;
  // The whole points and the declared count of each plot read, for the
  // lines of their extent.
  std::vector<std::pair<std::int32_t, std::int32_t>> extents;
  for (;;) {
    const ConvertOptions convert =
        ConversionOf(options, options.source, NumberedName(options.destination, written + 1));
    const RawInput input =
        ConvertSource(space, convert, source, plot, [&](const RawInput& scanned) {
          if (written > 0) return;
          plots = scanned.variants.plots.count;
          CheckSplitOutputs(space, options, plots);
        });
    ++written;
    extents.emplace_back(input.variants.dataPoints, input.info.noPointsOrig);
    const std::optional<std::uint64_t>& next = input.variants.plots.next;
    if (!next || written >= plots) break;
    plot = *next;
  }
  run.console.PrintF("\n  %ld plots read, %ld files written.\n", plots, written);
  for (std::size_t k = 0; k < extents.size(); ++k) {
    WarnDataExtent(run.console, extents[k].first, extents[k].second,
                   k == 0 ? std::string() : Format("plot %ld: ", k + 1));
  }
}

// The plots that can follow the first one as sweeps, in the joined work
// file, converted as -c converts into the destination.
void JoinPlots(RunContext& run, const PlotsOptions& options, const SourceFile& source) {
  WorkSpace& space = run.space;
  // The source is scanned as every command scans it, so that it is refused
  // alike, before the output check.
  RawInput scanned;
  scanned.source = source;
  scanned.workFile = kWorkFile1;
  ReadRawHeader(space, scanned, {.extension = "", .plot = 0, .variants = false});
  CheckOutput(OutputFilesExist(space, options.destination, 1, false), options.overwrite);
  const JoinCounts counts = WriteJoinedPlots(run, source, kWorkFile7);
  // The joined plots are a work file of the run, read as one.
  const RawInput input =
      ConvertSource(space, ConversionOf(options, kWorkFile7, options.destination),
                    SourceFile(kWorkFile7, kWorkFile7), 0, [](const RawInput&) {});
  run.console.PrintF("\n  %ld of %ld plots joined, %ld points.\n", counts.joined, counts.plots,
                     input.info.noPoints);
  for (const UnevenPlot& plot : counts.uneven) {
    WarnDataExtent(run.console, plot.present, plot.declared,
                   plot.number == 1 ? std::string() : Format("plot %ld: ", plot.number));
  }
}

}  // namespace

void RunPlots(RunContext& run, const PlotsOptions& options) {
  const SourceFile source = ReadableSource(run.space, options.source, kWorkFile5);
  if (options.join) {
    JoinPlots(run, options, source);
  } else {
    SplitPlots(run, options, source);
  }
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
