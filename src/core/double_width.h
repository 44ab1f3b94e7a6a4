// Binary real data in double width without the word "double" in the
// "Flags:" line, as other simulators write them: every value an 8-byte
// double while the flags say only "real".
//
// Such a file is known by the length of its data section: exactly
// noPoints x 8 x noVariables bytes follow the marker line, which is not the
// single-width length noPoints x (8 + 4 x (noVariables - 1)). A file of the
// single-width length, or of neither length, is read by its flags.
//
// A file found so is read with flagValDouble 1, and its work copies carry
// the word "double" at the end of their "Flags:" line, so that they (and
// every output whose header comes from them) describe themselves.
#ifndef TRACEMILL_CORE_DOUBLE_WIDTH_H_
#define TRACEMILL_CORE_DOUBLE_WIDTH_H_

#include <cstdint>

#include "core/raw_file_info.h"

namespace tracemill {

// True when `info` (a scanned header) describes binary real data without
// the "double" flag whose `data_bytes` bytes after the marker line are the
// double-width length and not the single-width one.
bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_DOUBLE_WIDTH_H_
