// Terminals on Win32: a standard handle is a console when GetConsoleMode
// takes it; its width is that of the console window.
#include "platform/terminal.h"

#include "platform/win32_system.h"

namespace tracemill {

namespace {

HANDLE Handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::kOutput: return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::kError: break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

}  // namespace

bool IsTerminal(StandardStream stream) {
  DWORD mode;
  const HANDLE h = Handle(stream);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

std::size_t TerminalWidth(StandardStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!IsTerminal(stream) || !GetConsoleScreenBufferInfo(Handle(stream), &info)) return 0;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? static_cast<std::size_t>(width) : 0;
}

}  // namespace tracemill
