#include "library/plot_points.h"

#include <algorithm>
#include <cerrno>

#include "intake/clean_points.h"
#include "io/run_error.h"
#include "io/text_form.h"

namespace tracemill::detail {

PlotPoints::PlotPoints(PlotState& plot, View view)
    : plot_(plot),
      info_(plot.ReadingInfo()),
      name_(plot.file->path),
      data_start_(plot.header.dataStart),
      view_(view),
      point_(info_.noVariables) {
  if (!in_.Open(name_, "rb")) FailOpen(name_, errno);
  DetectTextForm(in_);
  StartAt({0, data_start_, 0, kBeforeFirstX});
}

void PlotPoints::StartAt(const SeekMark& mark) {
  if (!in_.Seek(mark.offset)) FailOpen(name_);
  stored_ = mark.stored;
  position_ = view_ == View::kCleaned ? mark.kept : mark.stored;
  previous_ = mark.previous;
}

bool PlotPoints::Next() {
  while (stored_ < info_.noPoints) {
    if (!ReadPointInStep(in_, info_, point_)) FailOutOfStep(name_, stored_);
    ++stored_;
    if (view_ == View::kCleaned) {
      const double x = point_.re[0];
      if (!KeepPoint(info_, x, previous_)) continue;
      previous_ = x;
    }
    ++position_;
    return true;
  }
  return false;
}

void PlotPoints::Seek(std::int64_t index) {
  index = std::max<std::int64_t>(index, 0);
  if (view_ == View::kStored && info_.binary == 1) {
    const std::int64_t k = std::min<std::int64_t>(index, info_.noPoints);
    StartAt({k, data_start_ + static_cast<std::uint64_t>(k) * BinaryPointSize(info_), 0,
             kBeforeFirstX});
    return;
  }
  // The last mark at or before the point, when it lies past where the
  // reader stands or the point lies behind it.
  const std::vector<SeekMark>& marks = plot_.Passes().marks;
  const auto at = [&](const SeekMark& mark) {
    return view_ == View::kCleaned ? mark.kept : mark.stored;
  };
  const auto after = std::upper_bound(marks.begin(), marks.end(), index,
                                      [&](std::int64_t i, const SeekMark& m) { return i < at(m); });
  if (after != marks.begin()) {
    const SeekMark& mark = *(after - 1);
    if (index < position_ || at(mark) > position_) StartAt(mark);
  }
  while (position_ < index && Next()) {
  }
}

}  // namespace tracemill::detail
