// Clean-up on Windows: a console control handler (Ctrl-C, Ctrl-Break, a
// closed console, a log-off or shut-down), which Windows runs on a thread of
// its own while the main thread goes on. It removes the registered files,
// erases the registered line and ends the process with the code of a run
// Ctrl-C ended (STATUS_CONTROL_C_EXIT), by TerminateProcess, so that nothing
// of the main thread runs on after it. TerminateProcess from another
// program (a kill) cannot be caught and leaves the files as they are.
//
// The program opens its files sharing deletion (win32_file.cc), so a file is
// removed even while the main thread writes it: its name goes when the
// process ends. A temporary output that the main thread renames at the same
// moment is either gone under its temporary name (placed, complete) or
// refused by the rename (removed): never a cut file under the destination's
// name. Each slot carries a sequence number, odd while the main thread
// changes it, so that the handler never removes a path read half-written.
#include "platform/signal_cleanup.h"

#include <atomic>
#include <cstring>

#include "platform/win32_system.h"

namespace tracemill {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kPathRoom = 4096;
constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

struct Slot {
  std::atomic<unsigned> sequence{0};  // odd while written
  std::atomic<bool> used{false};
  wchar_t path[kPathRoom];
};
Slot slots[kSlots];

constexpr std::size_t kEraseRoom = 255;
char erase_text[kEraseRoom + 2];
std::atomic<std::size_t> erase_width{0};

// The path of `slot` when it is in use and was read whole.
bool ReadSlot(Slot& slot, wchar_t* path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned before = slot.sequence.load(std::memory_order_acquire);
    if ((before & 1) != 0) continue;
    if (!slot.used.load(std::memory_order_acquire)) return false;
    std::memcpy(path, slot.path, sizeof slot.path);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.sequence.load(std::memory_order_relaxed) == before) return true;
  }
  return false;
}

BOOL WINAPI RemoveAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  static wchar_t path[kPathRoom];
  for (Slot& slot : slots) {
    if (ReadSlot(slot, path)) DeleteFileW(path);
  }
  const std::size_t width = erase_width.load(std::memory_order_acquire);
  if (width > 0) {
    erase_text[width + 1] = '\r';
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), erase_text, static_cast<DWORD>(width + 2), &written,
              nullptr);
  }
  TerminateProcess(GetCurrentProcess(), kControlCExit);
  return TRUE;
}

}  // namespace

void InstallSignalCleanup() { SetConsoleCtrlHandler(RemoveAndEnd, TRUE); }

int RemoveOnSignal(const std::string& path) {
  const std::wstring wide = WideOf(path);
  if (wide.size() >= kPathRoom) return -1;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    if (slot.used.load(std::memory_order_relaxed)) continue;
    slot.sequence.fetch_add(1, std::memory_order_acq_rel);
    std::memcpy(slot.path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    slot.used.store(true, std::memory_order_release);
    slot.sequence.fetch_add(1, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetOnSignal(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].sequence.fetch_add(1, std::memory_order_acq_rel);
  slots[slot].used.store(false, std::memory_order_release);
  slots[slot].sequence.fetch_add(1, std::memory_order_release);
}

void EraseOnSignal(std::size_t width) {
  erase_width.store(0, std::memory_order_release);
  if (width == 0) return;
  erase_text[0] = '\r';
  std::memset(erase_text + 1, ' ', kEraseRoom + 1);
  erase_width.store(width < kEraseRoom ? width : kEraseRoom, std::memory_order_release);
}

}  // namespace tracemill
