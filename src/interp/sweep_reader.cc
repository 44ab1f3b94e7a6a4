/*
 * Opens a work file past its header and starts sweeps by reading forward only, so sweeps must be
 * started in ascending order.
 */
#include "interp/sweep_reader.h"

#include "core/header_copy.h"
#include "core/run_error.h"
#include "core/work_files.h"

namespace tracemill {

SweepReader::SweepReader(const std::string& name, const RawFileInfo& info, const SweepTable& sweeps)
    : current(info.noVariables), previous(info.noVariables), info_(info), sweeps_(sweeps) {
  OpenWorkFile(in_, name);
  SkipHeader(in_, DataMarker(info_));
  if (info_.binary != 0) form_ = MakeBinaryPointForm(info_);
}

void SweepReader::StartSweep(int s) {
  start_ = sweeps_[s];
  end_ = sweeps_[s + 1];
  while (next_ < start_) next_ = ReadPoint(in_, info_, current, next_);
  // The loop above stops at start_, so this read takes the sweep's first point.
  ReadSlow();
  previous = current;
}

void SweepReader::ReadSlow() {
  currentBytes_ = nullptr;
  next_ = ReadPoint(in_, info_, current, next_);
}

}  // namespace tracemill
