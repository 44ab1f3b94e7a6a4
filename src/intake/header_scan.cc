#include "intake/header_scan.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "io/byte_io.h"
#include "io/text_form.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file.h"
#include "points/data_extent.h"
#include "points/double_width.h"
#include "points/plot_boundary.h"
#include "points/plot_walk.h"
#include "points/point_codec.h"
#include "raw/header_keywords.h"
#include "raw/header_writer.h"
#include "raw/raw_header.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// What one pass over the header lines found.
struct HeaderLines {
  HeaderEnd end = HeaderEnd::kOpen;
  bool flags_seen = false;  // a "Flags:" keyword line
  std::int64_t variables = 0;  // lines of the variables section
};

// Reads the header lines of `in` up to and including the data marker into
// `info` and, when `copy` writes, into it: the names but the x axis's
// extended, and with `add_double_flag` every "Flags:" line with the word
// "double".
// Every variable name, as written, adds its length and one to `nameChars`.
HeaderLines ScanHeaderLines(ByteReader& in, ByteWriter* copy, RawFileInfo& info,
                            std::string_view extension, std::int64_t& nameChars,
                            bool add_double_flag) {
  HeaderLines scan;
  ResetHeaderFields(info);
  HeaderEdits edits;
  edits.extension = extension;
  edits.doubleFlag = add_double_flag;
  HeaderParser parser(in, kHeaderLineLimit);
  std::optional<HeaderWriter> writer;
  if (copy != nullptr) writer.emplace(*copy, kTextLineEnd);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    ApplyHeaderFields(line, info);
    if (writer) writer->Write(line, edits);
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

// Refuses a header that the scan `scan` found without its marker, without
// variables, with too many or with another number listed than declared;
// the refusal of a missing marker is written into `copy` too, when given.
void RefuseBadHeader(const HeaderLines& scan, ByteWriter* copy, const RawFileInfo& info,
                     const std::string& name) {
  if (scan.end != HeaderEnd::kMarker) {
    std::string message = "\nERROR 1: Not a vaild raw file\n";
    if (copy != nullptr) FailWithCopy(*copy, kExitInputError, std::move(message), {}, kTextLineEnd);
    Fail(kExitInputError, std::move(message));
  }
  if (info.noVariables < 1) {
    Fail(kExitInputError, Format("\nERROR: The raw file declares no variables:>>>%s<<<\n", name));
  }
  if (info.noVariables > kMaxVariables) {
    Fail(kExitInputError,
         Format("\nERROR: The raw file declares too many variables (%d):>>>%s<<<\n",
                info.noVariables, name));
  }
  if (scan.variables != info.noVariables) {
    Fail(kExitInputError,
         Format("\nERROR: The header declares %ld variables but lists %ld:>>>%s<<<\n",
                info.noVariables, scan.variables, name));
  }
}

// The source of `input` open at the header of the plot at `plot` (0: the
// file's first, in the text form its first bytes show).
class PlotSource {
 public:
  PlotSource(const WorkSpace& space, const SourceFile& source, std::uint64_t plot) {
    if (!OpenRawSource(space, in_, source, "rb")) FailOpen(source.name, errno);
    if (plot != 0 && !in_.Seek(plot)) FailOpen(source.name);
  }
  ByteReader& in() { return in_; }

 private:
  ByteReader in_;
};

// The record of the whole points of the data section, which are read from
// now on, and of the x range; one sweep until the clean-up pass finds more.
DataExtent MeasurePoints(ByteReader& in, std::uint64_t data_start, RawInput& input) {
  RawFileInfo& info = input.info;
  const DataExtent extent = MeasureDataExtent(in, info, data_start);
  info.noPointsOrig = info.noPoints;
  info.noPoints = extent.points;
  info.xAxisStart = extent.firstX.value_or(0.0);
  info.xAxisEnd = extent.lastX.value_or(0.0);
  info.noSweeps = 1;
  input.sweeps.assign({0, info.noPoints});
  return extent;
}

}  // namespace

PlotHeader ScanPlotHeader(ByteReader& in, std::uint64_t start, const std::string& name,
                          RawFileInfo& info, const HeaderCopy& copy) {
  // Header lines into the record and the copy.
  PlotHeader header;
  HeaderLines scan = ScanHeaderLines(in, copy.out, info, copy.extension, header.nameChars, false);
  if (scan.end == HeaderEnd::kMarker) SettleValueType(info);
  RefuseBadHeader(scan, copy.out, info, name);

  // Binary real data in double width without the "double" flag: the header
  // is read once more, so that the copy's "Flags:" line says "double" and
  // the record reads doubles.
  header.dataStart = in.Position();
  header.doubleWidthDetected = scan.flags_seen && ReadsAsDoubleWidth(info, in, header.dataStart);
  if (header.doubleWidthDetected) {
    header.nameChars = 0;
    if (!in.Seek(start)) FailOpen(name);
    if (start == 0) DetectTextForm(in);
    if (copy.restart) copy.restart();
    ScanHeaderLines(in, copy.out, info, copy.extension, header.nameChars, true);
    SettleValueType(info);
  } else if (!in.Seek(header.dataStart)) {
    FailOpen(name);
  }
  return header;
}

void ReadRawHeader(WorkSpace& space, RawInput& input, const HeaderScanOptions& options) {
  const SourceFile& source = input.source;
  RawFileInfo& info = input.info;
  PlotSource plot_source(space, source, options.plot);
  ByteReader& in = plot_source.in();
  ByteWriter copy;
  CreateWorkFile(space, copy, input.workFile);
  const PlotHeader header = ScanPlotHeader(
      in, options.plot, source.name, info,
      {&copy, [&] { CreateWorkFile(space, copy, input.workFile); }, options.extension});
  input.nameChars += header.nameChars;

  const DataExtent extent = MeasurePoints(in, header.dataStart, input);
  copy.Close();
  if (options.variants) {
    input.variants.doubleWidthDetected = header.doubleWidthDetected;
    input.variants.utf16Header = in.text_form() == TextForm::kUtf16Le;
    input.variants.dataPoints = extent.points;
    input.variants.plots = FindFurtherPlots(in, info, extent.end, options.plot == 0);
  }
}

}  // namespace tracemill
