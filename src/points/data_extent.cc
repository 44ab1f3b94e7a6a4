#include "points/data_extent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "points/binary_point.h"
#include "points/plot_boundary.h"
#include "points/point_codec.h"
#include "points/x_run.h"

namespace tracemill {

namespace {

constexpr std::int64_t kMostPoints = std::numeric_limits<std::int32_t>::max();

std::int64_t DeclaredPoints(const RawFileInfo& info) {
  return info.noPoints > 0 ? info.noPoints : 0;
}

bool AllFinite(const Point& p) {
  for (std::size_t i = 0; i < p.re.size(); ++i) {
    if (!std::isfinite(p.re[i]) || !std::isfinite(p.im[i])) return false;
  }
  return true;
}

// The run of x values as after the points from `first` to `last` (the
// x of their first and last point), none before the first.
XRun RunAfter(const RawFileInfo& info, const std::optional<double>& first,
              const std::optional<double>& last) {
  XRun run(info);
  if (first && last) run.Resume(*first, *last);
  return run;
}

// Whether the `n` bytes at `p` are text: printable characters, tabs, line
// feeds and carriage returns. Binary values hardly ever are: a value 0.0
// alone holds zero bytes.
bool IsTextBytes(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (!(c >= 32 && c <= 126) && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

// Whether a further plot's header may start with the byte `c`: a blank of
// the lines before it, or the first letter of a keyword it starts with
// (points/plot_boundary.h).
bool MayStartHeader(char c) {
  return c != '\0' && std::strchr(" \t\r\nTDPFNOCBV", c) != nullptr;
}

// The x of the point that starts at `at`.
double XAt(ByteReader& in, const RawFileInfo& info, std::uint64_t at, Point& p) {
  in.Seek(at);
  ReadPoint(in, info, p, 0);
  return p.re[0];
}

DataExtent MeasureBinary(ByteReader& in, const RawFileInfo& info, std::uint64_t data_start) {
  DataExtent extent;
  const std::uint64_t size = BinaryPointSize(info);
  const std::int64_t declared = DeclaredPoints(info);
  const std::int64_t file_size = in.Size();
  if (size == 0) return extent;
  // Of a file of unknown size the declared points are taken.
  const std::int64_t whole =
      file_size < 0 ? declared
                    : (file_size > static_cast<std::int64_t>(data_start)
                           ? (file_size - static_cast<std::int64_t>(data_start)) /
                                 static_cast<std::int64_t>(size)
                           : 0);
  std::int64_t points = std::min(declared, whole);
  Point p(info.noVariables);
  const auto at = [&](std::int64_t k) { return data_start + static_cast<std::uint64_t>(k) * size; };
  if (points > 0) {
    extent.firstX = XAt(in, info, at(0), p);
    extent.lastX = XAt(in, info, at(points - 1), p);
  }

  // A last plot runs on over the whole points that go on as it runs.
  if (whole > declared &&
      FindPlotBoundary(in, at(declared), PointsForm::kBinary).kind == AfterPoints::kOther) {
    XRun run = RunAfter(info, extent.firstX, extent.lastX);
    const BinaryPointForm form = MakeBinaryPointForm(info);
    in.Seek(at(points));
    while (points < whole && points < kMostPoints) {
      // A further plot's header can start only with a blank or a keyword's
      // first letter; only then is it looked for.
      const bool whole_here = in.Available(size) >= size;
      if (points > declared && (!whole_here || MayStartHeader(in.Data()[0]))) {
        const AfterPoints kind = FindPlotBoundary(in, at(points), PointsForm::kBinary).kind;
        in.Seek(at(points));
        if (kind == AfterPoints::kHeader) break;
      }
      if (in.Available(size) >= size && IsTextBytes(in.Data(), size)) break;
      ReadBinaryPoint(in, form, p.re.data(), p.im.data());
      if (!AllFinite(p) || !run.Accepts(p.re[0])) break;
      if (!extent.firstX) extent.firstX = p.re[0];
      extent.lastX = p.re[0];
      ++points;
    }
  }
  extent.points = static_cast<std::int32_t>(std::min(points, kMostPoints));
  extent.end = at(extent.points);
  return extent;
}

DataExtent MeasureText(ByteReader& in, const RawFileInfo& info, std::uint64_t data_start) {
  DataExtent extent;
  const std::int64_t declared = DeclaredPoints(info);
  in.Seek(data_start);
  std::int64_t points = 0;
  std::uint64_t last_start = data_start;
  std::uint64_t end = data_start;
  // The declared points, as far as they are whole.
  while (points < declared && !in.AtEnd()) {
    const std::uint64_t start = in.Position();
    if (!SkipTextPoint(in, info)) break;
    last_start = start;
    end = in.Position();
    ++points;
  }
  Point p(info.noVariables);
  if (points > 0) {
    extent.firstX = XAt(in, info, data_start, p);
    extent.lastX = XAt(in, info, last_start, p);
  }

  // A last plot runs on over the whole points that read as values and go
  // on as it runs.
  if (points == declared) {
    const AfterPoints kind = FindPlotBoundary(in, end, PointsForm::kText).kind;
    if (kind != AfterPoints::kHeader && kind != AfterPoints::kEndOfFile) {
      XRun run = RunAfter(info, extent.firstX, extent.lastX);
      while (points < kMostPoints) {
        in.Seek(end);
        if (in.AtEnd() || !SkipTextPoint(in, info)) break;
        const std::uint64_t next = in.Position();
        in.Seek(end);
        ReadPoint(in, info, p, 0);
        if (!AllFinite(p) || !run.Accepts(p.re[0])) break;
        if (!extent.firstX) extent.firstX = p.re[0];
        extent.lastX = p.re[0];
        end = next;
        ++points;
      }
    }
  }
  in.Seek(end);
  extent.points = static_cast<std::int32_t>(points);
  extent.end = end;
  return extent;
}

}  // namespace

DataExtent MeasureDataExtent(ByteReader& in, const RawFileInfo& info, std::uint64_t data_start) {
  if (info.noVariables <= 0) return {0, data_start, {}, {}};
  return info.binary == 1 ? MeasureBinary(in, info, data_start)
                          : MeasureText(in, info, data_start);
}

}  // namespace tracemill
