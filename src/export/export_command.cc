#include "export/export_command.h"

#include "export/export_formats.h"
#include "export/export_writer.h"
#include "export/variable_table.h"
#include "intake/raw_input.h"
#include "io/run_error.h"
#include "workspace/output_check.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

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

void RunExport(RunContext& run, const ExportOptions& options) {
  WorkSpace& space = run.space;
  run.console.Print("\n EXPORTING DATA FROM RAW FILE\n");
  const RawInput input = TakeRawInput(space, ReadableSource(space, options.source, kWorkFile5),
                                      {kWorkFile1, kWorkFile0}, "");
  NotePlots(run.console, input);
  if (options.layout == SweepLayout::kTransposed) CheckEqualSweeps(input.info, input.sweeps);
  // The numbered names are checked when one file per sweep is written;
  // none may be the source.
  if (options.layout == SweepLayout::kPerSweep) {
    RefuseNumberedSource(options.destination, input.info.noSweeps, input.source.path);
  }
  CheckOutput(OutputFilesExist(space, options.destination, input.info.noSweeps,
                               options.layout == SweepLayout::kPerSweep),
              options.overwrite);

  // The columns, then the formats, all checked before any output file is
  // opened.
  ExportColumns columns;
  columns.varNames = ReadVariableNames(space, input.workFile, input.info);
  columns.table =
      BuildVariablesTable(input.info, options.formList, options.signals, columns.varNames);
  columns.formats = CompileExportFormats(options.varfmt, options.delimfmt, options.infofmt);

  ExportRawData(space, input, options, columns, kWorkFile0);

  run.console.PrintF("\n   X-axis sweeps: %ld\n", input.info.noSweeps);
  run.console.PrintF("\n   %ld variables with %ld simulation points exported.\n",
                     columns.table.noColumns, input.info.noPoints);
  WarnDataExtent(run.console, input);
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
