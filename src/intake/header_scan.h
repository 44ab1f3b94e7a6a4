// The header scan: the first step of every command that reads a raw file.
//
// Reads the source's header line by line into a RawFileInfo, writes a copy of
// the header (up to and including the data marker line) into a work file,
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
#include <string>
#include <string_view>

#include "intake/raw_input.h"
#include "workspace/work_space.h"

namespace tracemill {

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
