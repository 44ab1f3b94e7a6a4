// Tracemill: a command-line utility for SPICE raw files.
#include <new>

#include "cli/dispatcher.h"
#include "core/console.h"

int main(int argc, char** argv) {
  try {
    tracemill::Dispatch(argc, argv);
  } catch (const std::bad_alloc&) {
    tracemill::Print("\nERROR: Not enough memory for this file.\n");
    tracemill::EndRun(tracemill::kExitInputError);
  }
}
