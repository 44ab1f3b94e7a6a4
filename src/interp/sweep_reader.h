// Reading a cleaned work file sweep by sweep.
//
// A cleaned work file is a whole raw file whose sweeps the sweep table lists:
// sweep s holds the points from entry s up to entry s + 1. The reader skips
// the header, then hands out the points of one sweep after the other, keeping
// the current point and the one before it, so a command holds two points of
// the file in memory, whatever its size.
#ifndef TRACEMILL_INTERP_SWEEP_READER_H_
#define TRACEMILL_INTERP_SWEEP_READER_H_

#include <string>

#include "core/byte_io.h"
#include "core/point_codec.h"
#include "core/raw_file_info.h"
#include "core/sweep_table.h"

namespace tracemill {

class SweepReader {
 public:
  // Opens `name` "rb" (a file that cannot be opened ends the run) and skips
  // every line up to and including the line of the file's data marker.
  SweepReader(const std::string& name, const RawFileInfo& info, const SweepTable& sweeps);

  // Reads the first point of sweep s into `current` and copies it into
  // `previous`. Points of an earlier sweep not read yet are skipped.
  void StartSweep(int s);

  // Points in the sweep started last.
  int SweepPoints() const { return end_ - start_; }
  // True when `current` is the sweep's last point.
  bool AtSweepEnd() const { return next_ >= end_; }

  // Reads the sweep's next point into `current` (nothing at the sweep's end).
  void ReadNext();
  // Copies `current` into `previous`.
  void KeepCurrent() { previous = current; }
  // KeepCurrent, then ReadNext; before a point is read, the two points
  // change places instead of being copied.
  void Advance();

  const RawFileInfo& info() const { return info_; }

  Point current;
  Point previous;

 private:
  ByteReader in_;
  const RawFileInfo& info_;
  const SweepTable& sweeps_;
  int start_ = 0;  // index of the sweep's first point in the file
  int end_ = 0;    // index after the sweep's last point
  int next_ = 0;   // index of the next point to be read
};

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_SWEEP_READER_H_
