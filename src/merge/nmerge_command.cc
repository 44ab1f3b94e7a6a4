#include "merge/nmerge_command.h"

#include <algorithm>

#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "io/run_error.h"
#include "merge/merge_sources.h"
#include "merge/merged_header.h"
#include "points/point_codec.h"
#include "raw/output_record.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/work_space.h"

namespace tracemill {

void NMergeRawFiles(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                    const MergeOutput& output, const RawFileInfo& merged) {
  const RawFileInfo& info1 = source1.info;
  const RawFileInfo& info2 = source2.info;
  const int binaryOut = BinaryField(output.form);
  // Both sources at their points; the output starts with the merged header
  // as it stands.
  SweepReader one(space, source1.workFile, info1, source1.sweeps);
  SweepReader two(space, source2.workFile, info2, source2.sweeps);
  OutputFile file(space, output.file);
  ByteWriter& out = file.out();
  const RawFileInfo out1 = OutputRecord(info1, output.form, output.wide);
  HeaderEdits edits;
  edits.doubleFlag = NeedsDoubleFlag(info1, out1);
  CopyMergedHeader(space, output.headerFile, out, edits);
  MergedPointWriter writer(out, one, two, output);
  const std::uint64_t points = static_cast<std::uint64_t>(std::max(merged.noPoints, 0));
  file.RequireRoom(points * (binaryOut != 0 ? writer.BinaryPointSize() : LeastPointSize(merged, 0)));
  if (binaryOut != 0) out.Expect(points * writer.BinaryPointSize());
  const bool reverse = IsReverse(merged);
  auto before = [reverse](double u, double p) { return reverse ? u > p : u < p; };

  // Every point of every sweep of source 1, with source 2 at its x.
  for (int s = 0; s < info1.noSweeps; ++s) {
    one.StartSweep(s);
    two.StartSweep(s);
    for (;;) {
      const double x1 = one.x();
      // Source 2 on to its first point at or beyond x1, or to its last.
      while (before(two.x(), x1)) {
        if (two.AtSweepEnd()) {
          two.KeepCurrent();
          break;
        }
        two.Advance();
      }
      writer.OneWithTwoAt();
      if (one.AtSweepEnd()) break;
      one.Advance();
    }
    // What is left of source 2's sweep is skipped by the next StartSweep.
  }
  file.Place();
}

void RunNMerge(RunContext& run, const MergeOptions& options) {
  RunMergeSteps(run, options,
                {"\n N-Merge RAW FILES, SINGLE INTREPOLATION\n", WriteNMergedHeader,
                 [](WorkSpace& space, const MergeInputs& inputs, const MergeOutput& output,
                    RawFileInfo& merged) {
                   NMergeRawFiles(space, inputs.one, inputs.two, output, merged);
                 }});
}

}  // namespace tracemill
