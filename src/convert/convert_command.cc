#include "convert/convert_command.h"

#include <memory>

#include "convert/convert_raw_file.h"
#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "io/console.h"
#include "raw/output_record.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/source_file.h"
#include "workspace/work_files.h"

namespace tracemill {

namespace {

void PrintTitle(DataForm form) {
  Print(form == DataForm::kAscii ? "\n Convert to ASCII format\n"
                                 : "\n Convert to Binary format\n");
}

// The conversion of the cleaned source into the destination.
Conversion ConversionOf(const ConvertOptions& options) {
  return {kWorkFile1,         kWorkFile0,       options.destination,
          options.zeroOffset, options.perSweep, options.wide};
}

}  // namespace

RawInput ConvertSource(WorkSpace& space, const ConvertOptions& options, const SourceFile& source,
                       std::uint64_t plot, const std::function<void(const RawInput&)>& announce) {
  // Header scan and clean-up pass of the source. A binary source written as
  // one new binary file without z gets its output in the same pass: the
  // output's points are the kept points as they are; where the disk may not
  // hold it, the plain way checks the exact size first. It is announced before
  // the output is opened, on this way as on the plain one.
  const Conversion conversion = ConversionOf(options);
  std::unique_ptr<CountedOutput> direct;  // the output made in the same pass
  const RawInput input = TakeRawInput(
      space, source, {conversion.cleanedFile, conversion.headerFile}, "", plot,
      [&](const RawInput& scanned) -> ByteWriter* {
        const RawFileInfo& info = scanned.info;
        const RawFileInfo outInfo = OutputRecord(info, options.form, options.wide);
        if (!CanConvertDirectly(conversion, info, outInfo) || FileExists(options.destination) ||
            IsWorkFile(space, options.destination) ||
            !HasRoomFor(options.destination, DirectOutputBound(space, conversion, info, outInfo))) {
          return nullptr;
        }
        announce(scanned);
        direct = StartDirectOutput(space, conversion, info, outInfo);
        return &direct->points();
      });
  if (direct == nullptr) announce(input);

  // The output keeps the source's description but for its data form (and
  // its width with w); a file of one sweep holds one sweep.
  RawFileInfo outInfo = OutputRecord(input.info, options.form, options.wide);
  if (options.perSweep) outInfo.noSweeps = 1;

  // The conversion; unless it was made with the clean-up pass, the output is
  // first refused if it exists and o is not given.
  if (direct != nullptr) {
    FinishDirectOutput(*direct, space, conversion, input.info, outInfo, input.sweeps);
  } else {
    // One file per sweep: none may be the source, which a run stopped
    // after writing it would lose.
    if (options.perSweep) {
      RefuseNumberedSource(options.destination, input.info.noSweeps, source.path);
    }
    CheckOutput(OutputFilesExist(space, options.destination, input.info.noSweeps, options.perSweep),
                options.overwrite);
    ConvertRawFile(space, conversion, input.info, outInfo, input.sweeps);
  }
  return input;
}

void RunConvert(WorkSpace& space, const ConvertOptions& options) {
  const SourceFile source = ReadableSource(space, options.source, kWorkFile5);
  const RawInput input = ConvertSource(space, options, source, 0, [&](const RawInput& scanned) {
    PrintTitle(options.form);
    NotePlots(scanned);
  });
  PrintF("\n  X-axis  sweeps: %ld\n", input.info.noSweeps);
  PrintF("\n  %ld variables and %ld simulation steps converted.\n", input.info.noVariables,
         input.info.noPoints);
  WarnDataExtent(input);
  Print("\n OK\n");
}

}  // namespace tracemill
