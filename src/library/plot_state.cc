#include "library/plot_state.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "intake/clean_points.h"
#include "io/run_error.h"
#include "io/text_form.h"
#include "library/plot_points.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "points/plot_boundary.h"
#include "raw/raw_header.h"

namespace tracemill::detail {

namespace {

// The text after the keyword of the first line of `keyword`, without the
// blanks before it; empty when no line has it.
std::string TextAfterKeyword(const RawHeader& header, std::string_view keyword) {
  const std::size_t i = header.FindKeyword(keyword);
  if (i == header.size()) return {};
  const HeaderLine line = header.line(i);
  std::string_view rest =
      line.text.substr(static_cast<std::size_t>(line.word.data() - line.text.data()) +
                       line.word.size());
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return std::string(rest);
}

// The sweeps that start at `starts` among `count` points: each up to the
// next start, the last up to the end.
std::vector<Sweep> SweepsFrom(const std::vector<std::int64_t>& starts, std::int64_t count) {
  std::vector<Sweep> sweeps;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    sweeps.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] : count});
  }
  return sweeps;
}

}  // namespace

std::shared_ptr<FileState> FileState::Open(const std::string& path) {
  // A directory is refused as the program refuses it; a pipe or a device,
  // which the program copies into a work file first, cannot be read more
  // than once here.
  const EntryKind kind = LookAt(path, true).kind;
  if (kind == EntryKind::kDirectory) {
    Fail(kExitInputError, Format("\nERROR: Couldn't open file:>>>%s<<< (a directory)\n", path));
  }
  if (kind == EntryKind::kOther) {
    Fail(kExitInputError,
         Format("\nERROR: Couldn't open file:>>>%s<<< (not a regular file)\n", path));
  }
  auto file = std::make_shared<FileState>();
  file->path = path;
  if (!file->in.Open(path, "rb")) FailOpen(path, errno);
  file->in.SetObserver(&file->cancel);
  DetectTextForm(file->in);
  file->plots.push_back(std::make_unique<PlotState>(*file, 1, 0));
  return file;
}

void FileState::FindPlots(std::size_t count) {
  while (plots.size() < count && !all_found) {
    PlotState& last = *plots.back();
    const std::uint64_t end = last.Extent().end;
    const PlotBoundary boundary = FindPlotBoundary(
        in, end, last.info.binary == 1 ? PointsForm::kBinary : PointsForm::kText);
    if (boundary.kind != AfterPoints::kHeader) {
      all_found = true;
      break;
    }
    if (!in.Seek(boundary.header)) FailOpen(path);
    plots.push_back(std::make_unique<PlotState>(*this, last.number + 1, boundary.header));
  }
}

PlotState::PlotState(FileState& owner, int plot_number, std::uint64_t at)
    : file(&owner), number(plot_number), offset(at) {
  header = ScanPlotHeader(owner.in, at, owner.path, info);

  // The header's lines once more, whole, for its facts and the words of
  // its variables; the scan has found its marker within the line limit.
  if (!owner.in.Seek(at)) FailOpen(owner.path);
  if (at == 0) DetectTextForm(owner.in);
  RawHeader lines;
  lines.Parse(owner.in, kHeaderLineLimit);
  title = TextAfterKeyword(lines, "Title:");
  date = TextAfterKeyword(lines, "Date:");
  plot_name = TextAfterKeyword(lines, "Plotname:");
  flags = TextAfterKeyword(lines, "Flags:");
  for (std::size_t k = 0; k < lines.variable_count(); ++k) {
    const HeaderVariable v = lines.variable(k);
    variables.push_back({k, std::string(v.name), std::string(v.type), std::string(v.further)});
    names.push_back(variables.back().name);
  }
}

const DataExtent& PlotState::Extent() {
  if (!extent) extent = MeasureDataExtent(file->in, info, header.dataStart);
  return *extent;
}

RawFileInfo PlotState::ReadingInfo() {
  const DataExtent& measured = Extent();
  RawFileInfo reading = info;
  reading.noPointsOrig = info.noPoints;
  reading.noPoints = measured.points;
  reading.xAxisStart = measured.firstX.value_or(0.0);
  reading.xAxisEnd = measured.lastX.value_or(0.0);
  return reading;
}

const PlotPasses& PlotState::Passes() {
  if (passes) return *passes;
  const RawFileInfo reading = ReadingInfo();
  PlotPoints points(*this, View::kStored);
  std::vector<std::int64_t> stored_starts, cleaned_starts;
  double stored_before = 0.0;
  double kept_before = kBeforeFirstX;
  std::int64_t kept = 0;
  std::vector<SeekMark> marks = {{0, points.offset(), 0, kBeforeFirstX}};
  // The x values in blocks that end at the marks; a complex x with its
  // imaginary part.
  const std::size_t per = IsComplex(info) ? 2 : 1;
  constexpr std::int64_t kBlock = 4096;
  std::vector<double> xs(kBlock * per);
  double* const out[] = {xs.data()};
  const std::vector<std::size_t> x_column = {0};
  for (std::int64_t k = 0;;) {
    const std::int64_t to_mark = kSeekMarkEvery - k % kSeekMarkEvery;
    const std::size_t n = points.Read(x_column, out, per, std::min(kBlock, to_mark));
    if (n == 0) break;
    for (std::size_t i = 0; i < n; ++i, ++k) {
      const double x = xs[i * per];
      if (k == 0 || (x == reading.xAxisStart && x != stored_before)) stored_starts.push_back(k);
      stored_before = x;
      if (KeepPoint(reading, x, kept_before)) {
        kept_before = x;
        if (StartsSweep(reading, x)) cleaned_starts.push_back(kept);
        ++kept;
      }
    }
    if (k % kSeekMarkEvery == 0) marks.push_back({k, points.offset(), kept, kept_before});
  }
  PlotPasses found;
  found.cleaned = kept;
  found.stored_sweeps = SweepsFrom(stored_starts, reading.noPoints);
  found.cleaned_sweeps = SweepsFrom(cleaned_starts, kept);
  found.marks = std::move(marks);
  passes = std::move(found);
  return *passes;
}

}  // namespace tracemill::detail
