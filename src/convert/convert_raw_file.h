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

namespace tracemill {

/// Writes `outputFile`, or with `perSweep` its numbered names, one per sweep
/// of `sweeps` ("out.raw" -> "out1.raw", "out2.raw", ...), from the cleaned
/// work file `cleanedFile` and its header alone in `headerFile`. `info`
/// describes the cleaned file, `outInfo` the output (its `binary` is the
/// output form); with `zeroOffset` the offset is added to every x. Throws a
/// RunError when a file cannot be opened, created or written.
void ConvertRawFile(const std::string& cleanedFile, const std::string& outputFile,
                    const std::string& headerFile, const RawFileInfo& info,
                    const RawFileInfo& outInfo, const SweepTable& sweeps, bool zeroOffset,
                    bool perSweep, bool xAxisWords);

// The direct way for a binary source written as one binary file without z,
// whose points are the cleaned points as they are: StartDirectOutput creates
// `outputFile` with the output header for the declared count of the scanned
// source (`headerFile`, the header work file, holds the same header before
// and after the clean-up pass), and the clean-up pass mirrors the kept
// points into its points(); FinishDirectOutput then gives the header the
// kept count (CountedOutput), or, when that cannot be written in place,
// converts again the plain way (ConvertRawFile of `cleanedFile` and
// `cleanedHeaderFile`). Either throws a RunError when a file cannot be opened.
bool CanConvertDirectly(const RawFileInfo& info, const RawFileInfo& outInfo, bool zeroOffset,
                        bool perSweep);
/// At least the bytes of the direct way's output: the output header for the
/// header work file `headerFile`, and every declared point of `info` kept.
/// The direct way cannot check the output's size before it writes (the
/// kept points are counted as they are written), so it is taken only where
/// this much fits (HasRoomFor, workspace/output_file.h); otherwise the plain way
/// checks the exact size.
std::uint64_t DirectOutputBound(const std::string& headerFile, const RawFileInfo& info,
                                const RawFileInfo& outInfo);
std::unique_ptr<CountedOutput> StartDirectOutput(const std::string& outputFile,
                                                 const std::string& headerFile,
                                                 const RawFileInfo& info,
                                                 const RawFileInfo& outInfo, bool xAxisWords);
void FinishDirectOutput(CountedOutput& out, const std::string& cleanedFile,
                        const std::string& outputFile, const std::string& cleanedHeaderFile,
                        const RawFileInfo& info, const RawFileInfo& outInfo,
                        const SweepTable& sweeps, bool xAxisWords);

}  // namespace tracemill

#endif  // TRACEMILL_CONVERT_CONVERT_RAW_FILE_H_
