#include "core/console.h"

#include <cstdio>
#include <cstdlib>

#include "core/byte_io.h"

namespace tracemill {

namespace {
ByteWriter& StandardOutput() {
  static ByteWriter* out = [] {
    auto* w = new ByteWriter();  // lives for the whole process
    w->Attach(stdout);
    return w;
  }();
  return *out;
}
}  // namespace

void Print(std::string_view text) { StandardOutput().Write(text); }

void EndRun(int exit_code) {
  ByteWriter::FlushAll();
  std::fflush(stdout);
  std::exit(exit_code);
}

void FailOpen(const std::string& name) {
  PrintF("\nERROR: Couldn't open file:>>>%s<<<\n", name);
  EndRun(kExitInputError);
}

}  // namespace tracemill
