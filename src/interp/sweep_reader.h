// Reading a cleaned work file sweep by sweep.
//
// A cleaned work file is a whole raw file whose sweeps the sweep table lists:
// sweep s holds the points from entry s up to entry s + 1. The reader skips
// the header, then hands out the points of one sweep after the other, keeping
// the current point and the one before it, so a command holds two points of
// the file in memory, whatever its size.
//
// Binary points are handed out as their bytes: the x value is decoded at
// once, the other values only when a caller asks for the decoded point. A
// cleaned work file holds only points that decoding and encoding leave as
// they are, so these bytes are the points in the file's binary form, and a
// pass may copy them, or interpolate straight from them, instead of
// encoding decoded points. Text points are decoded as they are read.
#ifndef TRACEMILL_INTERP_SWEEP_READER_H_
#define TRACEMILL_INTERP_SWEEP_READER_H_

#include <string>
#include <vector>

#include "io/byte_io.h"
#include "points/binary_point.h"
#include "points/point_codec.h"
#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"
#include "workspace/work_space.h"

namespace tracemill {

class SweepReader {
 public:
  // Opens the work file `name` of `space` (a file that cannot be opened ends
  // the run) and skips
  // every line up to and including the line of the file's data marker.
  SweepReader(const WorkSpace& space, const std::string& name, const RawFileInfo& info,
              const SweepTable& sweeps);
  SweepReader(const SweepReader&) = delete;
  SweepReader& operator=(const SweepReader&) = delete;

  /// Reads the first point of sweep s as the current point and makes it the
  /// previous one too. Points of an earlier sweep not read yet are skipped.
  void StartSweep(int s);

  /// Points in the sweep started last.
  int SweepPoints() const { return end_ - start_; }
  /// True when the current point is the sweep's last point.
  bool AtSweepEnd() const { return next_ >= end_; }

  /// Makes the current point the previous one and reads the sweep's next
  /// point as the current one; at the sweep's end only the first half.
  void Advance() {
    if (AtSweepEnd()) {
      KeepCurrent();
      return;
    }
    if (binary_) {
      ReadBinary();
      return;
    }
    ReadText();
  }
  /// Makes the current point the previous one too.
  void KeepCurrent();

  /// x of the current point and of the previous one, as ReadPoint gives it.
  double x() const { return x_; }
  double previousX() const { return previousX_; }
  /// The places in the file of the current point and of the previous one
  /// (0 for the first point): the same number, the same point.
  int number() const { return next_ - 1; }
  int previousNumber() const { return previousNumber_; }

  /// The current and the previous point, decoded (for binary points on the
  /// first call after each change).
  const Point& current() {
    if (!currentDecoded_) Decode(currentBytes_, current_, currentDecoded_);
    return current_;
  }
  const Point& previous() {
    if (!previousDecoded_) Decode(previousBytes_, previous_, previousDecoded_);
    return previous_;
  }

  /// True when the file's points are binary: then the bytes of the current
  /// and the previous point, form().size each, valid until the next
  /// Advance or StartSweep.
  bool binary() const { return binary_; }
  const char* currentBytes() const { return currentBytes_; }
  const char* previousBytes() const { return previousBytes_; }
  const BinaryPointForm& form() const { return form_; }

  const RawFileInfo& info() const { return info_; }

 private:
  // Advance of binary points: the next point's bytes straight from the
  // reader's buffer when it holds them whole.
  void ReadBinary() {
    previousBytes_ = currentBytes_;
    previousX_ = x_;
    previousNumber_ = next_ - 1;
    // A decoded current point passes its arrays on; the new one is decoded
    // only when asked for.
    previousDecoded_ = currentDecoded_;
    if (currentDecoded_) {
      previous_.re.swap(current_.re);
      previous_.im.swap(current_.im);
      currentDecoded_ = false;
    }
    if (in_.Buffered() < form_.size) {
      TakeBinaryPoint();
      return;
    }
    currentBytes_ = in_.Data();
    in_.Consume(form_.size);
    x_ = form_.X(currentBytes_);
    ++next_;
  }
  void ReadText();  // Advance of text points
  // The next point's bytes as the current point's, wherever they are.
  void TakeBinaryPoint();
  void Decode(const char* bytes, Point& p, bool& decoded) const {
    form_.Decode(bytes, p.re.data(), p.im.data());
    decoded = true;
  }

  ByteReader in_;
  const RawFileInfo& info_;
  const SweepTable& sweeps_;
  const bool binary_;
  const BinaryPointForm form_;
  // Where bytes of the current and the previous point are kept when the
  // reader's buffer cannot keep them: the previous point across a refill,
  // a point cut short by the end of the file (0xFF for the missing bytes).
  std::vector<char> kept_;
  std::vector<char> padded_;
  const char* currentBytes_ = nullptr;
  const char* previousBytes_ = nullptr;
  double x_ = 0.0;
  double previousX_ = 0.0;
  int previousNumber_ = -1;
  Point current_;
  Point previous_;
  bool currentDecoded_ = true;
  bool previousDecoded_ = true;
  int start_ = 0;  // index of the sweep's first point in the file
  int end_ = 0;    // index after the sweep's last point
  int next_ = 0;   // index of the next point to be read
};

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_SWEEP_READER_H_
