// The library's one error at its surface: every RunError a reader of the
// program throws leaves the library as a tracemill::Error with the same
// message, exit code and note; a run its caller stopped (kExitCancelled) as
// the Cancelled of that message.
#ifndef TRACEMILL_LIBRARY_LIBRARY_ERROR_H_
#define TRACEMILL_LIBRARY_LIBRARY_ERROR_H_

#include <tracemill/raw_file.h>

#include <utility>

#include "io/run_error.h"

namespace tracemill {

/// Calls `f` and returns what it returns; a RunError it throws is thrown on
/// as the Error of the same content (Cancelled for kExitCancelled).
template <typename F>
decltype(auto) Guarded(F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const RunError& error) {
    if (error.exitCode == kExitCancelled) throw Cancelled();
    throw Error(error.exitCode, error.message, error.note);
  }
}

}  // namespace tracemill

#endif  // TRACEMILL_LIBRARY_LIBRARY_ERROR_H_
