#include "cli/progress_line.h"

#include <chrono>
#include <string>
#include <utility>

#include "numbers/format.h"
#include "platform/environment.h"
#include "platform/signal_cleanup.h"
#include "platform/terminal.h"

namespace tracemill {

namespace {

// "m:ss", or "h:mm:ss" from an hour on.
std::string Duration(std::uint64_t seconds) {
  // 3725 seconds gives "1:02:05", 65 seconds "1:05".
  if (seconds >= 3600) {
    return Format("%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return Format("%llu:%02llu", seconds / 60, seconds % 60);
}

}  // namespace

bool ProgressWanted() {
  std::string setting;
  if (EnvironmentValue(kProgressVariable, &setting) && setting == "0") return false;
  return IsTerminal(StandardStream::kError);
}

std::uint64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string ProgressText(std::string_view command, std::uint64_t read, std::uint64_t expected,
                         std::uint64_t ms) {
  // Zero elapsed time counts as one millisecond, which keeps the division below defined.
  const double seconds = static_cast<double>(ms > 0 ? ms : 1) / 1000.0;
  const double rate = static_cast<double>(read) / seconds;  // bytes per second
  const std::string speed = Format("%.1f MB/s", rate / 1e6);
  if (expected == 0) {
    return Format("tracemill %s: %llu MB read, %s", command, read / 1000000, speed);
  }
  // Returning here also keeps the unsigned expected - read below from wrapping.
  if (read >= expected) return Format("tracemill %s: 99%% read, %s", command, speed);
  // Adding 0.5 rounds to the nearest second: 150 MB left at 40 MB/s is 3.75, shown as 0:04.
  const std::uint64_t left = static_cast<std::uint64_t>(
      static_cast<double>(expected - read) / (rate > 0 ? rate : 1) + 0.5);
  return Format("tracemill %s: %llu%% read, %s, %s left", command, read * 100 / expected, speed,
                Duration(left));
}

ProgressLine::ProgressLine(std::string command, std::uint64_t expected, ByteWriter& terminal,
                           bool on_standard_error, Clock clock)
    : command_(std::move(command)),
      expected_(expected),
      terminal_(terminal),
      on_standard_error_(on_standard_error),
      clock_(clock),
      start_ms_(clock()) {}

ProgressLine::~ProgressLine() { Erase(); }

void ProgressLine::Check() {
  next_check_ = read_ + kProgressCheckBytes;
  if (read_ <= kProgressThreshold) return;
  const std::uint64_t now = clock_();
  // The first draw skips the time test, as last_draw_ms_ holds no real time yet.
  if (draws_ > 0 && now - last_draw_ms_ < kProgressRedrawMs) return;
  last_draw_ms_ = now;
  Draw(ProgressText(command_, read_, expected_, now - start_ms_));
}

void ProgressLine::Draw(const std::string& text) {
  // The new text over the old one, blanks over what it leaves of the old.
  std::string line = "\r" + text;
  if (text.size() < shown_) line.append(shown_ - text.size(), ' ');
  // Registered before the line is written: a signal that comes as soon as
  // the text is on the terminal finds the width to cover.
  if (on_standard_error_) EraseOnSignal(line.size() - 1);
  shown_ = text.size();
  ++draws_;
  terminal_.Write(line);
  terminal_.Flush();
}

void ProgressLine::Erase() {
  if (shown_ == 0) return;
  if (on_standard_error_) EraseOnSignal(0);
  std::string blank = "\r";
  blank.append(shown_, ' ');
  blank += '\r';
  shown_ = 0;
  try {
    terminal_.Write(blank);
    terminal_.Flush();
  } catch (...) {
    // A terminal that takes nothing more: there is nothing left to erase.
  }
}

}  // namespace tracemill
