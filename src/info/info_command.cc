/*
 * Prints the report on a raw file to the run's console. RunInfo has the source taken in first,
 * then hands the resulting record to PrintRawFileInfo and, on request, has PrintVariables list the
 * variables. Both open the source again and walk its header with a parser of their own:
 * descriptive text comes from the file, while counts, offset and x range come from the record.
 */
#include "info/info_command.h"

#include <cerrno>

#include "intake/raw_input.h"
#include "io/text_form.h"
#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "points/plot_walk.h"
#include "raw/raw_header.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// One line for each plot after the first, whose header starts at `second`:
// its name, its declared counts, its value type and data form.
void PrintFurtherPlots(RunContext& run, const SourceFile& source, std::uint64_t second) {
  Console& console = run.console;
  ByteReader in;
  // Opened in binary mode, as the walk starts at a position in the file and passes over data
  // sections that may be binary.
  if (!OpenRawSource(run.space, in, SourceFile(source.path), "rb")) FailOpen(source.name, errno);
  PlotWalk walk(in, second);
  while (walk.Next()) {
    const RawFileInfo& info = walk.plot().info;
    console.PrintF("  plot %ld: %s; %ld variables, %ld points", walk.number() + 1,
                   walk.plot().header.KeywordText("Plotname:"), info.noVariables, info.noPoints);
    // Shown only where the two counts differ: 100 declared and 60 present adds " (the data section
    // holds 60)". The line stays open until the last print, which ends it.
    if (walk.plot().dataPoints != info.noPoints) {
      console.PrintF(" (the data section holds %ld)", walk.plot().dataPoints);
    }
    console.PrintF(", %s, %s\n", IsComplex(info) ? "complex" : "real",
                   info.binary == 1 ? "binary" : "ASCII");
  }
}

}  // namespace

void PrintRawFileInfo(RunContext& run, const SourceFile& source, const RawFileInfo& info,
                      const SourceVariants& variants) {
  Console& console = run.console;
  console.PrintF(" File Name: %s \n\n", source.name);
  ByteReader in;
  if (!OpenRawSource(run.space, in, source, "r")) FailOpen(source.name, errno);
  HeaderParser parser(in, kHeaderLineLimit);
  // A copy of its own, since it is used after the loop, when the parser's line has moved on and
  // the reader is closed. It stays empty if no marker line is met, and then neither data form is
  // printed.
  std::string marker;
  while (parser.Next()) {
    const std::string_view line = parser.line().text;
    const std::string_view key = FirstWord(line);
    if (parser.line().kind == HeaderLineKind::kMarker) {
      marker = key;
    } else if (key == "Title:" || key == "Date:" || key == "Output:" || key == "Plotname:" ||
               key == "Flags:") {
      console.PrintF(" %s\n", line);
    } else if (key == "No.") {
      std::string_view what = NthWord(line, 1);
      if (what == "Variables:") {
        console.PrintF(" No. Variables         : %ld\n", info.noVariables);
      } else if (what == "Points:") {
        // The original count is printed because the clean-up pass overwrites noPoints with the
        // number of points it kept.
        console.PrintF(" No. Points            : %ld\n", info.noPointsOrig);
      }
    } else if (key == "Offset:") {
      // The value comes from the record, but the line appears only if the header has an "Offset:"
      // line.
      console.PrintF(" Offset                : %20.14le\n", info.offset);
    }
  }
  in.Close();
  console.PrintF(" Start x-axis value    : %20.14e\n", info.xAxisStart);
  console.PrintF(" End   x-axis value    : %20.14le\n", info.xAxisEnd);
  console.PrintF(" Num. of x-axis sweeps : %ld\n", info.noSweeps);
  if (marker == "Values:") console.Print(" ASCII DATA\n");
  if (marker == "Binary:") console.Print(" BINARY DATA\n");
  // What the reading needed beyond the plain format.
  if (variants.doubleWidthDetected) console.Print(" DOUBLE WIDTH DATA (detected)\n");
  if (variants.utf16Header) console.Print(" UTF-16 HEADER\n");
  // The plots after the first, which this report does not cover.
  if (variants.plots.count > 1) {
    console.PrintF(" PLOTS IN FILE: %ld (this report: plot 1)\n", variants.plots.count);
    // The count is printed even when there is no position to start from; the list of plots needs
    // one.
    if (variants.plots.next) PrintFurtherPlots(run, source, *variants.plots.next);
  }
}

// Prints the parser's variable number, not the one written in the line. ReadVariableNames files
// names under the same number, so it can be given to export as a signal.
void PrintVariables(RunContext& run, const SourceFile& source) {
  Console& console = run.console;
  ByteReader in;
  if (!OpenRawSource(run.space, in, source, "r")) FailOpen(source.name, errno);
  console.Print(" VARIABLES:\n");
  HeaderParser parser(in, kHeaderLineLimit);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    if (line.kind != HeaderLineKind::kVariable) continue;
    console.PrintF("  %d %s %s\n", line.variable, NthWord(line.text, 1), NthWord(line.text, 2));
  }
}

// The title is printed before the source is taken in, so it also precedes a refusal. From then on
// the source in the taken-in input is used, not the path in the options. The final OK is reached
// only if no step has thrown.
void RunInfo(RunContext& run, const InfoOptions& options) {
  WorkSpace& space = run.space;
  Console& console = run.console;
  console.Print("\n RAW FILE INFO\n\n");
  const RawInput input = TakeRawInput(space, ReadableSource(space, options.source, kWorkFile5),
                                      {kWorkFile1, kWorkFile0}, "");
  PrintRawFileInfo(run, input.source, input.info, input.variants);
  if (options.listVariables) PrintVariables(run, input.source);
  WarnDataExtent(console, input);
  console.Print("\n OK\n");
}

}  // namespace tracemill
