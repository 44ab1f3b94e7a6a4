// Taking in one raw input: the header scan into the input's work file, then
// the clean-up pass with the scratch work file. Afterwards the work file is
// the input: a complete cleaned raw file, whose sweeps the table lists.
#ifndef TRACEMILL_INTAKE_RAW_INPUT_H_
#define TRACEMILL_INTAKE_RAW_INPUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "io/console.h"
#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

// The two work files of an intake: the cleaned raw file, and the scratch
// file of the clean-up pass (which is left holding the cleaned header alone).
struct IntakeFiles {
  std::string workFile;
  std::string scratchFile;
};

// What taking in one source produced.
struct RawInput {
  SourceFile source;           // as named, and the file read
  std::string workFile;        // the cleaned raw file
  RawFileInfo info;            // its record
  SweepTable sweeps;           // its sweeps
  SourceVariants variants;     // what the header scan detected in the source
  std::int64_t nameChars = 0;  // bytes of the variable names, each with a terminator
};

/// Scans `source` into files.workFile with `extension` put into the
/// variable names, then cleans its points with files.scratchFile, in the
/// run of `space`; throws a RunError when the source is refused or a file
/// cannot be opened or written. `plot` is
/// where the header of the plot to take in starts: 0 for the file's first
/// plot, else a further plot's place (SourcePlots::next). `mirror`, when
/// given, is called between the two with the input as the header scan left
/// it; a writer it returns receives the kept points of a binary source in
/// their bytes as well (CleanRawPoints).
RawInput TakeRawInput(WorkSpace& space, const SourceFile& source, const IntakeFiles& files,
                      std::string_view extension, std::uint64_t plot = 0,
                      const std::function<ByteWriter*(const RawInput&)>& mirror = {});

/// Prints to `console`, when the source of `input` holds several plots,
/// "\n NOTE: <source> holds N plots; this run reads plot 1 (-p splits them).\n".
void NotePlots(Console& console, const RawInput& input);

/// The same line for a run that reads plot `plot` (from 1) of the `plots`
/// plots of the source named `name`; nothing when `plots` is 1.
void NotePlots(Console& console, std::string_view name, std::int32_t plots, std::int32_t plot);

/// The line that says a data section holds `present` whole points while
/// its header declares `declared` (points/data_extent.h),
/// "\n WARNING: <who>the data section holds N points; the header declares M\n";
/// empty when the two agree. `who` names the plot or the source when it is
/// not the first ("plot 3: ", "source 2: ").
std::string DataExtentWarning(std::int32_t present, std::int32_t declared,
                              std::string_view who = {});

/// Prints DataExtentWarning's line to `console`, when there is one. Commands
/// print it directly before their closing "OK".
void WarnDataExtent(Console& console, std::int32_t present, std::int32_t declared,
                    std::string_view who = {});

/// The same for the plot that `input` took in.
void WarnDataExtent(Console& console, const RawInput& input, std::string_view who = {});

}  // namespace tracemill

#endif  // TRACEMILL_INTAKE_RAW_INPUT_H_
