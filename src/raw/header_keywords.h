// The header lines that set fields of a RawFileInfo.
//
//   "Plotname: <kind> ..."   second word: "DC" 1, "AC" 2, "Transient" 3,
//                            "Noise" 4, "Transfer" 5, "FFT" 6 (exact match)
//   "Flags: ..."             substrings, tested in this order, a later one of a
//                            pair winning: "real", "complex", "forward",
//                            "reverse", "linear", "log", "stepped", "double"
//   "No. Variables: n"       noVariables
//   "No. Points: n"          noPoints
//   "Offset: x"              offset
// A keyword whose value is missing or does not scan changes nothing.
//
// The x axis's variable line (variable 0) may say more in a fourth word:
//   "0 frequency frequency grid=3"   ngspice's logarithmic x axis (grid=2,
//                                    log-log, as well): flagValXAxis 2, as
//                                    "log" in the "Flags:" line
// Other fourth words, and other variable lines, change nothing.
#ifndef TRACEMILL_RAW_HEADER_KEYWORDS_H_
#define TRACEMILL_RAW_HEADER_KEYWORDS_H_

#include <string_view>

#include "raw/raw_file_info.h"

namespace tracemill {

// The most variables a header may declare. Every variable has its line in
// the variables section and a header ends within 2,000,000 lines, so no
// complete file declares more; a point of that many variables takes 32 MB,
// and a larger claim is refused before anything is allocated for it.
constexpr int kMaxVariables = 2000000;

// True for the two data markers "Values:" and "Binary:".
inline bool IsDataMarker(std::string_view word) { return word == "Values:" || word == "Binary:"; }

// Resets what a header scan fills: binary -1, flags, counts, offset and the
// x range to 0; xAxisEqStart and xAxisEqEnd stay. `keep_sweeps` keeps
// noSweeps (text-to-raw presets it).
void ResetHeaderFields(RawFileInfo& info, bool keep_sweeps = false);

// Applies one header line outside the variables section to the record.
void ApplyHeaderKeyword(std::string_view line, RawFileInfo& info);
// The same for a line whose first word, `keyword`, is known.
void ApplyHeaderKeyword(std::string_view keyword, std::string_view line, RawFileInfo& info);

// Applies the x axis's variable line to the record.
void ApplyXAxisLine(std::string_view line, RawFileInfo& info);

// After the header: a file whose flags name neither real nor complex holds
// real data.
void SettleValueType(RawFileInfo& info);

}  // namespace tracemill

#endif  // TRACEMILL_RAW_HEADER_KEYWORDS_H_
