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
#ifndef TRACEMILL_INTERP_EQUALIZE_COMMAND_H_
#define TRACEMILL_INTERP_EQUALIZE_COMMAND_H_

#include <string>

#include "core/data_form.h"
#include "core/raw_file_info.h"
#include "core/sweep_table.h"
#include "interp/interpolate_point.h"

namespace tracemill {

// -e[o][a|b][l|v] source dest stepnum [varext] [xstart xend]
struct EqualizeOptions {
  std::string source;
  std::string destination;
  DataForm form = DataForm::kBinary;                     // a: ASCII
  Interpolation interpolation = Interpolation::kVector;  // l, v, ...
  bool overwrite = false;                                // o
  int stepnum = 0;                                       // grid points per sweep
  std::string extension;                                 // added to the variable names
  bool rangeGiven = false;                               // xstart and xend given
  double rangeStart = 0.0;
  double rangeEnd = 0.0;
};

/// Takes in the source, checks the range and prints the title, the ranges,
/// the counts and "\n OK\n"; throws a RunError when the source is refused,
/// a file cannot be opened or written, the range or grid is refused (exit
/// code 3) or the destination exists without o.
///   range refusals: real transient data start at 0 or later and end after
///   0; the range runs in the direction of the data; a log grid has both
///   ends away from 0 and on one side of it; sweeps * stepnum fit 32 bits.
void RunEqualize(const EqualizeOptions& options);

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

// Writes `outputFile`: the header of `headerFile` with the new point count,
// the variable lines in tab form and the data marker of the output's form,
// then stepnum points for every sweep of `cleanedFile`. A stepnum below 2
// counts as 2. Sets info.noPointsNew.
void EqualizeRawFile(const std::string& cleanedFile, const std::string& outputFile, int stepnum,
                     const std::string& headerFile, RawFileInfo& info, const SweepTable& sweeps,
                     DataForm outputForm, Interpolation interpolation);

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_EQUALIZE_COMMAND_H_
