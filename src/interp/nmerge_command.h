// The n-merge command (-n): the variables of two raw files side by side on
// the x axis of source 1 alone. Every point of source 1 becomes one output
// point with its own values; source 2 is taken at the same x where it has a
// point there, interpolated between its points around x elsewhere, and held
// at its first or last values outside its range. Source 2's points beyond
// the end of a sweep of source 1 are skipped. Sweeps pair by number; x is
// compared in source 1's direction.
//
// The output holds source 1's point count, which the merged header already
// states, so the points go straight into the output.
#ifndef TRACEMILL_INTERP_NMERGE_COMMAND_H_
#define TRACEMILL_INTERP_NMERGE_COMMAND_H_

#include <string>

#include "core/raw_file_info.h"
#include "core/sweep_table.h"

namespace tracemill {

// The parameters of MergeRawFiles; the scratch file is not used.
void NMergeRawFiles(const std::string& cleanedFile1, const std::string& cleanedFile2,
                    const std::string& outputFile, const std::string& mergedHeaderFile,
                    const std::string& scratchFile, const RawFileInfo& info1,
                    const SweepTable& sweeps1, const RawFileInfo& info2, const SweepTable& sweeps2,
                    const RawFileInfo& merged, int binaryOut, int interpMode);

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_NMERGE_COMMAND_H_
