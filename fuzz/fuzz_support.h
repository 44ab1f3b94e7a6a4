// What the fuzz targets share.
//
// Every target runs in a private temporary directory of its own, made the
// current directory once per process: the program writes its work files
// there. Errors in the program end the run with EndRun, which would end the
// fuzzer's process; the targets install an EndRun handler that throws
// RunEnded instead, so a route unwinds back into the target with its exit
// code (all program state is held by RAII objects, so nothing leaks on the
// way). Standard output goes into a capture file beside the run directory,
// which the command target reads back to check what a run printed.
#ifndef TRACEMILL_FUZZ_FUZZ_SUPPORT_H_
#define TRACEMILL_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace tracemill::fuzz {

// Thrown by the EndRun handler.
struct RunEnded {
  int code;
};

// Once per process: the private directory, the capture of standard output
// and the EndRun handler. Safe to call every time.
void Init();

// Writes `size` bytes to `name` in the current directory.
void WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// Removes every file of the run directory (the current directory).
void ClearRunDirectory();

// Empties the standard output capture.
void ResetOutput();

// What standard output received since ResetOutput.
std::string CapturedOutput();

// Runs `body`; returns the exit code it ended the run with, or -1 when it
// returned without ending the run.
template <typename Body>
int RunCaught(Body body) {
  try {
    body();
  } catch (const RunEnded& ended) {
    return ended.code;
  }
  return -1;
}

// Reports a broken promise of the program as a finding (aborts).
[[noreturn]] void Fail(const char* what);

}  // namespace tracemill::fuzz

#endif  // TRACEMILL_FUZZ_FUZZ_SUPPORT_H_
