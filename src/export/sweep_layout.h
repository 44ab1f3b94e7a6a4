// How the export lays out the sweeps of a raw file.
//   kSequence    all sweeps one after the other in the destination
//   kPerSweep    one file per sweep, the destination numbered before its
//                extension: out1.plt, out2.plt, ... (workspace/output_check.h)
//   kTransposed  the sweeps side by side in the destination, the x column
//                (and the index) once at the left; every sweep must have as
//                many points as the first
#ifndef TRACEMILL_EXPORT_SWEEP_LAYOUT_H_
#define TRACEMILL_EXPORT_SWEEP_LAYOUT_H_

namespace tracemill {

enum class SweepLayout { kSequence, kPerSweep, kTransposed };

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_SWEEP_LAYOUT_H_
