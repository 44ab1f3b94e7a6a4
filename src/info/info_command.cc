#include "info/info_command.h"

#include <cerrno>

#include "intake/raw_input.h"
#include "io/text_form.h"
#include "io/byte_io.h"
#include "io/console.h"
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
void PrintFurtherPlots(const WorkSpace& space, const SourceFile& source, std::uint64_t second) {
  ByteReader in;
  if (!OpenRawSource(space, in, SourceFile(source.path), "rb")) FailOpen(source.name, errno);
  PlotWalk walk(in, second);
  while (walk.Next()) {
    const RawFileInfo& info = walk.plot().info;
    PrintF("  plot %ld: %s; %ld variables, %ld points", walk.number() + 1,
           walk.plot().header.KeywordText("Plotname:"), info.noVariables, info.noPoints);
    if (walk.plot().dataPoints != info.noPoints) {
      PrintF(" (the data section holds %ld)", walk.plot().dataPoints);
    }
    PrintF(", %s, %s\n", IsComplex(info) ? "complex" : "real",
           info.binary == 1 ? "binary" : "ASCII");
  }
}

}  // namespace

void PrintRawFileInfo(const WorkSpace& space, const SourceFile& source, const RawFileInfo& info,
                      const SourceVariants& variants) {
  PrintF(" File Name: %s \n\n", source.name);
  ByteReader in;
  if (!OpenRawSource(space, in, source, "r")) FailOpen(source.name, errno);
  HeaderParser parser(in, kHeaderLineLimit);
  std::string marker;
  while (parser.Next()) {
    const std::string_view line = parser.line().text;
    const std::string_view key = FirstWord(line);
    if (parser.line().kind == HeaderLineKind::kMarker) {
      marker = key;
    } else if (key == "Title:" || key == "Date:" || key == "Output:" || key == "Plotname:" ||
               key == "Flags:") {
      PrintF(" %s\n", line);
    } else if (key == "No.") {
      std::string_view what = NthWord(line, 1);
      if (what == "Variables:") PrintF(" No. Variables         : %ld\n", info.noVariables);
      else if (what == "Points:") PrintF(" No. Points            : %ld\n", info.noPointsOrig);
    } else if (key == "Offset:") {
      PrintF(" Offset                : %20.14le\n", info.offset);
    }
  }
  in.Close();
  PrintF(" Start x-axis value    : %20.14e\n", info.xAxisStart);
  PrintF(" End   x-axis value    : %20.14le\n", info.xAxisEnd);
  PrintF(" Num. of x-axis sweeps : %ld\n", info.noSweeps);
  if (marker == "Values:") Print(" ASCII DATA\n");
  if (marker == "Binary:") Print(" BINARY DATA\n");
  // What the reading needed beyond the plain format.
  if (variants.doubleWidthDetected) Print(" DOUBLE WIDTH DATA (detected)\n");
  if (variants.utf16Header) Print(" UTF-16 HEADER\n");
  // The plots after the first, which this report does not cover.
  if (variants.plots.count > 1) {
    PrintF(" PLOTS IN FILE: %ld (this report: plot 1)\n", variants.plots.count);
    if (variants.plots.next) PrintFurtherPlots(space, source, *variants.plots.next);
  }
}

void PrintVariables(const WorkSpace& space, const SourceFile& source) {
  ByteReader in;
  if (!OpenRawSource(space, in, source, "r")) FailOpen(source.name, errno);
  Print(" VARIABLES:\n");
  HeaderParser parser(in, kHeaderLineLimit);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    if (line.kind != HeaderLineKind::kVariable) continue;
    PrintF("  %d %s %s\n", line.variable, NthWord(line.text, 1), NthWord(line.text, 2));
  }
}

void RunInfo(WorkSpace& space, const InfoOptions& options) {
  Print("\n RAW FILE INFO\n\n");
  const RawInput input = TakeRawInput(space, ReadableSource(space, options.source, kWorkFile5),
                                      {kWorkFile1, kWorkFile0}, "");
  PrintRawFileInfo(space, input.source, input.info, input.variants);
  if (options.listVariables) PrintVariables(space, input.source);
  WarnDataExtent(input);
  Print("\n OK\n");
}

}  // namespace tracemill
