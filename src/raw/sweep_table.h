// Where the sweeps of a raw file lie among its cleaned points.
//
// Entry k is the position (from 0, among the kept points) of the first point
// of sweep k; the entry after the last start holds the number of kept points,
// so sweep k covers entries [k], up to but not including [k + 1]. Every sweep
// start is stored, however many there are.
#ifndef TRACEMILL_RAW_SWEEP_TABLE_H_
#define TRACEMILL_RAW_SWEEP_TABLE_H_

#include <cstdint>
#include <vector>

namespace tracemill {

using SweepTable = std::vector<std::int32_t>;

// Points in sweep k.
inline std::int32_t SweepLength(const SweepTable& table, int k) { return table[k + 1] - table[k]; }

}  // namespace tracemill

#endif  // TRACEMILL_RAW_SWEEP_TABLE_H_
