// Fuzz target: the library's reader on a raw file made of the fuzzed bytes,
// held to the commands' reading of the same file. Either both refuse it with
// exit code 1, or the library's first plot holds the points the header scan
// measured and the clean-up pass kept, with the same sweeps; the stored and
// cleaned views read their counts; every further plot reads as well.
#include <tracemill/raw_file.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "intake/raw_input.h"
#include "io/run_error.h"

using namespace tracemill;

namespace {

// Reads every point of `plot` in `view` in blocks of 3, then the middle
// point again after a move back there, which must give the same values;
// returns the count.
std::int64_t ReadAll(const Plot& plot, View view) {
  std::vector<std::size_t> columns(plot.variables().size());
  for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = k;
  PointReader reader(plot, columns, view);
  const std::size_t stride = reader.stride();
  std::vector<double> block(3 * stride), middle;
  std::int64_t count = 0;
  const std::int64_t half = plot.points(view) / 2;
  for (std::size_t n; (n = reader.read(block.data(), 3)) > 0;) {
    if (half >= count && half < count + static_cast<std::int64_t>(n)) {
      const auto at = block.begin() + static_cast<std::ptrdiff_t>((half - count) * stride);
      middle.assign(at, at + static_cast<std::ptrdiff_t>(stride));
    }
    count += static_cast<std::int64_t>(n);
  }
  if (count > 0) {
    reader.seek(half);
    std::vector<double> again(stride);
    if (reader.read(again.data(), 1) != 1) fuzz::Fail("no point after a move back");
    // Compared as bytes: a value that is not a number is one too.
    if (std::memcmp(again.data(), middle.data(), stride * sizeof(double)) != 0) {
      fuzz::Fail("a move back reads other values");
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RawInput input;
  const int code = fuzz::TakeFuzzedInput(data, size, "", &input);
  int library_code = kExitOk;
  try {
    const RawFile file("source.raw");
    const Plot first = file.plot(0);
    const std::int64_t cleaned = ReadAll(first, View::kCleaned);
    if (code == kExitOk) {
      if (first.present_points() != input.variants.dataPoints) fuzz::Fail("present points differ");
      if (cleaned != input.info.noPoints) fuzz::Fail("cleaned points differ");
      const std::vector<Sweep> sweeps = first.sweeps();
      if (sweeps.size() + 1 != input.sweeps.size()) fuzz::Fail("sweep counts differ");
      for (std::size_t k = 0; k < sweeps.size(); ++k) {
        if (sweeps[k].start != input.sweeps[k] || sweeps[k].stop != input.sweeps[k + 1]) {
          fuzz::Fail("sweeps differ");
        }
      }
    }
    if (ReadAll(first, View::kStored) != first.present_points()) fuzz::Fail("stored count");
    for (std::size_t k = 1; k < file.plot_count(); ++k) {
      const Plot plot = file.plot(k);
      if (ReadAll(plot, View::kStored) != plot.present_points()) fuzz::Fail("a later plot's count");
    }
  } catch (const Error& error) {
    library_code = error.exit_code();
  }
  if (library_code != kExitOk && library_code != kExitInputError) {
    fuzz::Fail("the library refused with a code other than 1");
  }
  if ((code == kExitOk) != (library_code == kExitOk) && code != kExitOk) {
    fuzz::Fail("the library read a file the commands refuse");
  }
  return 0;
}
