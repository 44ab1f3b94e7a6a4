#include "points/double_width.h"

#include <algorithm>
#include <cmath>

#include "points/binary_point.h"
#include "points/plot_boundary.h"
#include "points/point_codec.h"
#include "points/x_run.h"

namespace tracemill {

namespace {

bool MayBeUnflaggedDoubles(const RawFileInfo& info) {
  return info.binary == 1 && !IsComplex(info) && info.flagValDouble != 1 && info.noVariables > 1;
}

// The declared points; none for a count below none.
std::int64_t DeclaredPoints(const RawFileInfo& info) {
  return info.noPoints > 0 ? info.noPoints : 0;
}

// Bytes of the points of `info` in single width and in double width.
struct PointLengths {
  std::int64_t single;
  std::int64_t wide;
};

PointLengths LengthsOf(const RawFileInfo& info) {
  RawFileInfo wide = info;
  wide.flagValDouble = 1;
  const auto length = [&](const RawFileInfo& form) {
    return DeclaredPoints(info) * static_cast<std::int64_t>(MakeBinaryPointForm(form).size);
  };
  return {length(info), length(wide)};
}

// The sweeps of the first whole points at `data_start` read in the width
// of `form`, when they hold finite values only and x values that run as the
// analysis of `info` runs them; 0 when they do not, or there are none.
std::int64_t SweepsOfPointsAt(ByteReader& in, const RawFileInfo& info,
                              const BinaryPointForm& form, std::uint64_t data_start,
                              std::int64_t size) {
  const std::int64_t whole =
      (size - static_cast<std::int64_t>(data_start)) / static_cast<std::int64_t>(form.size);
  const std::int64_t count = std::min<std::int64_t>(whole, kWidthEvidencePoints);
  if (count <= 0 || !in.Seek(data_start)) return 0;
  XRun run(info);
  Point p(info.noVariables);
  for (std::int64_t k = 0; k < count; ++k) {
    ReadBinaryPoint(in, form, p.re.data(), p.im.data());
    if (!run.Accepts(p.re[0])) return 0;
    for (double v : p.re) {
      if (!std::isfinite(v)) return 0;
    }
  }
  return run.sweeps();
}

}  // namespace

bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes) {
  if (!MayBeUnflaggedDoubles(info) || info.noPoints <= 0) return false;
  const PointLengths lengths = LengthsOf(info);
  return data_bytes == lengths.wide && data_bytes != lengths.single;
}

bool ReadsAsDoubleWidth(const RawFileInfo& info, ByteReader& in, std::uint64_t data_start) {
  if (!MayBeUnflaggedDoubles(info)) return false;
  const std::int64_t size = in.Size();
  if (size < 0) return false;
  const std::int64_t data_bytes = size - static_cast<std::int64_t>(data_start);
  if (IsUnflaggedDoubleWidth(info, data_bytes)) return true;

  // Where each width ends the declared points.
  const PointLengths lengths = LengthsOf(info);
  const auto ends_there = [&](std::int64_t length) {
    return EndsPlot(FindPlotBoundary(in, data_start + static_cast<std::uint64_t>(length),
                                     PointsForm::kBinary)
                        .kind);
  };
  const bool wide_ends = ends_there(lengths.wide);
  const bool single_ends = ends_there(lengths.single);
  if (wide_ends != single_ends) return wide_ends;

  // What the first points say at each width: where both read as a run,
  // the one that returns to its first x less often.
  RawFileInfo wide = info;
  wide.flagValDouble = 1;
  const std::int64_t wide_sweeps =
      SweepsOfPointsAt(in, info, MakeBinaryPointForm(wide), data_start, size);
  const std::int64_t single_sweeps =
      SweepsOfPointsAt(in, info, MakeBinaryPointForm(info), data_start, size);
  return wide_sweeps > 0 && (single_sweeps == 0 || single_sweeps > wide_sweeps);
}

}  // namespace tracemill
