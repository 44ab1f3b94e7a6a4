// An output file whose header states a point count known only once its
// points have been written: the header is written first for a guessed
// count and the points go straight behind it. Finished with the real count,
// the file is complete as it stands when the guess was right; when the real
// count is written with as many characters as the guess, the header is
// written again in place over the old one (it keeps its length, so the
// points stay where they are); else the caller writes the file again in its
// own way, and may take the points written so far from this one first.
#ifndef TRACEMILL_WORKSPACE_COUNTED_OUTPUT_H_
#define TRACEMILL_WORKSPACE_COUNTED_OUTPUT_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "io/byte_io.h"
#include "workspace/output_file.h"

namespace tracemill {

/// True when counts `a` and `b` are written ("%ld") with as many characters,
/// so that a header carrying one can be written again in place with the other.
bool SameCountLength(long long a, long long b);

class CountedOutput {
 public:
  /// Writes the whole header for `count` points into `out`. Headers for two
  /// counts of the same length must have the same length.
  using HeaderWriter = std::function<void(ByteWriter& out, long long count)>;

  /// What the file is: an output the user named, put in place when it is
  /// finished (OutputFile), or a work file (CreateWorkFile, work_space.h).
  enum class Creation { kNamedFile, kWorkFile };

  /// Creates `name` in the run of `space`, which must outlive it, and writes
  /// its header for `guess` points. A file that cannot be created ends the
  /// run (FailOpen).
  CountedOutput(WorkSpace& space, const std::string& name, Creation creation, long long guess,
                HeaderWriter header);
  CountedOutput(const CountedOutput&) = delete;
  CountedOutput& operator=(const CountedOutput&) = delete;

  /// The writer for the points, positioned behind the header.
  ByteWriter& points() { return output_ ? output_->out() : work_; }

  /// OutputFile::RequireRoom for a named output; nothing for a work file.
  void RequireRoom(std::uint64_t bytes) {
    if (output_) output_->RequireRoom(bytes);
  }

  /// Closes the points' writer, then: nothing more when `count` is the
  /// guess; the header for `count` written again in place when it has as
  /// many characters as the guess; else `write_again`, which is the caller's
  /// way of writing the whole file anew (CopyPointsTo gives it the points).
  /// A named output is put in place unless `write_again` was called. A file
  /// that cannot be opened again ends the run (FailOpen).
  void Finish(long long count, const std::function<void()>& write_again);

  /// Appends the bytes written behind the header to `to`. REQUIRES: Finish
  /// has closed the file (it is called from `write_again`).
  void CopyPointsTo(ByteWriter& to) const;

  /// Gives up a named output that is written again (from `write_again`,
  /// after CopyPointsTo if at all): its temporary file goes at once.
  void Discard();

 private:
  WorkSpace& space_;
  std::string name_;
  const long long guess_;
  const HeaderWriter header_;
  std::optional<OutputFile> output_;  // a named file
  ByteWriter work_;                   // a work file
  std::uint64_t points_at_ = 0;  // where the points start: the header's length
};

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_COUNTED_OUTPUT_H_
