#include "platform/signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace tracemill {

namespace {

// A few files at once at most: a counted output and the one written again
// in its place, the lock, a source's copy.
constexpr int kSlots = 8;
constexpr std::size_t kPathRoom = 4096;

// Written only outside the handler; a slot's path is complete before the
// slot is marked used, and the handler reads only used slots.
char paths[kSlots][kPathRoom];
volatile std::sig_atomic_t used[kSlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The line to erase: "\r", erase_width blanks and "\r" from erase_text.
constexpr std::size_t kEraseRoom = 255;
char erase_text[kEraseRoom + 2];
volatile std::sig_atomic_t erase_width = 0;

extern "C" void RemoveAndRaise(int signal_number) {
  for (int i = 0; i < kSlots; ++i) {
    if (used[i] != 0) unlink(paths[i]);
  }
  if (erase_width > 0) {
    erase_text[erase_width + 1] = '\r';
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, erase_text, static_cast<std::size_t>(erase_width) + 2);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void InstallSignalCleanup() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal_number : kCleanedSignals) {
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveAndRaise;
    sigemptyset(&action.sa_mask);
    for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
}

int RemoveOnSignal(const std::string& path) {
  if (path.size() >= kPathRoom) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (used[i] != 0) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    used[i] = 1;
    return i;
  }
  return -1;
}

void ForgetOnSignal(int slot) {
  if (slot >= 0 && slot < kSlots) used[slot] = 0;
}

void EraseOnSignal(std::size_t width) {
  erase_width = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (width == 0) return;
  erase_text[0] = '\r';
  std::memset(erase_text + 1, ' ', kEraseRoom + 1);
  erase_width = static_cast<std::sig_atomic_t>(width < kEraseRoom ? width : kEraseRoom);
}

}  // namespace tracemill
