/*
 * Carries out the steps common to both merges and encodes the merged points whose values do not
 * pass through as raw bytes. RunMergeSteps takes in the sources, has one callback write the merged
 * header and fill the merged record, and has another write the output from them. MergedPointWriter
 * keeps references to two sweep readers and writes from wherever they stand, so its caller must
 * advance them between points. The functions with Plain in their names build whole points, while
 * the Encode and Decoded ones fill part of a stretch that Start has reserved and Finish commits.
 */
#include "merge/merge_sources.h"

#include "intake/raw_input.h"
#include "interp/interpolate_point.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "raw/header_copy.h"
#include "raw/output_record.h"
#include "workspace/output_check.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

MergeInputs TakeMergeSources(RunContext& run, const MergeOptions& options, std::string_view title) {
  WorkSpace& space = run.space;
  run.console.Print(title);
  MergeInputs inputs;
  inputs.one = TakeRawInput(space, ReadableSource(space, options.source1, kWorkFile5),
                            {kWorkFile1, kWorkFile0}, options.extension1);
  NotePlots(run.console, inputs.one);
  // Both intakes are given kWorkFile0, so source 1 must be taken in completely before source 2
  // starts.
  inputs.two = TakeRawInput(space, ReadableSource(space, options.source2, kWorkFile6),
                            {kWorkFile2, kWorkFile0}, options.extension2);
  NotePlots(run.console, inputs.two);
  CheckMergeSources(inputs.one.info, inputs.two.info);
  return inputs;
}

void CheckMergeSources(const RawFileInfo& info1, const RawFileInfo& info2) {
  // The merged data are read back under source 1's flags, and every sweep of
  // source 1 needs its partner in source 2.
  if (info1.flagValType != info2.flagValType) {
    Fail(kExitInputError, "\nERROR: Can't merge real data with complex data.\n");
  }
  // Extra sweeps in source 2 are accepted: 3 sweeps in source 1 pair with 5 in source 2, but 5
  // with 3 is refused.
  if (info2.noSweeps < info1.noSweeps) {
    Fail(kExitBadRange, Format("\n ERROR: file-2 has fewer x-axis sweeps (%ld) than file-1 (%ld)\n",
                               info2.noSweeps, info1.noSweeps));
  }
}

void FinishMerge(Console& console, const MergeInputs& inputs, const RawFileInfo& merged) {
  console.PrintF("\n  X-axis sweeps: %ld\n", inputs.one.info.noSweeps);
  console.PrintF("\n  %ld points of file-1 and %ld points of file-2 merged to %ld points.\n",
                 inputs.one.info.noPoints, inputs.two.info.noPoints, merged.noPoints);
  WarnDataExtent(console, inputs.one);
  WarnDataExtent(console, inputs.two, "source 2: ");
  console.Print("\n OK\n");
}

void RunMergeSteps(RunContext& run, const MergeOptions& options, const MergeSteps& steps) {
  WorkSpace& space = run.space;
  const MergeInputs inputs = TakeMergeSources(run, options, steps.title);
  const MergeOutput output{options.destination, kWorkFile12, options.form, options.wide,
                           options.interpolation};
  RawFileInfo merged;
  steps.writeHeader(space, inputs.one, inputs.two, output, merged);
  // Checked before writeOutput touches the destination, so a refused file keeps its contents. The
  // check also runs when the merge itself is skipped.
  CheckOutput(OutputFilesExist(space, options.destination, 1, false), options.overwrite);
  // When this is skipped, the report below shows the count the header step left in `merged`;
  // WriteMergedHeader, for one, leaves the sum, so 100 and 50 points give 150.
  if (!options.skipMerge) steps.writeOutput(space, inputs, output, merged);
  FinishMerge(run.console, inputs, merged);
}

// `out` stays open, so points can follow directly behind the marker.
void CopyMergedHeader(const WorkSpace& space, const std::string& mergedHeaderFile, ByteWriter& out,
                      const HeaderEdits& edits) {
  ByteReader in;
  OpenWorkFile(space, in, mergedHeaderFile);
  CopyHeader(in, out, edits);
}

MergedBinaryForm MakeMergedBinaryForm(const RawFileInfo& info1, const RawFileInfo& info2) {
  MergedBinaryForm form;
  form.one = MakeBinaryPointForm(info1);
  form.two = MakeBinaryPointForm(info2);
  // Source 2 counts from index 1, without its x: 3 and 4 variables give 3 + 3 = 6 values per
  // point.
  form.size = form.one.size + form.two.ValuesSize(1);
  return form;
}

void WriteMergedBinaryPoint(ByteWriter& out, const MergedBinaryForm& form, const Point& one,
                            const Point& two) {
  if (form.size == 0) return;
  char* const p = out.Reserve(form.size);
  // Encode returns the end of source 1's part, which is where source 2's values must begin.
  // Together they have to fill exactly the size committed below.
  char* const rest = form.one.Encode(p, one.re.data(), one.im.data());
  form.two.EncodeFrom(rest, two.re.data(), two.im.data(), 1);
  out.Commit(form.size);
}

