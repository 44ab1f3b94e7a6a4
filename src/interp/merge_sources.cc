/*
 * Takes in and checks the two sources of a merge, then writes merged points from pairs of decoded
 * points. The binary form is made once, when the writer is constructed, and Write uses it for each
 * binary point; text points go through the point codec instead. ValuesAt supplies source 2's half
 * of a point at an x of source 1.
 */
#include "interp/merge_sources.h"

#include "core/console.h"
#include "core/format.h"
#include "core/header_copy.h"
#include "core/raw_input.h"
#include "core/run_error.h"
#include "core/source_file.h"
#include "core/work_files.h"
#include "interp/interpolate_point.h"

namespace tracemill {

MergeInputs TakeMergeSources(const MergeOptions& options, std::string_view title) {
  Print(title);
  MergeInputs inputs;
  // Both sources use work file _0 as scratch, so they are taken in one after the other.
  inputs.one = TakeRawInput(ReadableSource(options.source1, kWorkFile5), kWorkFile1, kWorkFile0,
                            options.extension1);
  NotePlots(inputs.one);
  inputs.two = TakeRawInput(ReadableSource(options.source2, kWorkFile6), kWorkFile2, kWorkFile0,
                            options.extension2);
  NotePlots(inputs.two);
  CheckMergeSources(inputs.one.info, inputs.two.info);
  return inputs;
}

void CheckMergeSources(const RawFileInfo& info1, const RawFileInfo& info2) {
  // The merged data are read back under source 1's flags, and every sweep of
  // source 1 needs its partner in source 2.
  if (info1.flagValType != info2.flagValType) {
    Fail(kExitInputError, "\nERROR: Can't merge real data with complex data.\n");
  }
  // Extra sweeps in source 2 pass: 3 against 5 is accepted, 3 against 2 is refused.
  if (info2.noSweeps < info1.noSweeps) {
    Fail(kExitBadRange, Format("\n ERROR: file-2 has fewer x-axis sweeps (%ld) than file-1 (%ld)\n",
                               info2.noSweeps, info1.noSweeps));
  }
}

void FinishMerge(const MergeInputs& inputs, const RawFileInfo& merged) {
  PrintF("\n  X-axis sweeps: %ld\n", inputs.one.info.noSweeps);
  PrintF("\n  %ld points of file-1 and %ld points of file-2 merged to %ld points.\n",
         inputs.one.info.noPoints, inputs.two.info.noPoints, merged.noPoints);
  Print("\n OK\n");
}

void CopyMergedHeader(const std::string& mergedHeaderFile, ByteWriter& out,
                      const HeaderEdits& edits) {
  ByteReader in;
  OpenWorkFile(in, mergedHeaderFile);
  CopyHeader(in, out, edits);
}

MergedPointWriter::MergedPointWriter(ByteWriter& out, const RawFileInfo& info1,
                                     const RawFileInfo& info2, int binary)
    : out_(out), info1_(info1), info2_(info2), binary_(binary), at_(info1.noVariables) {
  // Changes the writer's own copy only, and has to come before the form is made, which takes its
  // sizes from it.
  info2_.flagValDouble = info1.flagValDouble;
  form_ = MakeMergedBinaryForm(info1_, info2_);
}

void MergedPointWriter::Write(const Point& one, const Point& two) {
  if (binary_ != 0) {
    WriteMergedBinaryPoint(out_, form_, one, two);
    ++number_;
    return;
  }
  // Both halves carry the same point number; it moves on only with the value WritePointValues
  // returns.
  WritePoint(out_, info1_, one, number_, binary_);
  number_ = WritePointValues(out_, info2_, two.re.data(), two.im.data(), number_, binary_);
}

MergedBinaryForm MakeMergedBinaryForm(const RawFileInfo& info1, const RawFileInfo& info2) {
  MergedBinaryForm form;
  form.one = MakeBinaryPointForm(info1);
  form.two = MakeBinaryPointForm(info2);
  // Leaves out source 2's x: sources of 3 and 4 variables give 6 values a point.
  form.size = form.one.size + form.two.ValuesSize(1);
  return form;
}

void WriteMergedBinaryPoint(ByteWriter& out, const MergedBinaryForm& form, const Point& one,
                            const Point& two) {
  if (form.size == 0) return;
  // The two encoders together fill exactly the reserved size; the first returns where source 2's
  // values begin.
  char* const p = out.Reserve(form.size);
  char* const rest = form.one.Encode(p, one.re.data(), one.im.data());
  form.two.EncodeFrom(rest, two.re.data(), two.im.data(), 1);
  out.Commit(form.size);
}

// Works on a copy, so that source 1's point keeps its own x.
void MergedPointWriter::WriteAt(double x, const Point& one, const Point& two) {
  at_.re = one.re;
  at_.im = one.im;
  at_.re[0] = x;
  at_.im[0] = 0.0;
  Write(at_, two);
}

// The result refers to the reader's current point or to `result`, so use it before the reader
// moves or `result` is filled again.
const Point& ValuesAt(double x, const SweepReader& source, Point& result, int interpMode,
                      PolarCache& polar) {
  const double xc = source.current.re[0];
  // With previous and current at the same x there is no span to interpolate over, so current is
  // held. With previous at 1 and current at 2, x = 1.5 is interpolated; with both at 2, x = 5
  // gives the current point, whose own x stays 2.
  if (xc == x || source.previous.re[0] == xc) return source.current;
  result.re[0] = x;
  polar.Interpolate(result, interpMode, source.previous, source.current, source.info());
  return result;
}

}  // namespace tracemill
