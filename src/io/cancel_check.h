// A host's way to stop a long run: a read observer (byte_io.h) that asks
// the host's question, "stop now?", once per kCancelCheckBytes read, and on
// yes fails the run with FailCancelled (run_error.h), exit code 130. The
// failure leaves as every failure does: outputs not yet in place are given
// up, an existing destination stays as it was.
//
// Reading a megabyte takes about a millisecond from the cache, so the
// question comes often enough for a prompt stop and seldom enough to cost
// nothing beside the reading; a host that asks something dear (a lock of
// its own) measures time itself. The program asks nothing: Ctrl-C ends it
// by its signal.
#ifndef TRACEMILL_IO_CANCEL_CHECK_H_
#define TRACEMILL_IO_CANCEL_CHECK_H_

#include <cstddef>
#include <functional>
#include <utility>

#include "io/byte_io.h"
#include "io/run_error.h"

namespace tracemill {

/// Bytes read between two questions.
inline constexpr std::size_t kCancelCheckBytes = std::size_t{1} << 20;

class CancelCheck : public ReadObserver {
 public:
  /// Asks `stop` (none: nothing is asked).
  explicit CancelCheck(std::function<bool()> stop = {}) : stop_(std::move(stop)) {}

  /// Asks `stop` from now on, the count of bytes started anew.
  void set(std::function<bool()> stop) {
    stop_ = std::move(stop);
    unasked_ = 0;
  }

  /// Counts the bytes; once kCancelCheckBytes have come since the last
  /// question, asks it, and throws FailCancelled on yes.
  void BytesRead(std::size_t bytes) override {
    unasked_ += bytes;
    if (unasked_ < kCancelCheckBytes) return;
    Ask();
  }

  /// Asks now, for a run that waits rather than reads; throws FailCancelled
  /// on yes.
  void Ask() {
    unasked_ = 0;
    if (stop_ && stop_()) FailCancelled();
  }

 private:
  std::function<bool()> stop_;
  std::size_t unasked_ = 0;  // bytes read since the last question
};

}  // namespace tracemill

#endif  // TRACEMILL_IO_CANCEL_CHECK_H_
