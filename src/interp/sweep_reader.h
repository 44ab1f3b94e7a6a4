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

#include "core/binary_point.h"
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
  // A binary point found whole in the reader's buffer is decoded in place.
  void ReadNext() {
    if (AtSweepEnd()) return;
    if (form_.size > 0) {
      currentBytes_ = ReadBinaryPoint(in_, form_, current.re.data(), current.im.data());
      ++next_;
      return;
    }
    ReadSlow();
  }
  // The bytes `current` was decoded from, in the reader's buffer, when it
  // was decoded in place (else null); valid until the next read. A cleaned
  // work file holds only points that decoding and encoding leave as they
  // are, so these bytes are `current` in the file's binary form.
  const char* CurrentBytes() const { return currentBytes_; }
  // Copies `current` into `previous`.
  void KeepCurrent() { previous = current; }
  // KeepCurrent, then ReadNext. When a point follows, the two points trade
  // their arrays instead: the read overwrites every value of `current`.
  void Advance() {
    if (AtSweepEnd()) {
      KeepCurrent();
      return;
    }
    previous.re.swap(current.re);
    previous.im.swap(current.im);
    ReadNext();
  }

  const RawFileInfo& info() const { return info_; }

  Point current;
  Point previous;

 private:
  void ReadSlow();  // ReadNext through ReadPoint

  ByteReader in_;
  BinaryPointForm form_;  // size 0: the points are text
  const char* currentBytes_ = nullptr;
  const RawFileInfo& info_;
  const SweepTable& sweeps_;
  int start_ = 0;  // index of the sweep's first point in the file
  int end_ = 0;    // index after the sweep's last point
  int next_ = 0;   // index of the next point to be read
};

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_SWEEP_READER_H_
