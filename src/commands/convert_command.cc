// The convert command (-c[o][a|b][s][z] source destination): rewrites a raw
// file in binary or ASCII form, optionally with the x offset folded into the
// x values (z) and as one file per sweep (s).
#include <memory>

#include "cli/option_block.h"
#include "cli/output_check.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "commands/convert_raw_file.h"
#include "core/byte_io.h"
#include "core/console.h"
#include "core/raw_input.h"

namespace tracemill {

void RunConvert(RunState& run, int argc, char** argv) {
  // 1. Argument count and command.
  if (argc != 4 || !IsCommand(argv[1], 'c')) FailUsage();
  // 2. Option letters at positions 2 to 5.
  const std::string block = OptionBlock(argv[1], 5);
  const bool toAscii = HasOption(block, 'a', 2, 5);
  const int zeroOffset = HasOption(block, 'z', 2, 5) ? 1 : 0;
  const int sweepMode = HasOption(block, 's', 2, 5) ? 1 : 0;
  // 3. Header scan and clean-up pass of the source. A binary source
  // written as one new binary file without z gets its output in the same
  // pass: the output's points are the kept points as they are.
  std::unique_ptr<CountedOutput> direct;  // the output made in the same pass
  TakeRawInput(argv[2], kWorkFile1, kWorkFile0, run.info1, "", run.nameChars, run.sweeps1,
               nullptr, [&](const RawFileInfo& info) -> ByteWriter* {
                 RawFileInfo outInfo = info;
                 outInfo.binary = toAscii ? 0 : 1;
                 if (!CanConvertDirectly(info, outInfo, zeroOffset, sweepMode) ||
                     FileExists(argv[3]) != 0 || IsWorkFile(argv[3])) {
                   return nullptr;
                 }
                 direct = StartDirectOutput(argv[3], kWorkFile1, info, outInfo);
                 return &direct->points();
               });
  // 4. The output keeps the source's description but for its data form.
  run.info2 = run.info1;
  // 5. Data form of the output.
  if (toAscii) {
    Print("\n Convert to ASCII format\n");
    run.info2.binary = 0;
  } else {
    Print("\n Convert to Binary format\n");
    run.info2.binary = 1;
  }
  // 6. Offset and sweep letters.
  if (sweepMode == 1) run.info2.noSweeps = 1;
  // 7-8. The conversion; unless it was made in step 3, the output is first
  // refused if it exists and o is not given.
  if (direct != nullptr) {
    FinishDirectOutput(*direct, kWorkFile1, argv[3], kWorkFile0, run.info1, run.info2,
                       run.sweeps1);
  } else {
    CheckOutput('c', OutputFilesExist(argv[3], run.info1.noSweeps, sweepMode),
                HasOption(block, 'o', 2, 5));
    ConvertRawFile(kWorkFile1, argv[3], kWorkFile0, run.info1, run.info2, run.sweeps1, zeroOffset,
                   sweepMode);
  }
  // 9. Statistics.
  PrintF("\n  X-axis  sweeps: %ld\n", run.info1.noSweeps);
  PrintF("\n  %ld variables and %ld simulation steps converted.\n", run.info1.noVariables,
         run.info1.noPoints);
  Print("\n OK\n");
  EndRun(kExitOk);
}

}  // namespace tracemill
