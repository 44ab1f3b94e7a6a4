// The convert command (-c[o][a|b][s][z] source destination): rewrites a raw
// file in binary or ASCII form, optionally with the x offset folded into the
// x values (z) and as one file per sweep (s).
#include "cli/option_block.h"
#include "cli/output_check.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "commands/convert_raw_file.h"
#include "core/console.h"
#include "core/raw_input.h"

namespace tracemill {

void RunConvert(RunState& run, int argc, char** argv) {
  // 1. Argument count and command.
  if (argc != 4 || !IsCommand(argv[1], 'c')) FailUsage();
  // 2. Option letters at positions 2 to 5.
  const std::string block = OptionBlock(argv[1], 5);
  // 3. Header scan and clean-up pass of the source.
  TakeRawInput(argv[2], kWorkFile1, kWorkFile0, run.info1, "", run.nameChars, run.sweeps1);
  // 4. The output keeps the source's description but for its data form.
  run.info2 = run.info1;
  // 5. Data form of the output.
  if (HasOption(block, 'a', 2, 5)) {
    Print("\n Convert to ASCII format\n");
    run.info2.binary = 0;
  } else {
    Print("\n Convert to Binary format\n");
    run.info2.binary = 1;
  }
  // 6. Offset and sweep letters.
  const int zeroOffset = HasOption(block, 'z', 2, 5) ? 1 : 0;
  int sweepMode = 0;
  if (HasOption(block, 's', 2, 5)) {
    sweepMode = 1;
    run.info2.noSweeps = 1;
  }
  // 7. Refuse to overwrite unless o is given.
  CheckOutput('c', OutputFilesExist(argv[3], run.info1.noSweeps, sweepMode),
              HasOption(block, 'o', 2, 5));
  // 8. The conversion.
  ConvertRawFile(kWorkFile1, argv[3], kWorkFile0, run.info1, run.info2, run.sweeps1, zeroOffset,
                 sweepMode);
  // 9. Statistics.
  PrintF("\n  X-axis  sweeps: %ld\n", run.info1.noSweeps);
  PrintF("\n  %ld variables and %ld simulation steps converted.\n", run.info1.noVariables,
         run.info1.noPoints);
  Print("\n OK\n");
  EndRun(kExitOk);
}

}  // namespace tracemill
