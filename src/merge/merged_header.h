// The header of a merged raw file, from the cleaned work files of its two
// sources, and the record that describes the merged data.
//
// The merged header is written into its work file as a text file of the
// system (its lines end with kTextLineEnd, platform/file.h), and reads:
//   source 1's header lines before "Variables:", "No. Variables:" and
//     "No. Points:" with the merged counts
//   source 2's "Backannotation:" lines
//   source 2's "Variables:" line
//   source 1's variable lines, renumbered from 0, in tab form (with
//     `xAxisWords`, w for ngspice, its x axis keeps its further words:
//     "\t0\tfrequency\tfrequency grid=3")
//   source 2's variable lines but its x axis, numbered on from source 1's count
//   the data marker line
// Lines without a word keep their place and are no variables. A source
// without a "Variables:" line gives its lines up to its data marker.
// The merged record is source 1's with the merged variable count; the data
// are described by source 1's flags alone.
//
//                  count in "No. Points:"   last line            binary
//   merge          points 1 + points 2      "Values:"            0
//   n-merge        points 1 (final)         of the output form   of the output form
#ifndef TRACEMILL_MERGE_MERGED_HEADER_H_
#define TRACEMILL_MERGE_MERGED_HEADER_H_

#include <string>

#include "intake/raw_input.h"
#include "merge/merge_sources.h"
#include "raw/raw_file_info.h"
#include "workspace/work_space.h"

namespace tracemill {

// For merge: the count is a first estimate, which the merge replaces.
// Both write output.headerFile from the cleaned work files of the sources,
// in the run of `space`; output.wide gives `xAxisWords`.
void WriteMergedHeader(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                       const MergeOutput& output, RawFileInfo& merged);

// For n-merge: the header is final.
void WriteNMergedHeader(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                        const MergeOutput& output, RawFileInfo& merged);

}  // namespace tracemill

#endif  // TRACEMILL_MERGE_MERGED_HEADER_H_
