// What merge (-m) and n-merge (-n) share: their options, the taking in of
// both sources and the report at the end, the writer of merged points (with
// the values of source 2 at an x of source 1), and the copy of the merged
// header into the output.
//
// A merged point is x and source 1's variables (written under source 1's
// record), then source 2's variables without its x (written under source 2's
// record in source 1's number width, since the merged file is read back
// under source 1's flags).
#ifndef TRACEMILL_MERGE_MERGE_SOURCES_H_
#define TRACEMILL_MERGE_MERGE_SOURCES_H_

#include <string>
#include <string_view>

#include "intake/raw_input.h"
#include "interp/interpolate_point.h"
#include "interp/point_path.h"
#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "points/point_codec.h"
#include "raw/data_form.h"
#include "raw/header_writer.h"
#include "raw/raw_file_info.h"
#include "workspace/run_context.h"
#include "workspace/work_space.h"

namespace tracemill {

// The command line of merge and n-merge:
//   -m[o][a|b][l|v][w] source1 source2 destination extension1 extension2
struct MergeOptions {
  std::string source1;
  std::string source2;
  std::string destination;
  std::string extension1;                                // added to the variable names of source 1
  std::string extension2;                                // and of source 2
  DataForm form = DataForm::kBinary;                     // a: ASCII
  bool wide = false;  // w: binary real values in double width (raw/output_record.h)
  Interpolation interpolation = Interpolation::kVector;  // l, v, ...
  bool skipMerge = false;  // c, d, s, t: the header and the check only
  bool overwrite = false;  // o
};

// The two sources after the header scan and the clean-up pass.
struct MergeInputs {
  RawInput one;
  RawInput two;
};

/// Prints `title` to the run's console, then takes in both sources (work files _1 and _2, scratch
/// _0) with their name extensions, each followed by its note when it holds
/// several plots (NotePlots), and checks them (CheckMergeSources).
/// Throws a RunError for a source that is refused or that cannot be paired.
MergeInputs TakeMergeSources(RunContext& run, const MergeOptions& options, std::string_view title);

/// Refuses sources of different value types ("\nERROR: Can't merge real
/// data with complex data.\n", exit code 1) and a source 2 with fewer sweeps
/// than source 1 (exit code 3).
void CheckMergeSources(const RawFileInfo& info1, const RawFileInfo& info2);

/// Prints the sweeps and point counts of a merge, and "\n OK\n", to
/// `console`.
void FinishMerge(Console& console, const MergeInputs& inputs, const RawFileInfo& merged);

// Where a merge writes: the destination and the merged header it starts
// with (work file _12), in the output's form (its binary real values in
// double width with `wide`), by the interpolation asked for, the fastest
// way or the plain one.
struct MergeOutput {
  std::string file;
  std::string headerFile;
  DataForm form = DataForm::kBinary;
  bool wide = false;
  Interpolation interpolation = Interpolation::kVector;
  PointPath path = PointPath::kFastest;
};

// What tells the merge and the n-merge apart: their title, how they write
// the merged header and record, and how they write the output from them.
struct MergeSteps {
  std::string_view title;
  void (*writeHeader)(WorkSpace& space, const RawInput& one, const RawInput& two,
                      const MergeOutput& output, RawFileInfo& merged);
  void (*writeOutput)(WorkSpace& space, const MergeInputs& inputs, const MergeOutput& output,
                      RawFileInfo& merged);
};

/// The route of both: takes in the sources (TakeMergeSources), writes the
/// merged header (work file _12), refuses an existing destination without
/// o, writes the destination unless the letters skip it, and prints the
/// counts (FinishMerge), in the run's work space and on its console. Throws
/// as those steps do.
void RunMergeSteps(RunContext& run, const MergeOptions& options, const MergeSteps& steps);

// Copies the merged header file into `out`, up to and including its data
// marker, with `edits`.
void CopyMergedHeader(const WorkSpace& space, const std::string& mergedHeaderFile, ByteWriter& out,
                      const HeaderEdits& edits = {});

// The plain way of MergedPointWriter for binary output: one merged point,
// x and source 1's values from `one` in `form.one`, source 2's values from
// `two` in `form.two` (source 2's form in source 1's number width), encoded
// into one reserved stretch of `out`; the same bytes as WritePoint followed
// by WritePointValues. The form is worked out once per pass.
struct MergedBinaryForm {
  BinaryPointForm one;   // x and source 1's values
  BinaryPointForm two;   // source 2's values; its x is not written
  std::size_t size = 0;  // the whole merged point
};
MergedBinaryForm MakeMergedBinaryForm(const RawFileInfo& info1, const RawFileInfo& info2);
void WriteMergedBinaryPoint(ByteWriter& out, const MergedBinaryForm& form, const Point& one,
                            const Point& two);

// Writes merged points numbered from 0 in the form `binary` selects, from
// the points the two sweep readers stand at. A merged point is x and source
// 1's values, then source 2's values; each of its calls names where they
// come from.
//
// The fastest way, for binary output: a source's values that are written as
// they are go over as the reader's bytes (changed to the output's number
// width where that differs), interpolated ones are computed from the
// bytes (BinaryInterpolator, BinaryVectorSpan for the vector mode of complex
// data), and only points read as text go through decoded points. The plain
// way decodes and encodes every point (WritePoint, WritePointValues).
class MergedPointWriter {
 public:
  /// Writes into `out` from the points `one` and `two` stand at, in the
  /// form, width and interpolation of `output`, the fastest way or the plain
  /// one as it says; source 1's record as the output stores it
  /// (OutputRecord) sets the merged point's number width.
  MergedPointWriter(ByteWriter& out, SweepReader& one, SweepReader& two,
                    const MergeOutput& output);

