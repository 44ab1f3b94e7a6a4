// What one run owns and hands to its route: up to three file records, the
// two sweep tables and the name byte counter of the header scans.
//   info1    the first or only input
//   info2    the second input of merge and n-merge, or the output of convert
//   info3    the merged output of merge and n-merge
#ifndef TRACEMILL_CLI_RUN_STATE_H_
#define TRACEMILL_CLI_RUN_STATE_H_

#include <cstdint>

#include "core/raw_file_info.h"
#include "core/sweep_table.h"

namespace tracemill {

struct RunState {
  RawFileInfo info1, info2, info3;
  SweepTable sweeps1, sweeps2;
  std::int64_t nameChars = 0;
};

}  // namespace tracemill

#endif  // TRACEMILL_CLI_RUN_STATE_H_
