#include "interp/nmerge_command.h"

#include <algorithm>

#include "cli/output_check.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "core/byte_io.h"
#include "core/console.h"
#include "core/point_codec.h"
#include "interp/merge_sources.h"
#include "interp/merged_header.h"
#include "interp/sweep_reader.h"

namespace tracemill {

void NMergeRawFiles(const std::string& cleanedFile1, const std::string& cleanedFile2,
                    const std::string& outputFile, const std::string& mergedHeaderFile,
                    const std::string& /*scratchFile*/, const RawFileInfo& info1,
                    const SweepTable& sweeps1, const RawFileInfo& info2, const SweepTable& sweeps2,
                    const RawFileInfo& merged, int binaryOut, int interpMode) {
  // 1-3. Both sources at their points; the output starts with the merged
  // header as it stands.
  SweepReader one(cleanedFile1, info1, sweeps1);
  SweepReader two(cleanedFile2, info2, sweeps2);
  ByteWriter out;
  if (!out.Open(outputFile, "wb")) FailOpen(outputFile);
  CopyMergedHeader(mergedHeaderFile, out);
  MergedPointWriter writer(out, info1, info2, binaryOut != 0 ? 1 : 0);
  if (binaryOut != 0) {
    out.Expect(static_cast<std::uint64_t>(std::max(merged.noPoints, 0)) * writer.BinaryPointSize());
  }
  Point at2(info2.noVariables);  // source 2 interpolated
  PolarCache polar2;
  const bool reverse = IsReverse(merged);
  auto before = [reverse](double u, double p) { return reverse ? u > p : u < p; };

  // 4. Every point of every sweep of source 1, with source 2 at its x.
  for (int s = 0; s < info1.noSweeps; ++s) {
    one.StartSweep(s);
    two.StartSweep(s);
    for (;;) {
      const double x1 = one.current.re[0];
      // 4.3 Source 2 on to its first point at or beyond x1, or to its last.
      while (before(two.current.re[0], x1)) {
        if (two.AtSweepEnd()) {
          two.KeepCurrent();
          break;
        }
        two.Advance();
      }
      // 4.4
      writer.Write(one.current, ValuesAt(x1, two, at2, interpMode, polar2));
      if (one.AtSweepEnd()) break;
      one.ReadNext();
    }
    // 5. What is left of source 2's sweep is skipped by the next StartSweep.
  }
}

void RunNMerge(RunState& run, int argc, char** argv) {
  // 1-5. Command line, title, both sources.
  const MergeOptions options =
      TakeMergeSources(run, argc, argv, 'n', "\n N-Merge RAW FILES, SINGLE INTREPOLATION\n");
  // 6. The merged header and record, final.
  WriteNMergedHeader(kWorkFile1, kWorkFile2, kWorkFile12, run.info1, run.info2, run.info3,
                     options.binaryOut);
  // 7.
  CheckOutput('n', FileExists(argv[4]), options.overwrite);
  // 8. The n-merge, unless the letters ask to skip it.
  if (options.skipMerge != 1) {
    NMergeRawFiles(kWorkFile1, kWorkFile2, argv[4], kWorkFile12, kWorkFile0, run.info1,
                   run.sweeps1, run.info2, run.sweeps2, run.info3, options.binaryOut,
                   options.interpMode);
  }
  // 9.
  FinishMerge(run);
}

}  // namespace tracemill
