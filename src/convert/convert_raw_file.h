// The convert command's own step: rewriting a cleaned raw file in the data
// form of the output, with the x offset folded into the x values on request,
// as one file or as one file per sweep.
//
// Every output file starts with the cleaned header, read again from the
// header work file for each file, with these lines rewritten:
//   "Offset: ..."        "Offset:   %24.16le" of the offset, or
//                        "Offset:   0.0000000000000000e+000" when the offset
//                        is 0 or has been folded into the x values
//   "No. Points: ..."    "No. Points: n", n the points of this file
//   the data marker      the output's marker alone ("Binary:" / "Values:")
//   variable lines       "\t<index>\t<name>\t<type>" (x axis included); with
//                        `xAxisWords` (w, outputs for ngspice) the x axis's line
//                        keeps its further words ("\t0\tfrequency\tfrequency
//                        grid=3", ngspice's log axis)
//   "Flags: ..."         the line and " double" when the output stores doubles
//                        that the cleaned file does not (raw/output_record.h)
// Every other line is copied as read. The points follow, numbered from 0 in
// each file when written as text.
#ifndef TRACEMILL_CONVERT_CONVERT_RAW_FILE_H_
#define TRACEMILL_CONVERT_CONVERT_RAW_FILE_H_

#include <memory>
#include <string>

#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"
#include "workspace/counted_output.h"
#include "workspace/work_space.h"

namespace tracemill {

// One conversion: the cleaned work file it reads, that file's header alone,
// the output, and how the output differs from the cleaned file beyond its
// record.
struct Conversion {
  std::string cleanedFile;
  std::string headerFile;
  std::string outputFile;   // with perSweep the base of the numbered names
  bool zeroOffset = false;  // the offset added to every x
  bool perSweep = false;    // one file per sweep
  bool xAxisWords = false;  // the x axis's line keeps its further words
};

/// Writes conversion.outputFile, or with perSweep its numbered names, one
/// per sweep of `sweeps` ("out.raw" -> "out1.raw", "out2.raw", ...), from
/// the cleaned work file and its header, in the run of `space`. `info` describes the cleaned file,
/// `outInfo` the output (its `binary` is the output form). Throws a RunError
/// when a file cannot be opened, created or written.
void ConvertRawFile(WorkSpace& space, const Conversion& conversion, const RawFileInfo& info,
                    const RawFileInfo& outInfo, const SweepTable& sweeps);

// The direct way for a binary source written as one binary file without z,
// whose points are the cleaned points as they are: StartDirectOutput creates
// the output with the output header for the declared count of the scanned
// source (the cleaned file's name holds the scanned header before the
// clean-up pass and the same header before the cleaned points after it),
// and the clean-up pass mirrors the kept points into its points();
// FinishDirectOutput then gives the header the kept count (CountedOutput),
// or, when that cannot be written in place, converts again the plain way
// (ConvertRawFile). Either throws a RunError when a file cannot be opened.
bool CanConvertDirectly(const Conversion& conversion, const RawFileInfo& info,
                        const RawFileInfo& outInfo);
/// At least the bytes of the direct way's output: the output header for the
/// scanned header, and every declared point of `info` kept. The direct way
/// cannot check the output's size before it writes (the kept points are
/// counted as they are written), so it is taken only where this much fits
/// (HasRoomFor, workspace/output_file.h); otherwise the plain way checks the
/// exact size.
std::uint64_t DirectOutputBound(const WorkSpace& space, const Conversion& conversion,
                                const RawFileInfo& info, const RawFileInfo& outInfo);
std::unique_ptr<CountedOutput> StartDirectOutput(WorkSpace& space, const Conversion& conversion,
                                                 const RawFileInfo& info,
                                                 const RawFileInfo& outInfo);
void FinishDirectOutput(CountedOutput& out, WorkSpace& space, const Conversion& conversion,
                        const RawFileInfo& info, const RawFileInfo& outInfo,
                        const SweepTable& sweeps);

}  // namespace tracemill

#endif  // TRACEMILL_CONVERT_CONVERT_RAW_FILE_H_
