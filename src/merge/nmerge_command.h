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
#ifndef TRACEMILL_MERGE_NMERGE_COMMAND_H_
#define TRACEMILL_MERGE_NMERGE_COMMAND_H_

#include "intake/raw_input.h"
#include "merge/merge_sources.h"
#include "raw/raw_file_info.h"
#include "workspace/work_space.h"

namespace tracemill {

/// RunMerge's steps for the n-merge: the merged header is final, and the
/// points go straight into the output.
void RunNMerge(RunContext& run, const MergeOptions& options);

/// Writes `output.file` from the cleaned sources: the merged header as it
/// stands, then one point per point of source 1.
void NMergeRawFiles(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                    const MergeOutput& output, const RawFileInfo& merged);

}  // namespace tracemill

#endif  // TRACEMILL_MERGE_NMERGE_COMMAND_H_
