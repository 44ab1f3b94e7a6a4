#include "intake/header_scan.h"

#include <cerrno>

#include "io/text_form.h"
#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "points/data_extent.h"
#include "points/double_width.h"
#include "points/plot_boundary.h"
#include "points/plot_walk.h"
#include "points/point_codec.h"
#include "raw/header_keywords.h"
#include "raw/header_writer.h"
#include "raw/raw_header.h"
#include "workspace/work_files.h"

namespace tracemill {

namespace {

// What one pass over the header lines found.
struct HeaderLines {
  HeaderEnd end = HeaderEnd::kOpen;
  bool flags_seen = false;  // a "Flags:" keyword line
  std::int64_t variables = 0;  // lines of the variables section
};

// Reads the header lines of `in` up to and including the data marker into
// `info` and writes each into `copy`: the names but the x axis's extended,
// and with `add_double_flag` every "Flags:" line with the word "double".
// Every variable name, as written, adds its length and one to `nameChars`.
HeaderLines ScanHeaderLines(ByteReader& in, ByteWriter& copy, RawFileInfo& info,
                            std::string_view extension, std::int64_t& nameChars,
                            bool add_double_flag) {
  HeaderLines scan;
  ResetHeaderFields(info);
  HeaderEdits edits;
  edits.extension = extension;
  edits.doubleFlag = add_double_flag;
  HeaderParser parser(in, kHeaderLineLimit);
  HeaderWriter writer(copy);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    ApplyHeaderFields(line, info);
    writer.Write(line, edits);
    if (line.kind == HeaderLineKind::kKeyword && line.word == "Flags:") {
      scan.flags_seen = true;
    } else if (line.kind == HeaderLineKind::kVariable) {
      ++scan.variables;
      const std::size_t added = line.variable == 0 ? 0 : extension.size();
      nameChars += static_cast<std::int64_t>(NthWord(line.text, 1).size() + added) + 1;
    }
  }
  if (add_double_flag) info.flagValDouble = 1;  // what the edited "Flags:" lines say
  scan.end = parser.end();
  return scan;
}

// What follows the points of the scanned plot, which end at `end`: a
// further plot's header may start there; with `count_all` the plots of the
// whole file are counted.
SourcePlots FindFurtherPlots(ByteReader& in, const RawFileInfo& info, std::uint64_t end,
                             bool count_all) {
  SourcePlots plots;
  const PlotBoundary boundary = FindPlotBoundary(
      in, end, info.binary == 1 ? PointsForm::kBinary : PointsForm::kText);
  if (boundary.kind != AfterPoints::kHeader) return plots;
  plots.next = boundary.header;
  if (count_all) {
    PlotWalk walk(in, boundary.header);
    while (walk.Next()) ++plots.count;
  }
  return plots;
}

}  // namespace

int ReadRawHeader(const SourceFile& source, const std::string& work_file, RawFileInfo& info,
                  std::string_view extension, std::int64_t& nameChars, SweepTable& sweeps,
                  SourceVariants* variants, std::uint64_t plot) {
  // The source, in the text form its first bytes show, at the plot's header,
  // and the work copy.
  ByteReader in;
  if (!OpenRawSource(in, source, "rb")) FailOpen(source.name, errno);
  const auto to_header = [&] {
    const bool there = plot == 0 ? in.Seek(0) : in.Seek(plot);
    if (!there) FailOpen(source.name);
    if (plot == 0) DetectTextForm(in);
  };
  if (plot != 0) to_header();
  ByteWriter copy;
  CreateWorkFile(copy, work_file);

  // Header lines into the record and the work copy; a source without a
  // marker, or without variables, is refused.
  const std::int64_t names_before = nameChars;
  HeaderLines scan = ScanHeaderLines(in, copy, info, extension, nameChars, false);
  if (scan.end != HeaderEnd::kMarker) {
    FailWithCopy(copy, kExitInputError, "\nERROR 1: Not a vaild raw file\n");
  }
  SettleValueType(info);
  if (info.noVariables < 1) {
    Fail(kExitInputError,
         Format("\nERROR: The raw file declares no variables:>>>%s<<<\n", source.name));
  }
  if (info.noVariables > kMaxVariables) {
    Fail(kExitInputError,
         Format("\nERROR: The raw file declares too many variables (%d):>>>%s<<<\n",
                info.noVariables, source.name));
  }
  if (scan.variables != info.noVariables) {
    Fail(kExitInputError,
         Format("\nERROR: The header declares %ld variables but lists %ld:>>>%s<<<\n",
                info.noVariables, scan.variables, source.name));
  }

  // Binary real data in double width without the "double" flag: the header
  // is read once more, so that the work copy's "Flags:" line says "double"
  // and the record reads doubles.
  const std::uint64_t data_start = in.Position();
  const bool double_width = scan.flags_seen && ReadsAsDoubleWidth(info, in, data_start);
  if (double_width) {
    nameChars = names_before;
    to_header();
    CreateWorkFile(copy, work_file);
    ScanHeaderLines(in, copy, info, extension, nameChars, true);
    SettleValueType(info);
  } else if (!in.Seek(data_start)) {
    FailOpen(source.name);
  }

  // The whole points the data section holds, which are read from now on,
  // and the x range; one sweep until the clean-up pass finds more. Then
  // what follows the points.
  const DataExtent extent = MeasureDataExtent(in, info, data_start);
  info.noPointsOrig = info.noPoints;
  info.noPoints = extent.points;
  info.xAxisStart = extent.firstX.value_or(0.0);
  info.xAxisEnd = extent.lastX.value_or(0.0);
  copy.Close();
  if (variants != nullptr) {
    variants->doubleWidthDetected = double_width;
    variants->utf16Header = in.text_form() == TextForm::kUtf16Le;
    variants->dataPoints = extent.points;
    variants->plots = FindFurtherPlots(in, info, extent.end, plot == 0);
  }
  info.noSweeps = 1;
  sweeps.assign({0, info.noPoints});
  return 0;
}

}  // namespace tracemill
