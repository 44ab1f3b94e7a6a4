/*
 * Sends text to standard output through one shared writer, and ends a run by flushing before the
 * exit code goes to a handler or to std::exit.
 */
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

EndRunHandler end_run_handler = nullptr;
}  // namespace

void Print(std::string_view text) { StandardOutput().Write(text); }

void EndRun(int exit_code) {
  ByteWriter::FlushAll();
  std::fflush(stdout);
  // A handler that throws leaves here with the output already flushed. One that returns falls
  // through to the exit.
  if (end_run_handler != nullptr) end_run_handler(exit_code);
  std::exit(exit_code);
}

void SetEndRunHandler(EndRunHandler handler) { end_run_handler = handler; }

void FailOpen(const std::string& name) {
  PrintF("\nERROR: Couldn't open file:>>>%s<<<\n", name);
  EndRun(kExitInputError);
}

void FailWrite(const std::string& name) {
  PrintF("\nERROR: Couldn't write file:>>>%s<<<\n", name);
  EndRun(kExitInputError);
}

}  // namespace tracemill
