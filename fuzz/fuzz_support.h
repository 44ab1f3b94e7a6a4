// What the fuzz targets share.
//
// Every target runs in a private temporary directory of its own, made the
// current directory once per process: the program writes its work files
// there. An error in the program throws a RunError (io/run_error.h), which
// the target catches as main does: its message goes to standard output and
// its code is the run's exit code (all program state is held by RAII
// objects, so nothing leaks on the way). Standard output goes into a capture
// file beside the run directory, which the command target reads back to
// check what a run printed.
#ifndef TRACEMILL_FUZZ_FUZZ_SUPPORT_H_
#define TRACEMILL_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "intake/raw_input.h"
#include "io/console.h"
#include "io/run_error.h"

namespace tracemill::fuzz {

// Once per process: the private directory and the capture of standard
// output. Safe to call every time.
void Init();

// Writes `size` bytes to `name` in the current directory.
void WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// Removes every file of the run directory (the current directory).
void ClearRunDirectory();

// Empties the standard output capture.
void ResetOutput();

// What standard output received since ResetOutput (the console that
// printed it flushed).
std::string CapturedOutput();

// Runs `body`, which returns the exit code of a run that succeeds; returns
// that code, or the code of the RunError it throws, whose message is printed
// on `console` as main prints it; the console is flushed on either path.
template <typename Body>
int RunCaught(Console& console, Body body) {
  int code = kExitOk;
  try {
    code = body();
  } catch (const RunError& error) {
    console.Print(error.message);
    code = error.exitCode;
  }
  console.Flush();
  return code;
}

// Writes the fuzzed bytes as "source.raw" in a cleared run directory and
// takes them in as a command does (work files _1 and _0, the name extension
// `extension`) into `input`; returns the run's exit code (kExitOk when the
// source was taken in), the refusal's message printed.
int TakeFuzzedInput(const std::uint8_t* data, std::size_t size, const char* extension,
                    RawInput* input);

// Reports a broken promise of the program as a finding (aborts).
[[noreturn]] void Fail(const char* what);

}  // namespace tracemill::fuzz

#endif  // TRACEMILL_FUZZ_FUZZ_SUPPORT_H_
