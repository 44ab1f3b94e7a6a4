#include "io/console.h"

#include <cstdio>

#include "io/byte_io.h"

namespace tracemill {

namespace {

// The one writer of standard output; it lives for the whole process, so
// that text printed while the run unwinds still reaches FlushConsole.
ByteWriter& Console() {
  static ByteWriter* out = [] {
    auto* w = new ByteWriter();
    w->Attach(stdout);
    return w;
  }();
  return *out;
}

}  // namespace

void Print(std::string_view text) { Console().Write(text); }

void FlushConsole() {
  Console().Flush();
  std::fflush(stdout);
}

void PrintNote(std::string_view text) {
  ByteWriter note;
  note.Attach(stderr);
  note.Write(text);
  note.Close();
}

}  // namespace tracemill
