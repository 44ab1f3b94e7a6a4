#include "io/console.h"

#include "io/byte_io.h"
#include "platform/file.h"

namespace tracemill {

namespace {

// The one writer of standard output; it lives for the whole process, so
// that text printed while the run unwinds still reaches FlushConsole.
ByteWriter& Console() {
  static ByteWriter* out = [] {
    auto* w = new ByteWriter();
    w->Attach(StandardOutput());
    return w;
  }();
  return *out;
}

}  // namespace

void Print(std::string_view text) { Console().Write(text); }

void FlushConsole() {
  Console().Flush();
}

void PrintNote(std::string_view text) {
  ByteWriter note;
  note.Attach(StandardError());
  note.Write(text);
  note.Close();
}

}  // namespace tracemill
