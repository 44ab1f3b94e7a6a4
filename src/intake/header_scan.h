// The header scan: the first step of every command that reads a raw file.
//
// Reads the source's header line by line into a RawFileInfo, writes a copy of
// the header (up to and including the data marker line) into a work file, a
// text file of the system (its lines end with kTextLineEnd, platform/file.h),
// with `extension` put into the variable names (the x axis keeps its name),
// adds the bytes of the names (each with a terminator) to nameChars, and
// measures the data section (points/data_extent.h): noPoints holds its whole
// points from then on, which every reader reads, noPointsOrig the declared
// count; xAxisStart and xAxisEnd are the x of the first and the last of them.
//
// The source is read from source.path; messages name source.name. Ends the
// run with exit code 1 when the source or the work file cannot be opened,
// when no data marker stands within the first 2,000,000 lines ("\nERROR 1:
// Not a vaild raw file\n", also written into the work copy), or when the
// header declares no variables.
#ifndef TRACEMILL_INTAKE_HEADER_SCAN_H_
#define TRACEMILL_INTAKE_HEADER_SCAN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "raw/raw_file_info.h"
#include "workspace/work_space.h"

namespace tracemill {

/// Where the scan of one plot's header writes its copy of the header lines.
struct HeaderCopy {
  ByteWriter* out = nullptr;     ///< null: no copy is written
  std::function<void()> restart;  ///< empties `out` before the header is read again
  std::string_view extension;    ///< put into the variable names of the copy
};

/// What the scan of one plot's header found.
struct PlotHeader {
  std::uint64_t dataStart = 0;       ///< where its points start
  bool doubleWidthDetected = false;  ///< binary real doubles without the flag
  std::int64_t nameChars = 0;        ///< bytes of the names as copied, each with a terminator
};

/// Reads the header of one plot from `in` into `info` (the fields of
/// ResetHeaderFields; xAxisEqStart and xAxisEqEnd stay) and, when
/// `copy.out` is given, copies its lines there: the header scan's reading
/// of a header, with every refusal of ReadRawHeader (messages name `name`;
/// the one of a missing marker is also written into the copy), and the
/// width of binary real data decided (points/double_width.h; flagValDouble
/// 1 and " double" on the copy's "Flags:" line when found so). Leaves `in`
/// at the plot's points. `start` is where the header starts, 0 for the
/// file's first plot. REQUIRES: `in` stands there, its text form detected
/// (past a byte-order mark for start 0).
PlotHeader ScanPlotHeader(ByteReader& in, std::uint64_t start, const std::string& name,
                          RawFileInfo& info, const HeaderCopy& copy = {});

// With `variants` the scan records in input.variants what it detected: a
// UTF-16 header (io/text_form.h), binary real data in double width without the "double"
// flag (points/double_width.h; the work copy's "Flags:" line then ends in
// " double"), and a further plot's header where the points end
// (points/plot_boundary.h); a scan of the file's first plot counts every plot
// of the file (points/plot_walk.h).
//
// `plot` is where the header of the plot to read starts: 0 for the file's
// first plot, else the place of a further plot (SourcePlots::next). The scan
// then reads that plot as it reads a file that holds the plot alone; only
// what follows the plot's points is the file's.
struct HeaderScanOptions {
  std::string_view extension;  // put into the variable names but the x axis's
  std::uint64_t plot = 0;      // where the plot's header starts
  bool variants = true;        // record what the scan detected
};

/// Scans input.source into the work file input.workFile in the run of
/// `space`; fills input.info
/// and input.sweeps, adds to input.nameChars and, by `options`, records
/// input.variants. Throws the refusals above.
void ReadRawHeader(WorkSpace& space, RawInput& input, const HeaderScanOptions& options);

}  // namespace tracemill

#endif  // TRACEMILL_INTAKE_HEADER_SCAN_H_
