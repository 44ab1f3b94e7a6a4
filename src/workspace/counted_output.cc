#include "workspace/counted_output.h"

#include <utility>

#include "io/run_error.h"
#include "numbers/format.h"
#include "workspace/work_space.h"

namespace tracemill {

bool SameCountLength(long long a, long long b) {
  return Format("%ld", a).size() == Format("%ld", b).size();
}

CountedOutput::CountedOutput(WorkSpace& space, const std::string& name, Creation creation,
                             long long guess, HeaderWriter header)
    : space_(space), guess_(guess), header_(std::move(header)) {
  if (creation == Creation::kWorkFile) {
    CreateWorkFile(space_, work_, name);
  } else {
    output_.emplace(space_, name);
  }
  // Kept only now: a small block taken before the writer's buffer stays
  // between the large buffers of the run and keeps them from being reused,
  // a megabyte more of resident memory.
  name_ = name;
  header_(points(), guess_);
  points_at_ = points().Written();
}

void CountedOutput::Finish(long long count, const std::function<void()>& write_again) {
  points().Close();
  if (count != guess_ && !SameCountLength(count, guess_)) {
    write_again();
    return;
  }
  if (count != guess_) {
    // The same number of bytes over the header.
    ByteWriter again;
    if (output_) {
      output_->ReopenToOverwrite(again);
    } else {
      ReopenWorkFile(space_, again, name_, false);
    }
    header_(again, count);
    again.Close();
  }
  if (output_) output_->Place();
}

void CountedOutput::CopyPointsTo(ByteWriter& to) const {
  ByteReader in;
  if (output_) {
    output_->ReopenToRead(in);
  } else {
    OpenWorkFile(space_, in, name_);
  }
  if (!in.Seek(points_at_)) FailOpen(name_);
  CopyRest(in, to);
}

void CountedOutput::Discard() {
  if (output_) output_->Discard();
}

}  // namespace tracemill
