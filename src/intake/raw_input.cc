/*
 * Runs the header scan and the clean-up pass on one RawInput, which carries the first step's
 * results into the second, and words the messages about further plots and differing point counts.
 */
#include "intake/raw_input.h"

#include "intake/clean_points.h"
#include "intake/header_scan.h"

namespace tracemill {

RawInput TakeRawInput(WorkSpace& space, const SourceFile& source, const IntakeFiles& files,
                      std::string_view extension, std::uint64_t plot,
                      const std::function<ByteWriter*(const RawInput&)>& mirror) {
  RawInput input;
  input.source = source;
  input.workFile = files.workFile;
  // `variants` keeps its default, true; NotePlots and WarnDataExtent read what the scan then
  // records.
  ReadRawHeader(space, input, {extension, plot});
  // When `mirror` sees the input, noPoints still counts points that cleaning may drop.
  CleanRawPoints(space, input, {files.scratchFile, mirror ? mirror(input) : nullptr, plot});
  return input;
}

void NotePlots(Console& console, const RawInput& input) {
  // Plot 1 is fixed here because the scan counts the file's plots only when it starts at plot 0.
  NotePlots(console, input.source.name, input.variants.plots.count, 1);
}

void NotePlots(Console& console, std::string_view name, std::int32_t plots, std::int32_t plot) {
  if (plots > 1) {
    console.PrintF("\n NOTE: %s holds %ld plots; this run reads plot %ld (-p splits them).\n", name,
                   plots, plot);
  }
}

std::string DataExtentWarning(std::int32_t present, std::int32_t declared,
                              std::string_view who) {
  if (present == declared) return {};
  return Format("\n WARNING: %sthe data section holds %ld points; the header declares %ld\n",
                who, present, declared);
}

void WarnDataExtent(Console& console, std::int32_t present, std::int32_t declared,
                    std::string_view who) {
  console.Print(DataExtentWarning(present, declared, who));
}

void WarnDataExtent(Console& console, const RawInput& input, std::string_view who) {
  // Takes dataPoints because cleaning lowers info.noPoints: with 100 points declared and present,
  // 3 dropped ones cause no warning.
  WarnDataExtent(console, input.variants.dataPoints, input.info.noPointsOrig, who);
}

}  // namespace tracemill
