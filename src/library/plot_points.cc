#include "library/plot_points.h"

#include <algorithm>
#include <cerrno>

#include "intake/clean_points.h"
#include "io/run_error.h"
#include "io/text_form.h"

namespace tracemill::detail {

PlotPoints::PlotPoints(PlotState& plot, View view)
    : info_(plot.ReadingInfo()),
      name_(plot.file->path),
      data_start_(plot.header.dataStart),
      view_(view),
      point_(info_.noVariables) {
  if (!in_.Open(name_, "rb")) FailOpen(name_, errno);
  DetectTextForm(in_);
  Rewind();
}

void PlotPoints::Rewind() {
  if (!in_.Seek(data_start_)) FailOpen(name_);
  stored_ = 0;
  position_ = 0;
  previous_ = kBeforeFirstX;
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
    if (!in_.Seek(data_start_ + static_cast<std::uint64_t>(k) * BinaryPointSize(info_))) {
      FailOpen(name_);
    }
    stored_ = position_ = k;
    return;
  }
  if (index < position_) Rewind();
  while (position_ < index && Next()) {
  }
}

}  // namespace tracemill::detail
