// Points of a binary raw file, as bytes in pieces of any length, into a
// waveform picture of one sweep.
//
// The bytes are whole points one after another in the form the record
// gives (points/binary_point.h), as the clean-up pass writes the kept points
// of a binary source (its mirror, intake/clean_points.h); a piece may end
// within a point, whose bytes wait for the next piece. Each point is added
// as it completes (in blocks of points, and the last ones at Finish): its x
// and the values of the signals drawn, decoded alone.
#ifndef TRACEMILL_LOOK_POINT_FEED_H_
#define TRACEMILL_LOOK_POINT_FEED_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "look/waveform_picture.h"
#include "points/binary_point.h"
#include "raw/raw_file_info.h"

namespace tracemill {

class PointFeed {
 public:
  /// Feeds the points of `info`'s binary form into sweep 0 of `picture`,
  /// signal k of the picture being variable signals[k]. REQUIRES: each
  /// signal a variable of `info` after x; `picture` outlives the feed.
  PointFeed(const RawFileInfo& info, std::vector<int> signals, WaveformPicture& picture)
      : form_(MakeBinaryPointForm(info)),
        signals_(std::move(signals)),
        picture_(picture),
        x_(kBlock),
        re_(signals_.size(), std::vector<double>(kBlock)),
        im_(signals_.size(), std::vector<double>(kBlock)) {}

  /// Takes the next `n` bytes.
  void Take(const char* data, std::size_t n) {
    const std::size_t size = form_.size;
    if (!carry_.empty()) {  // the rest of a point cut between two pieces
      const std::size_t more = std::min(size - carry_.size(), n);
      carry_.append(data, more);
      data += more;
      n -= more;
      if (carry_.size() < size) return;
      AddPoint(carry_.data());
      carry_.clear();
    }
    for (; n >= size; data += size, n -= size) AddPoint(data);
    carry_.assign(data, n);
  }

  /// Adds the points taken and not yet added; call it after the last piece.
  void Finish() {
    picture_.AddMany(0, x_.data(), re_, im_, held_);
    held_ = 0;
  }

 private:
  // Points are decoded into blocks, which the picture takes whole.
  static constexpr std::size_t kBlock = 512;

  void AddPoint(const char* p) {
    for (std::size_t k = 0; k < signals_.size(); ++k) {
      form_.DecodeValue(p, signals_[k], &re_[k][held_], &im_[k][held_]);
    }
    x_[held_] = form_.X(p);
    if (++held_ == kBlock) Finish();
  }

  const BinaryPointForm form_;
  const std::vector<int> signals_;
  WaveformPicture& picture_;
  std::vector<double> x_;                            // x of the points held
  std::vector<std::vector<double>> re_, im_;         // signal k of each
  std::size_t held_ = 0;
  std::string carry_;  // the first bytes of a point cut short
};

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_POINT_FEED_H_
