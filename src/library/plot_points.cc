/*
 * Decodes a plot's points in file order, one at a time in Next() or a buffered stretch at a time
 * in DecodeBuffered(), with Read() falling back on the first when the second can't go on. Both
 * advance the same state: the reader's place, the stored and view indices and, in the cleaned
 * view, the x of the last kept point. These must move together, so Seek() restores them as one set
 * through StartAt().
 */
#include "library/plot_points.h"

#include <algorithm>
#include <cerrno>

#include "intake/clean_points.h"
#include "io/run_error.h"
#include "io/text_form.h"

namespace tracemill::detail {

namespace {

// Bytes of binary points decoded column by column at a time.
constexpr std::size_t kDecodeBytes = 1 << 12;

}  // namespace

// ReadingInfo() measures the plot's extent if that is still to be done, so construction can read
// the data. form_, blocks_ and point_ rely on info_ being declared before them.
PlotPoints::PlotPoints(PlotState& plot, View view)
    : plot_(plot),
      info_(plot.ReadingInfo()),
      name_(plot.file->path),
      data_start_(plot.header.dataStart),
      view_(view),
      form_(MakeBinaryPointForm(info_)),
      blocks_(info_.binary == 1 && form_.size > 0),
      point_(info_.noVariables) {
  if (!in_.Open(name_, "rb")) FailOpen(name_, errno);
  in_.SetObserver(&plot.file->cancel);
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
      // A dropped point advances stored_ but neither position_ nor previous_, so the next one is
      // still judged against the last kept x.
      if (!KeepPoint(info_, x, previous_)) continue;
      previous_ = x;
    }
    ++position_;
    return true;
  }
  return false;
}

std::size_t PlotPoints::Read(const std::vector<std::size_t>& columns, double* const* out,
                             std::size_t step, std::size_t max_points) {
  const bool complex = IsComplex(info_);
  std::size_t done = 0;
  while (done < max_points) {
    // A stretch with no kept point still returns true; stored_ has moved on, so the loop ends.
    // When no whole point is buffered, Next() reads one and block decoding is tried again.
    if (blocks_ && DecodeBuffered(columns, out, step, done, max_points)) continue;
    if (!Next()) break;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      double* to = out[c] + done * step;
      to[0] = point_.re[columns[c]];
      if (complex) to[1] = point_.im[columns[c]];
    }
    ++done;
  }
  return done;
}

bool PlotPoints::DecodeBuffered(const std::vector<std::size_t>& columns, double* const* out,
                                std::size_t step, std::size_t& done, std::size_t max_points) {
  const std::size_t size = form_.size;
  const auto left = static_cast<std::size_t>(info_.noPoints - stored_);
  // A stretch of about kDecodeBytes stays in the processor's nearest cache
  // while each of its columns is decoded.
  const std::size_t stretch = std::max<std::size_t>(1, kDecodeBytes / size);
  // The limit by points left keeps bytes behind the data from being decoded as points. With
  // 12-byte points and enough of them buffered, 4096 / 12 gives 341 at a time.
  const std::size_t count =
      std::min({max_points - done, left, stretch, in_.Available(size) / size});
  if (count == 0) return false;
  const char* points = in_.Data();
  const std::size_t kept = view_ == View::kCleaned ? KeepOf(points, count) : count;
  if (kept == count) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      form_.DecodeColumn(points, count, static_cast<int>(columns[c]), out[c] + done * step, step);
    }
  } else {
    // Kept points are packed without gaps: with keep_ = {0, 2}, the stretch's point 2 lands at
    // output place done + 1.
    for (std::size_t k = 0; k < kept; ++k) {
      const char* point = points + keep_[k] * size;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        double* to = out[c] + (done + k) * step;
        double im = 0.0;
        form_.DecodeValue(point, static_cast<int>(columns[c]), to, &im);
        if (form_.complex()) to[1] = im;
      }
    }
  }
  // Dropped points are consumed and counted as stored too, or they would be decoded again.
  in_.Consume(count * size);
  stored_ += static_cast<std::int64_t>(count);
  position_ += static_cast<std::int64_t>(kept);
  done += kept;
  return true;
}

std::size_t PlotPoints::KeepOf(const char* points, std::size_t count) {
  const std::size_t per = form_.complex() ? 2 : 1;  // a complex x has its imaginary part
  x_.resize(count * per);
  form_.DecodeColumn(points, count, 0, x_.data(), per);
  keep_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const double x = x_[i * per];
    if (!KeepPoint(info_, x, previous_)) continue;
    previous_ = x;
    keep_.push_back(i);
  }
  return keep_.size();
}

void PlotPoints::Seek(std::int64_t index, bool lost) {
  index = std::max<std::int64_t>(index, 0);
  if (view_ == View::kStored && info_.binary == 1) {
    const std::int64_t k = std::min<std::int64_t>(index, info_.noPoints);
    // Binary points have one fixed size: with data at byte 1000 and 12-byte points, index 5 starts
    // at 1060.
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
  // For stored index 70000 and marks at 0, 65536 and 131072 this finds 131072; the mark before it
  // leaves 4464 points to step over.
  const auto after = std::upper_bound(marks.begin(), marks.end(), index,
                                      [&](std::int64_t i, const SeekMark& m) { return i < at(m); });
  if (after != marks.begin()) {
    const SeekMark& mark = *(after - 1);
    // A mark behind the reader is passed over when the target lies ahead, since reading on is
    // shorter.
    if (lost || index < position_ || at(mark) > position_) StartAt(mark);
  }
  while (position_ < index && Next()) {
  }
}

}  // namespace tracemill::detail
