/*
 * Throws the run's errors: the helpers for file failures put the name into a fixed message and go
 * through Fail with kExitInputError, so none returns to its caller.
 */
#include "core/run_error.h"

#include <utility>

#include "core/format.h"

namespace tracemill {

void Fail(int exitCode, std::string message) { throw RunError{exitCode, std::move(message)}; }

void FailOpen(const std::string& name) {
  Fail(kExitInputError, Format("\nERROR: Couldn't open file:>>>%s<<<\n", name));
}

void FailWrite(const std::string& name) {
  Fail(kExitInputError, Format("\nERROR: Couldn't write file:>>>%s<<<\n", name));
}

void FailDirectoryAt(const std::string& name) {
  Fail(kExitInputError,
       Format("\nERROR: A directory has the name of a work file:>>>%s<<<\n", name));
}

}  // namespace tracemill
