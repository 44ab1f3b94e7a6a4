#include "io/console.h"

#include "io/byte_io.h"
#include "platform/file.h"

namespace tracemill {

namespace {

// The one writer of the console, on standard output unless the run sent it
// to standard error; it lives for the whole process, so that text printed
// while the run unwinds still reaches FlushConsole.
struct ConsoleWriter {
  ByteWriter out;
  bool onStandardError = false;
};

ConsoleWriter& Console() {
  static ConsoleWriter* console = [] {
    auto* c = new ConsoleWriter();
    c->out.Attach(StandardOutput());
    return c;
  }();
  return *console;
}

}  // namespace

void Print(std::string_view text) { Console().out.Write(text); }

void FlushConsole() {
  Console().out.Flush();
}

void SendConsoleToStandardError() {
  ConsoleWriter& console = Console();
  if (console.onStandardError) return;
  console.out.Attach(StandardError());  // hands what was printed before to standard output
  console.onStandardError = true;
}

void PrintNote(std::string_view text) {
  if (Console().onStandardError) Console().out.Flush();
  ByteWriter note;
  note.Attach(StandardError());
  note.Write(text);
  note.Close();
}

}  // namespace tracemill
