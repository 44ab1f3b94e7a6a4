// Binary real data in double width without the word "double" in the
// "Flags:" line, as other simulators write them: every value an 8-byte
// double while the flags say only "real". This is the one place that
// decides the width of such points.
//
// By where they end, first: they are double width when the bytes after the
// marker line are exactly noPoints x 8 x noVariables to the end of the
// file, which is not the single-width length noPoints x (8 + 4 x
// (noVariables - 1)); or when the bytes at the double-width length past the
// marker line end the plot (the end of the file, a further plot's header or
// a text line, points/plot_boundary.h) and those at the single-width length do
// not, as in a file of several plots or one with a text block after its
// points; and single width when it is the other way round.
//
// Where neither length or both end the plot (a file cut short, one that
// holds more points than it declares), by what the points say: the first
// points (kWidthEvidencePoints at most, or all whole points there are) are
// read at each width, and a width holds when every value read is finite and
// the x values run as the plot's analysis runs them (points/x_run.h). They are
// double width when that width holds and the single width does not, or
// holds with more sweeps (returns to the first x, which the zero values of a
// quiet start give singles read from doubles); otherwise they are read by
// the flags.
//
// A file found so is read with flagValDouble 1, and its work copies carry
// the word "double" at the end of their "Flags:" line, so that they (and
// every output whose header comes from them) describe themselves.
#ifndef TRACEMILL_POINTS_DOUBLE_WIDTH_H_
#define TRACEMILL_POINTS_DOUBLE_WIDTH_H_

#include <cstdint>

#include "io/byte_io.h"
#include "raw/raw_file_info.h"

namespace tracemill {

/// The points read at each width for the evidence of the values.
constexpr int kWidthEvidencePoints = 4096;

// True when `info` (a scanned header) describes binary real data without
// the "double" flag whose `data_bytes` bytes after the marker line are the
// double-width length and not the single-width one.
bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes);

/// True when the points of `info` (a scanned header), which start at
/// `data_start` of `in`, are binary real data in double width without the
/// "double" flag (see above). Moves `in`.
bool ReadsAsDoubleWidth(const RawFileInfo& info, ByteReader& in, std::uint64_t data_start);

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_DOUBLE_WIDTH_H_
