// The equalize command (-e): every sweep of a raw file resampled onto one
// grid of `stepnum` equally spaced x values.
//
//   linear axis  x(k) = start + k * (end - start) / (stepnum - 1)
//   log axis     x(k) = exp(k * ln(end / start) / (stepnum - 1)) * start
// x(k) is computed from k, never accumulated, and x(stepnum - 1) is the range
// end itself. Grid values before a sweep's first point hold its first values,
// those beyond its last point its last values; a grid value that a point hits
// exactly when the point is read takes the point as it is; every other one is
// interpolated between the two points around it.
#ifndef TRACEMILL_EQUALIZE_EQUALIZE_COMMAND_H_
#define TRACEMILL_EQUALIZE_EQUALIZE_COMMAND_H_

#include <string>

#include "interp/interpolate_point.h"
#include "interp/point_path.h"
#include "raw/data_form.h"
#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"
#include "workspace/run_context.h"

namespace tracemill {

// -e[o][a|b][l|v][w] source dest stepnum [varext] [xstart xend]
struct EqualizeOptions {
  std::string source;
  std::string destination;
  DataForm form = DataForm::kBinary;                     // a: ASCII
  bool wide = false;  // w: binary real values in double width (raw/output_record.h)
  Interpolation interpolation = Interpolation::kVector;  // l, v, ...
  bool overwrite = false;                                // o
  int stepnum = 0;                                       // grid points per sweep
  std::string extension;                                 // added to the variable names
  bool rangeGiven = false;                               // xstart and xend given
  double rangeStart = 0.0;
  double rangeEnd = 0.0;
};

/// Takes in the source, sets the range and prints the title, the ranges,
/// the counts and "\n OK\n"; throws a RunError when the source is refused,
/// a file cannot be opened or written, the range is refused or the
/// destination exists without o.
void RunEqualize(RunContext& run, const EqualizeOptions& options);

/// Sets xAxisEqStart and xAxisEqEnd of the cleaned source's `info`: the
/// file's own range, or the command line's. Throws the refusal, exit code 3,
/// when a range from the command line does not run in the direction of the
/// data, or, for real transient data, starts below 0 or ends at 0 or
/// before; when a log grid's ends are not both away from 0 and on one side
/// of it; when sweeps * stepnum do not fit 32 bits.
void SetEqualizeRange(RawFileInfo& info, const EqualizeOptions& options);

// The grid from xAxisEqStart to xAxisEqEnd of `info`.
struct EqualizeGrid {
  double start = 0.0;
  double end = 0.0;
  double step = 0.0;
  int stepnum = 2;
  bool log = false;
  double At(int k) const;
};
EqualizeGrid MakeEqualizeGrid(const RawFileInfo& info, int stepnum);

// One equalization: the cleaned work file and its header alone, the output,
// the points of the grid of every sweep, how values between points are
// found, the way (the fastest or the plain one, the same bytes), and whether
// a log grid's x axis line gets " grid=3".
struct Equalization {
  std::string cleanedFile;
  std::string headerFile;
  std::string outputFile;
  int stepnum = 2;
  Interpolation interpolation = Interpolation::kVector;
  PointPath path = PointPath::kFastest;
  bool gridWord = false;
};

// Writes the output, which `outInfo` describes (OutputRecord of `info`):
// the header of the header file with the new point count in its first "No.
// Points:" line, the lines after the first "Variables:" line behind that one
// in tab form, " double" after the "Flags:" line when the output stores
// doubles the source does not, and the data marker of the output's form;
// then stepnum points for every sweep of the cleaned file, which `info`
// describes, in the run of `space`. With gridWord (w, outputs for ngspice)
// the x axis's line of a log grid ends in " grid=3", which ngspice reads as
// a log axis. A stepnum below 2 counts as 2. Sets info.noPointsNew.
void EqualizeRawFile(WorkSpace& space, const Equalization& equalization, RawFileInfo& info,
                     const RawFileInfo& outInfo, const SweepTable& sweeps);

}  // namespace tracemill

#endif  // TRACEMILL_EQUALIZE_EQUALIZE_COMMAND_H_
