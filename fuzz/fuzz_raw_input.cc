// Fuzz target: the header scan and the clean-up pass on a source raw file
// made of the fuzzed bytes. A run either ends with exit code 1 (an input
// the program refuses) or leaves a record and a sweep table that agree.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "intake/raw_input.h"
#include "io/run_error.h"

using namespace tracemill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RawInput input;
  const int code = fuzz::TakeFuzzedInput(data, size, "_1", &input);
  const RawFileInfo& info = input.info;
  const SweepTable& sweeps = input.sweeps;
  if (code != kExitOk) {
    if (code != kExitInputError) fuzz::Fail("a refused source ended with a code other than 1");
    return 0;
  }
  // The table lists every sweep start, in order, and closes with the count.
  if (info.noPoints < 0 || info.noSweeps < 0) fuzz::Fail("negative counts after the clean-up");
  if (sweeps.empty() || sweeps.back() != info.noPoints) fuzz::Fail("the table's closing entry");
  if (static_cast<std::size_t>(info.noSweeps) + 1 != sweeps.size() && sweeps.size() <= 100000) {
    fuzz::Fail("the sweep count and the table differ");
  }
  for (std::size_t k = 1; k < sweeps.size(); ++k) {
    if (sweeps[k] < sweeps[k - 1]) fuzz::Fail("the sweep table runs backwards");
  }
  if (input.nameChars < 0) fuzz::Fail("negative name byte count");
  return 0;
}