  /// At source 1's x: both current points' values.
  void Both() {
    if (!fast_) return PlainBoth();
    PutTwo(PutOne(Start()));
    Finish();
  }
  /// At x (source 2's; its imaginary part 0): source 1's current values,
  /// held, and source 2's current values.
  void HoldOne(double x) {
    if (!fast_) return PlainHoldOne(x);
    PutTwo(PutOneHeld(Start(), x));
    Finish();
  }
  /// At source 1's x: its current values, and source 2's at that x: its
  /// current values where they lie at that x or where its previous point
  /// has the same x as its current one (nothing to interpolate between),
  /// else interpolated between the two.
  void OneWithTwoAt() {
    if (!fast_) return PlainOneWithTwoAt();
    PutTwoAt(PutOne(Start()), one_.x());
    Finish();
  }
  /// At x (source 2's; its imaginary part 0): source 1 interpolated between
  /// its previous and current point, and source 2's current values.
  void BetweenOne(double x) {
    if (!fast_) return PlainBetweenOne(x);
    PutTwo(PutOneBetween(Start(), x));
    Finish();
  }

  /// Points written so far.
  int count() const { return number_; }
  /// Bytes of one merged point in binary form.
  std::size_t BinaryPointSize() const { return form_.size; }

 private:
  // The plain way: each merged point from decoded points, written by the
  // point codec's forms (WritePoints).
  void PlainBoth();
  void PlainHoldOne(double x);
  void PlainOneWithTwoAt();
  void PlainBetweenOne(double x);
  void WritePoints(const Point& one, const Point& two);
  // Source 2 at x as OneWithTwoAt takes it, through the decoded points.
  const Point& TwoAt(double x);

