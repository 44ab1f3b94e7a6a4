// The merge command (-m): the variables of two raw files side by side on the
// union of their x axes. At every x of either source the other source is
// interpolated; outside a source's range its first or last values are held.
// Sweeps pair by number; x is compared in source 1's direction.
//
// The count is known only at the end, so the merged points wait in a scratch
// file; the output then gets the merged header with the real count, and the
// points. Binary points are written straight into the output instead, behind
// a header counted in advance and fixed in place afterwards: counted as the
// most points the merge can give when the count's bounds (the longer source,
// both sources) have as many digits, else, for binary sources, by a walk over
// their x values alone. The scratch work file then keeps what it held before
// (the cleaned header of source 2).
#ifndef TRACEMILL_MERGE_MERGE_COMMAND_H_
#define TRACEMILL_MERGE_MERGE_COMMAND_H_

#include <string>

#include "intake/raw_input.h"
#include "merge/merge_sources.h"
#include "raw/raw_file_info.h"
#include "workspace/work_space.h"

namespace tracemill {

/// Takes in both sources, writes the merged header, refuses an existing
/// destination unless o is given, merges (unless the letters skip it) and
/// prints the counts and "\n OK\n"; throws a RunError as TakeMergeSources
/// does and when a file cannot be opened or written.
void RunMerge(RunContext& run, const MergeOptions& options);

/// Writes `output.file` from the cleaned sources and the merged header;
/// merged points wait in `scratchFile` unless they go straight into the
/// output. Sets merged.binary to the output's form, and merged.noPoints and
/// merged.noPointsNew to the number of merged points.
void MergeRawFiles(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                   const MergeOutput& output, const std::string& scratchFile, RawFileInfo& merged);

/// The number of points MergeRawFiles writes for the cleaned sources, from
/// the same walk over their sweeps with nothing written; only the x values
/// of binary points are decoded.
long long CountMergedPoints(const WorkSpace& space, const RawInput& source1,
                            const RawInput& source2);

}  // namespace tracemill

#endif  // TRACEMILL_MERGE_MERGE_COMMAND_H_
