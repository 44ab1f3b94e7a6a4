// Binary real data in double width without the word "double" in the
// "Flags:" line, as other simulators write them: every value an 8-byte
// double while the flags say only "real".
//
// Such points are known by where they end. They are double width when the
// bytes after the marker line are exactly noPoints x 8 x noVariables to the
// end of the file, which is not the single-width length
// noPoints x (8 + 4 x (noVariables - 1)); or when the bytes at the
// double-width length past the marker line end the plot (the end of the
// file, a further plot's header or a text line, core/plot_boundary.h) and
// those at the single-width length do not, as in a file of several plots or
// one with a text block after its points. Otherwise they are read by the
// flags.
//
// A file found so is read with flagValDouble 1, and its work copies carry
// the word "double" at the end of their "Flags:" line, so that they (and
// every output whose header comes from them) describe themselves.
#ifndef TRACEMILL_CORE_DOUBLE_WIDTH_H_
#define TRACEMILL_CORE_DOUBLE_WIDTH_H_

#include <cstdint>

#include "core/byte_io.h"
#include "core/raw_file_info.h"

namespace tracemill {

// True when `info` (a scanned header) describes binary real data without
// the "double" flag whose `data_bytes` bytes after the marker line are the
// double-width length and not the single-width one.
bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes);

/// True when the points of `info` (a scanned header), which start at
/// `data_start` of `in`, are binary real data in double width without the
/// "double" flag: by the length to the end of the file (IsUnflaggedDoubleWidth)
/// or by what stands where each width would end them. Moves `in`.
bool ReadsAsDoubleWidth(const RawFileInfo& info, ByteReader& in, std::uint64_t data_start);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_DOUBLE_WIDTH_H_