  // The fastest way: a merged point in one reserved stretch of the output,
  // its pieces each written at `p`, returning their end: x and source 1's
  // values as read, held at x, interpolated at x; source 2's values as
  // read, at x as OneWithTwoAt takes it, interpolated at x. The pieces take
  // the reader's bytes where they can and call the Encode and Decoded
  // functions where they cannot.
  char* Start() { return out_.Reserve(form_.size); }
  void Finish() {
    out_.Commit(form_.size);
    ++number_;
  }
  char* PutOne(char* p) {
    if (!one_.binary()) return EncodeOne(p);
    CopyValueBytes(p, one_.currentBytes(), form_.one.XSize());
    return PutOneValues(p + form_.one.XSize());
  }
  char* PutOneHeld(char* p, double x) {
    if (!one_.binary()) return EncodeOneHeld(p, x);
    return PutOneValues(form_.one.EncodeX(p, x));
  }
  // Source 1's current values after its x, in the output's number width.
  char* PutOneValues(char* p) {
    const BinaryPointForm& read = one_.form();
    return ConvertBinaryValues(p, form_.one.values, one_.currentBytes() + read.XSize(),
                               read.values, form_.one.noVariables - 1);
  }
  char* PutOneBetween(char* p, double x) {
    if (vector1_) {
      char* end = VectorBetween(form_.one.EncodeX(p, x), x, one_, span1_);
      if (end != nullptr) return end;
    }
    if (!bytes1_) return DecodedOneBetween(p, x);
    const BinaryPointForm& form = form_.one;
    p = form.EncodeX(p, x);
    const std::size_t skip = form.XSize();
    return interpolate1_(p, one_.previousBytes() + skip, one_.currentBytes() + skip,
                         form.noVariables - 1, {x, one_.previousX(), one_.x()});
  }
  char* PutTwo(char* p) {
    if (!two_.binary()) return EncodeTwo(p);
    const BinaryPointForm& read = two_.form();
    return ConvertBinaryValues(p, form_.two.values, two_.currentBytes() + read.XSize(),
                               read.values, form_.two.noVariables - 1);
  }
  char* PutTwoAt(char* p, double x) {
    if (two_.x() == x || two_.previousX() == two_.x()) return PutTwo(p);
    if (vector2_) {
      char* end = VectorBetween(p, x, two_, span2_);
      if (end != nullptr) return end;
    }
    if (!bytes2_) return DecodedTwoBetween(p, x);
    const std::size_t skip = two_.form().XSize();
    return interpolate2_(p, two_.previousBytes() + skip, two_.currentBytes() + skip,
                         form_.two.noVariables - 1, {x, two_.previousX(), two_.x()});
  }
  // The values after x of `source` at x, in the vector mode, from the bytes
  // of its previous and current point; null where the span leaves them to
  // the decoded points.
  static char* VectorBetween(char* p, double x, const SweepReader& source,
                             BinaryVectorSpan& span) {
    const std::size_t skip = source.form().XSize();
    span.Set(source.previousBytes() + skip, source.previousNumber(), source.previousX(),
             source.currentBytes() + skip, source.number(), source.x());
    return span.At(p, x);
  }
  char* EncodeOne(char* p);
  char* EncodeOneHeld(char* p, double x);
  char* DecodedOneBetween(char* p, double x);
  char* EncodeTwo(char* p);
  char* DecodedTwoBetween(char* p, double x);

  ByteWriter& out_;
  SweepReader& one_;
  SweepReader& two_;
  RawFileInfo info1_;  // source 1's record as the output stores it
  RawFileInfo info2_;  // source 2's record in that number width
  int binary_;
  int interpMode_;
  MergedBinaryForm form_;
  bool fast_;             // binary output the fastest way
  bool bytes1_, bytes2_;    // interpolated from the bytes, source 1 and 2
  bool vector1_, vector2_;  // the same in the vector mode
  BinaryInterpolator interpolate1_, interpolate2_;
  BinaryVectorSpan span1_, span2_;
  Point at_;   // source 1's values at a given x
  Point at1_;  // source 1 interpolated
  Point at2_;  // source 2 interpolated
  PolarCache polar1_, polar2_;
  int number_ = 0;
};

}  // namespace tracemill

#endif  // TRACEMILL_MERGE_MERGE_SOURCES_H_
