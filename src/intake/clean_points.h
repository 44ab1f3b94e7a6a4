// The clean-up pass: the second step of every command that reads a raw file.
//
// Copies the source's points into the header work file after its header,
// dropping points whose x repeats the previous kept x, or (transient data)
// does not grow, unless it returns to the first x of the file, which starts a
// new sweep. Points whose x is not a number are dropped. The sweep table
// records where each sweep starts; the header's "No. Points:" line is brought
// to the kept count. Afterwards the header work file holds the whole cleaned
// raw file (its lines ended with "\n", as every raw file's) and the scratch
// work file its header alone, as a text file of the system (kTextLineEnd,
// platform/file.h). The source is read in the text form of its first bytes
// (io/text_form.h); the work files are single-byte text. A text point whose lines are out of step
// (ReadPointInStep, points/point_codec.h) refuses the source, exit code 1.
#ifndef TRACEMILL_INTAKE_CLEAN_POINTS_H_
#define TRACEMILL_INTAKE_CLEAN_POINTS_H_

#include <cstdint>
#include <string>

#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "workspace/work_space.h"

namespace tracemill {

// `mirror`, when given, receives the kept points of a binary source as well,
// in their bytes in the header work file, after whatever it already holds
// (text sources give it nothing). `plot` is where the header of the plot
// whose points are cleaned starts, as for the header scan (0: the file's
// first plot).
struct CleanOptions {
  std::string scratchFile;       // the work file of the pass
  ByteWriter* mirror = nullptr;  // receives the kept binary points too
  std::uint64_t plot = 0;        // where the plot's header starts
};

/// Cleans the points of input.source into the work file input.workFile,
/// which holds its header copy from the header scan, in the run of `space`;
/// fixes input.info's counts and input.sweeps. Throws the refusals above.
void CleanRawPoints(WorkSpace& space, RawInput& input, const CleanOptions& options);

// The keep rule: whether a point with x `x` stays after a kept point with
// x `previous` (-1.1e100 before the first point).
bool KeepPoint(const RawFileInfo& info, double x, double previous);

/// The x a kept point is compared with before the first kept point.
constexpr double kBeforeFirstX = -1.1e100;

/// Whether a kept point with x `x` starts a sweep: x is the first x of the
/// plot (info.xAxisStart, as the header scan found it).
inline bool StartsSweep(const RawFileInfo& info, double x) { return x == info.xAxisStart; }

}  // namespace tracemill

#endif  // TRACEMILL_INTAKE_CLEAN_POINTS_H_
