// The export command -x: chosen variables of a raw file as text columns.
//
//   tracemill -x[o][s|t][nn][list] source dest varfmt delimfmt infofmt sig1 [sig2] ...
// An empty varfmt means "%14.6e", an empty delimfmt a single blank.
#include "cli/option_block.h"
#include "cli/output_check.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "core/console.h"
#include "core/raw_input.h"
#include "export/export_formats.h"
#include "export/export_writer.h"
#include "export/variable_table.h"

namespace tracemill {

namespace {

// Sweeps side by side need one length: the first sweep's.
void CheckEqualSweeps(const RawFileInfo& info, const SweepTable& sweeps) {
  for (int i = 1; i < info.noSweeps; ++i) {
    if (SweepLength(sweeps, i) != SweepLength(sweeps, 0)) {
      Fail(kExitBadRange, "\nERROR: Different number of points per sweep.\n\n");
    }
  }
}

}  // namespace

int RunExport(RunState& run, int argc, char** argv) {
  // 1. Argument count and command.
  if (argc < 8 || !IsCommand(argv[1], 'x')) FailUsage();

  // 2. Title; the option block.
  Print("\n EXPORTING DATA FROM RAW FILE\n");
  const std::string block = OptionBlock(argv[1], 5);

  // 3. Header scan and clean-up pass.
  TakeRawInput(argv[2], kWorkFile1, kWorkFile0, run.info1, "", run.nameChars, run.sweeps1);

  // 4. Layout and header digit; the transposed layout needs equal sweeps.
  const ExportLetters letters = ParseExportLetters(block);
  if (letters.sweepMode == -1) CheckEqualSweeps(run.info1, run.sweeps1);

  // 5. Output check: the numbered names when one file per sweep is written.
  CheckOutput('x', OutputFilesExist(argv[3], run.info1.noSweeps, letters.sweepMode == 1 ? 1 : 0),
              HasOption(block, 'o', 2, 4));

  // 6. Variable names and the columns.
  const std::vector<std::string> varNames = ReadVariableNames(kWorkFile1, run.info1);
  const VariablesTable table = BuildVariablesTable(run.info1, argc, argv, varNames);

  // 7. The formats, checked before any output file is opened.
  const std::string varfmt = argv[4][0] != '\0' ? argv[4] : "%14.6e";
  const std::string delimfmt = argv[5][0] != '\0' ? argv[5] : " ";
  const ExportFormats formats = CompileExportFormats(varfmt, delimfmt, argv[6]);

  // 8. The columns.
  ExportRawData(kWorkFile1, argv[3], kWorkFile0, run.info1, run.sweeps1, table, varNames, formats,
                letters.sweepMode, letters.headerMode, argv[1]);

  // 9. Statistics.
  PrintF("\n   X-axis sweeps: %ld\n", run.info1.noSweeps);
  PrintF("\n   %ld variables with %ld simulation points exported.\n", table.noColumns,
         run.info1.noPoints);
  Print("\n OK\n");
  return kExitOk;
}

}  // namespace tracemill