namespace {

// `info` in the number width of `width`.
RawFileInfo WidthOf(RawFileInfo info, const RawFileInfo& width) {
  info.flagValDouble = width.flagValDouble;
  return info;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones read earlier ones:
// info2_ needs info1_, form_ needs both, and vector1_ needs bytes1_. Keep that order when adding
// fields. For each source the bytes and vector flags are never both set; with neither,
// interpolation uses decoded points.
MergedPointWriter::MergedPointWriter(ByteWriter& out, SweepReader& one, SweepReader& two,
                                     const MergeOutput& output)
    : out_(out),
      one_(one),
      two_(two),
      info1_(OutputRecord(one.info(), output.form, output.wide)),
      info2_(WidthOf(two.info(), info1_)),
      binary_(BinaryField(output.form) != 0 ? 1 : 0),
      interpMode_(InterpCode(output.interpolation)),
      form_(MakeMergedBinaryForm(info1_, info2_)),
      fast_(binary_ != 0 && output.path == PointPath::kFastest),
      bytes1_(one_.binary() && InterpolatesBinary(one_.info(), interpMode_)),
      bytes2_(two_.binary() && InterpolatesBinary(two_.info(), interpMode_)),
      vector1_(one_.binary() && !bytes1_ && IsComplex(one_.info())),
      vector2_(two_.binary() && !bytes2_ && IsComplex(two_.info())),
      interpolate1_(one_.form().values, form_.one.values, interpMode_),
      interpolate2_(two_.form().values, form_.two.values, interpMode_),
      span1_(form_.one.noVariables - 1),
      span2_(form_.two.noVariables - 1),
      at_(info1_.noVariables),
      at1_(info1_.noVariables),
      at2_(info2_.noVariables) {}

void MergedPointWriter::WritePoints(const Point& one, const Point& two) {
  if (binary_ != 0) {
    WriteMergedBinaryPoint(out_, form_, one, two);
    ++number_;
    return;
  }
  WritePoint(out_, info1_, one, number_, binary_);
  // In text form the running number comes back from this call, so it is not incremented here as in
  // the binary branch.
  number_ = WritePointValues(out_, info2_, two.re.data(), two.im.data(), number_, binary_);
}

// The result refers to the reader's own point or to at2_, so use it before the reader moves or
// at2_ is filled again. With source 2 at 1.0 and 2.0, x = 1.5 interpolates and x = 2.0 takes the
// current point.
const Point& MergedPointWriter::TwoAt(double x) {
  if (two_.x() == x || two_.previousX() == two_.x()) return two_.current();
  at2_.re[0] = x;
  polar2_.Interpolate(at2_, interpMode_, two_.previous(), two_.current(), two_.info());
  return at2_;
}

void MergedPointWriter::PlainBoth() { WritePoints(one_.current(), two_.current()); }

void MergedPointWriter::PlainHoldOne(double x) {
  const Point& one = one_.current();
  // Copied so that the new x does not alter the reader's current point, whose values may be held
  // for further points.
  at_.re = one.re;
  at_.im = one.im;
  at_.re[0] = x;
  at_.im[0] = 0.0;
  WritePoints(at_, two_.current());
}

void MergedPointWriter::PlainOneWithTwoAt() { WritePoints(one_.current(), TwoAt(one_.x())); }

void MergedPointWriter::PlainBetweenOne(double x) {
  // Interpolate gets the wanted x only through the point it fills, so it must be set first.
  at1_.re[0] = x;
  polar1_.Interpolate(at1_, interpMode_, one_.previous(), one_.current(), one_.info());
  WritePoints(at1_, two_.current());
}

char* MergedPointWriter::EncodeOne(char* p) {
  const Point& one = one_.current();
  return form_.one.Encode(p, one.re.data(), one.im.data());
}

char* MergedPointWriter::EncodeOneHeld(char* p, double x) {
  const Point& one = one_.current();
  // Values start at index 1 because `x` replaces the current point's own x.
  return form_.one.EncodeFrom(form_.one.EncodeX(p, x), one.re.data(), one.im.data(), 1);
}

// Reached for text sources, for modes not computed from bytes, and when the vector span returns
// null.
char* MergedPointWriter::DecodedOneBetween(char* p, double x) {
  at1_.re[0] = x;
  polar1_.Interpolate(at1_, interpMode_, one_.previous(), one_.current(), one_.info());
  return form_.one.EncodeFrom(form_.one.EncodeX(p, x), at1_.re.data(), at1_.im.data(), 1);
}

char* MergedPointWriter::EncodeTwo(char* p) {
  const Point& two = two_.current();
  return form_.two.EncodeFrom(p, two.re.data(), two.im.data(), 1);
}

// Does not test for equal x values; PutTwoAt has already ruled out an interval of zero width.
char* MergedPointWriter::DecodedTwoBetween(char* p, double x) {
  at2_.re[0] = x;
  polar2_.Interpolate(at2_, interpMode_, two_.previous(), two_.current(), two_.info());
  return form_.two.EncodeFrom(p, at2_.re.data(), at2_.im.data(), 1);
}

}  // namespace tracemill
