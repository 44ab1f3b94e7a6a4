// A run's progress on the terminal: one line on standard error, redrawn in
// place while a long run reads its files, and erased when the run ends.
//
//   "tracemill -ca: 63% read, 140.2 MB/s, 0:04 left"
//
// The line follows the bytes every reader takes from its files
// (ReadObserver, io/byte_io.h): the percent is of the bytes the run is
// expected to read, its sources' size times the number of times the command
// reads that much; the rate is of the bytes read since the start (MB: 10^6
// bytes); the time left is what is left to read at that rate. A run that
// reads more than expected stays at 99% with no time left; one whose
// sources' size is not known (a pipe) shows the megabytes read and the rate.
//
// Nothing is drawn before the run has read more than 64 MiB, and the line is
// redrawn at most ten times a second. The clock is read only after every
// 4 MiB read, so a run pays nothing per byte; no thread, timer or signal is
// involved. A run that a signal ends (Ctrl-C) has its line erased by the
// handler that removes its temporary files. Standard output is never
// touched.
#ifndef TRACEMILL_CLI_PROGRESS_LINE_H_
#define TRACEMILL_CLI_PROGRESS_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "workspace/work_space.h"

namespace tracemill {

inline constexpr const char* kProgressVariable = "TRACEMILL_PROGRESS";
inline constexpr std::uint64_t kProgressThreshold = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kProgressCheckBytes = std::uint64_t{4} << 20;
inline constexpr std::uint64_t kProgressRedrawMs = 100;

/// True when a run should show its progress: standard error is a terminal
/// and TRACEMILL_PROGRESS is not "0".
bool ProgressWanted();

/// Milliseconds of a steady clock, from an arbitrary start.
std::uint64_t SteadyMilliseconds();

/// The text of the line for `command` ("-ca") after `read` of `expected`
/// bytes (0: not known) in `ms` milliseconds; no line end.
std::string ProgressText(std::string_view command, std::uint64_t read, std::uint64_t expected,
                         std::uint64_t ms);

class ProgressLine final : public ReadObserver {
 public:
  using Clock = std::uint64_t (*)();

  /// A line for `command` of a run expected to read `expected` bytes (0: not
  /// known), drawn on `terminal`, timed by `clock`. With `on_standard_error`
  /// (`terminal` writes to standard error) a signal that ends the run erases
  /// the line as well (platform/signal_cleanup.h). REQUIRES: `terminal`
  /// outlives the line.
  ProgressLine(std::string command, std::uint64_t expected, ByteWriter& terminal,
               bool on_standard_error = false, Clock clock = SteadyMilliseconds);
  /// Erase().
  ~ProgressLine() override;
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void BytesRead(std::size_t bytes) override {
    read_ += bytes;
    if (read_ >= next_check_) Check();
  }

  /// Removes the line from the terminal, if one is drawn; never throws.
  void Erase();

  /// How many times the line has been drawn.
  int draws() const { return draws_; }

 private:
  // Reads the clock and draws the line when it is due.
  void Check();
  void Draw(const std::string& text);

  const std::string command_;
  const std::uint64_t expected_;
  ByteWriter& terminal_;
  const bool on_standard_error_;
  const Clock clock_;
  const std::uint64_t start_ms_;
  std::uint64_t read_ = 0;
  std::uint64_t next_check_ = kProgressCheckBytes;
  std::uint64_t last_draw_ms_ = 0;
  std::size_t shown_ = 0;  // characters of the line on the terminal
  int draws_ = 0;
};

/// Makes `line` the observer of the readers of `space` while it lives.
class ObservedReads {
 public:
  ObservedReads(WorkSpace& space, ReadObserver* line) : space_(space) { space_.set_observer(line); }
  ~ObservedReads() { space_.set_observer(nullptr); }
  ObservedReads(const ObservedReads&) = delete;
  ObservedReads& operator=(const ObservedReads&) = delete;

 private:
  WorkSpace& space_;
};

}  // namespace tracemill

#endif  // TRACEMILL_CLI_PROGRESS_LINE_H_
