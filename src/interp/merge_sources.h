// What merge (-m) and n-merge (-n) share: their options, the taking in of
// both sources and the report at the end, the writer of merged points, the
// values of source 2 at an x of source 1, and the copy of the merged header
// into the output.
//
// A merged point is x and source 1's variables (written under source 1's
// record), then source 2's variables without its x (written under source 2's
// record in source 1's number width, since the merged file is read back
// under source 1's flags).
#ifndef TRACEMILL_INTERP_MERGE_SOURCES_H_
#define TRACEMILL_INTERP_MERGE_SOURCES_H_

#include <string>
#include <string_view>

#include "core/byte_io.h"
#include "core/data_form.h"
#include "core/header_writer.h"
#include "core/point_codec.h"
#include "core/raw_file_info.h"
#include "core/raw_input.h"
#include "interp/interpolate_point.h"
#include "interp/sweep_reader.h"

namespace tracemill {

// The command line of merge and n-merge:
//   -m[o][a|b][l|v][w] source1 source2 destination extension1 extension2
struct MergeOptions {
  std::string source1;
  std::string source2;
  std::string destination;
  std::string extension1;  // added to the variable names of source 1
  std::string extension2;  // and of source 2
  DataForm form = DataForm::kBinary;                     // a: ASCII
  bool wide = false;  // w: binary real values in double width (core/output_record.h)
  Interpolation interpolation = Interpolation::kVector;  // l, v, ...
  bool skipMerge = false;  // c, d, s, t: the header and the check only
  bool overwrite = false;  // o
};

// The two sources after the header scan and the clean-up pass.
struct MergeInputs {
  RawInput one;
  RawInput two;
};

/// Prints `title`, then takes in both sources (work files _1 and _2, scratch
/// _0) with their name extensions, each followed by its note when it holds
/// several plots (NotePlots), and checks them (CheckMergeSources).
/// Throws a RunError for a source that is refused or that cannot be paired.
MergeInputs TakeMergeSources(const MergeOptions& options, std::string_view title);

/// Refuses sources of different value types ("\nERROR: Can't merge real
/// data with complex data.\n", exit code 1) and a source 2 with fewer sweeps
/// than source 1 (exit code 3).
void CheckMergeSources(const RawFileInfo& info1, const RawFileInfo& info2);

/// Prints the sweeps and point counts of a merge, and "\n OK\n".
void FinishMerge(const MergeInputs& inputs, const RawFileInfo& merged);

// Where a merge writes: the destination and the merged header it starts
// with (work file _12), in the output's form (its binary real values in
// double width with `wide`), by the interpolation asked for.
struct MergeOutput {
  std::string file;
  std::string headerFile;
  DataForm form = DataForm::kBinary;
  bool wide = false;
  Interpolation interpolation = Interpolation::kVector;
};

// Copies the merged header file into `out`, up to and including its data
// marker, with `edits`.
void CopyMergedHeader(const std::string& mergedHeaderFile, ByteWriter& out,
                      const HeaderEdits& edits = {});

// The fast path of MergedPointWriter for binary output: one merged point,
// x and source 1's values from `one` in `form.one`, source 2's values from
// `two` in `form.two` (source 2's form in source 1's number width), encoded
// into one reserved stretch of `out`; the same bytes as WritePoint followed
// by WritePointValues. The form is worked out once per pass.
struct MergedBinaryForm {
  BinaryPointForm one;    // x and source 1's values
  BinaryPointForm two;    // source 2's values; its x is not written
  std::size_t size = 0;   // the whole merged point
};
MergedBinaryForm MakeMergedBinaryForm(const RawFileInfo& info1, const RawFileInfo& info2);
void WriteMergedBinaryPoint(ByteWriter& out, const MergedBinaryForm& form, const Point& one,
                            const Point& two);

// Writes merged points numbered from 0 in the form `binary` selects.
class MergedPointWriter {
 public:
  MergedPointWriter(ByteWriter& out, const RawFileInfo& info1, const RawFileInfo& info2,
                    int binary);

  // x and source 1's values from `one`, source 2's values from `two`.
  void Write(const Point& one, const Point& two);
  // The same at x taken from source 2 (its imaginary part 0).
  void WriteAt(double x, const Point& one, const Point& two);

  // Points written so far.
  int count() const { return number_; }
  // Bytes of one merged point in binary form.
  std::size_t BinaryPointSize() const { return form_.size; }

 private:
  ByteWriter& out_;
  RawFileInfo info1_;
  RawFileInfo info2_;  // source 2's record in source 1's number width
  int binary_;
  MergedBinaryForm form_;
  Point at_;  // source 1's values at a given x
  int number_ = 0;
};

// Source 2's values at x: its current point where that lies at x, or where
// its previous point has the same x (it has not started yet, or it has
// ended); else interpolated between the two into `result`, through `polar`.
const Point& ValuesAt(double x, const SweepReader& source, Point& result, int interpMode,
                      PolarCache& polar);

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_MERGE_SOURCES_H_
