#include "core/counted_output.h"

#include <utility>

#include "core/format.h"
#include "core/run_error.h"

namespace tracemill {

bool SameCountLength(long long a, long long b) {
  return Format("%ld", a).size() == Format("%ld", b).size();
}

CountedOutput::CountedOutput(const std::string& name, Creation creation, long long guess,
                             HeaderWriter header)
    : guess_(guess), header_(std::move(header)) {
  const bool opened =
      creation == Creation::kWorkFile ? out_.OpenAnew(name, "wb") : out_.Open(name, "wb");
  if (!opened) FailOpen(name);
  // Kept only now: a small block taken before the writer's buffer stays
  // between the large buffers of the run and keeps them from being reused,
  // a megabyte more of resident memory.
  name_ = name;
  header_(out_, guess_);
  points_at_ = out_.Written();
}

void CountedOutput::Finish(long long count, const std::function<void()>& write_again) {
  out_.Close();
  if (count == guess_) return;
  if (SameCountLength(count, guess_)) {
    ByteWriter again;
    if (!again.Open(name_, "r+b")) FailOpen(name_);  // the same number of bytes over the header
    header_(again, count);
    again.Close();
    return;
  }
  write_again();
}

void CountedOutput::CopyPointsTo(ByteWriter& to) const {
  ByteReader in;
  if (!in.Open(name_, "rb") || !in.Seek(points_at_)) FailOpen(name_);
  CopyRest(in, to);
}

}  // namespace tracemill
