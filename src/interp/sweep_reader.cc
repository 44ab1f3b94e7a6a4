#include "interp/sweep_reader.h"

#include "core/console.h"
#include "core/header_copy.h"

namespace tracemill {

SweepReader::SweepReader(const std::string& name, const RawFileInfo& info, const SweepTable& sweeps)
    : current(info.noVariables), previous(info.noVariables), info_(info), sweeps_(sweeps) {
  if (!in_.Open(name, "rb")) FailOpen(name);
  SkipHeader(in_, DataMarker(info_));
}

void SweepReader::StartSweep(int s) {
  start_ = sweeps_[s];
  end_ = sweeps_[s + 1];
  while (next_ < start_) next_ = ReadPoint(in_, info_, current, next_);
  next_ = ReadPoint(in_, info_, current, next_);
  previous = current;
}

void SweepReader::ReadNext() {
  if (AtSweepEnd()) return;
  next_ = ReadPoint(in_, info_, current, next_);
}

void SweepReader::Advance() {
  if (AtSweepEnd()) {
    KeepCurrent();
    return;
  }
  previous.re.swap(current.re);
  previous.im.swap(current.im);
  next_ = ReadPoint(in_, info_, current, next_);
}

}  // namespace tracemill
