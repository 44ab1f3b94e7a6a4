#include "interp/sweep_reader.h"

#include <algorithm>
#include <cstring>

#include "io/run_error.h"
#include "raw/header_copy.h"
#include "workspace/work_space.h"

namespace tracemill {

SweepReader::SweepReader(const WorkSpace& space, const std::string& name, const RawFileInfo& info,
                         const SweepTable& sweeps)
    : info_(info),
      sweeps_(sweeps),
      binary_(info.binary != 0),
      form_(binary_ ? MakeBinaryPointForm(info) : BinaryPointForm{}),
      kept_(form_.size),
      padded_(form_.size),
      current_(info.noVariables),
      previous_(info.noVariables) {
  OpenWorkFile(space, in_, name);
  SkipHeader(in_, DataMarker(info_));
}

void SweepReader::StartSweep(int s) {
  start_ = sweeps_[s];
  end_ = sweeps_[s + 1];
  if (binary_) {
    // The points before the sweep are skipped as bytes.
    std::uint64_t skip =
        next_ < start_ ? static_cast<std::uint64_t>(start_ - next_) * form_.size : 0;
    while (skip > 0) {
      const std::size_t avail = in_.Available();
      if (avail == 0) break;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(avail, skip));
      in_.Consume(take);
      skip -= take;
    }
    next_ = std::max(next_, start_);
    previousBytes_ = nullptr;  // nothing of the sweep before is needed
    currentDecoded_ = false;
    TakeBinaryPoint();
  } else {
    while (next_ < start_) next_ = ReadPoint(in_, info_, current_, next_);
    next_ = ReadPoint(in_, info_, current_, next_);
    x_ = current_.re[0];
  }
  KeepCurrent();
}

void SweepReader::KeepCurrent() {
  previousX_ = x_;
  previousNumber_ = next_ - 1;
  if (binary_) {
    previousBytes_ = currentBytes_;
    previousDecoded_ = false;
    return;
  }
  previous_ = current_;
}

void SweepReader::TakeBinaryPoint() {
  const std::size_t size = form_.size;
  if (in_.Buffered() < size) {
    // A refill moves the buffered bytes: the previous point's are set aside
    // first.
    if (previousBytes_ != nullptr && previousBytes_ != kept_.data()) {
      std::memcpy(kept_.data(), previousBytes_, size);
      previousBytes_ = kept_.data();
    }
    if (in_.Available(size) < size) {
      // Cut short by the end of the file: the missing bytes read as 0xFF.
      const std::size_t got = in_.Read(padded_.data(), size);
      std::fill(padded_.begin() + static_cast<std::ptrdiff_t>(got), padded_.end(), '\xFF');
      currentBytes_ = padded_.data();
      x_ = form_.X(currentBytes_);
      ++next_;
      return;
    }
  }
  currentBytes_ = in_.Data();
  in_.Consume(size);
  x_ = form_.X(currentBytes_);
  ++next_;
}

void SweepReader::ReadText() {
  previousX_ = x_;
  previousNumber_ = next_ - 1;
  previous_.re.swap(current_.re);
  previous_.im.swap(current_.im);
  // The read overwrites every value of the current point.
  next_ = ReadPoint(in_, info_, current_, next_);
  x_ = current_.re[0];
}

}  // namespace tracemill
