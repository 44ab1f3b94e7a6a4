#include "interp/merge_sources.h"

#include "cli/option_block.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "core/console.h"
#include "core/header_copy.h"
#include "core/raw_input.h"
#include "interp/interpolate_point.h"

namespace tracemill {

MergeOptions TakeMergeSources(RunState& run, int argc, char** argv, char command,
                              std::string_view title) {
  // 1. Argument count and command.
  if (argc != 7 || !IsCommand(argv[1], command)) FailUsage();
  // 2. Option letters.
  const std::string block = OptionBlock(argv[1], 2);
  const InterpLetters letters = ParseInterpLetters(block);
  MergeOptions options;
  options.binaryOut = HasOption(block, 'a', 2, 4) ? 0 : 1;
  options.interpMode = letters.interpMode;
  options.skipMerge = letters.skipMerge;
  options.overwrite = HasOption(block, 'o', 2, 4);
  // 3.
  Print(title);
  // 4-5. Both sources: header scan and clean-up pass.
  TakeRawInput(argv[2], kWorkFile1, kWorkFile0, run.info1, argv[5], run.nameChars, run.sweeps1);
  TakeRawInput(argv[3], kWorkFile2, kWorkFile0, run.info2, argv[6], run.nameChars, run.sweeps2);
  // The merged data are read back under source 1's flags, and every sweep of
  // source 1 needs its partner in source 2.
  if (run.info1.flagValType != run.info2.flagValType) {
    Print("\nERROR: Can't merge real data with complex data.\n");
    EndRun(kExitInputError);
  }
  if (run.info2.noSweeps < run.info1.noSweeps) {
    PrintF("\n ERROR: file-2 has fewer x-axis sweeps (%ld) than file-1 (%ld)\n",
           run.info2.noSweeps, run.info1.noSweeps);
    EndRun(kExitBadRange);
  }
  return options;
}

void FinishMerge(const RunState& run) {
  PrintF("\n  X-axis sweeps: %ld\n", run.info1.noSweeps);
  PrintF("\n  %ld points of file-1 and %ld points of file-2 merged to %ld points.\n",
         run.info1.noPoints, run.info2.noPoints, run.info3.noPoints);
  Print("\n OK\n");
  EndRun(kExitOk);
}

void CopyMergedHeader(const std::string& mergedHeaderFile, ByteWriter& out,
                      std::string_view marker,
                      const std::function<void(std::string& line)>& rewrite) {
  ByteReader in;
  if (!in.Open(mergedHeaderFile, "r")) FailOpen(mergedHeaderFile);
  CopyHeader(in, out, marker, rewrite);
}

MergedPointWriter::MergedPointWriter(ByteWriter& out, const RawFileInfo& info1,
                                     const RawFileInfo& info2, int binary)
    : out_(out), info1_(info1), info2_(info2), binary_(binary), at_(info1.noVariables) {
  info2_.flagValDouble = info1.flagValDouble;
  form_ = MakeMergedBinaryForm(info1_, info2_);
}

void MergedPointWriter::Write(const Point& one, const Point& two) {
  if (binary_ != 0) {
    WriteMergedBinaryPoint(out_, form_, one, two);
    ++number_;
    return;
  }
  WritePoint(out_, info1_, one, number_, binary_);
  number_ = WritePointValues(out_, info2_, two.re.data(), two.im.data(), number_, binary_);
}

MergedBinaryForm MakeMergedBinaryForm(const RawFileInfo& info1, const RawFileInfo& info2) {
  MergedBinaryForm form;
  form.one = MakeBinaryPointForm(info1);
  form.two = MakeBinaryPointForm(info2);
  form.size = form.one.size + form.two.ValuesSize(1);
  return form;
}

void WriteMergedBinaryPoint(ByteWriter& out, const MergedBinaryForm& form, const Point& one,
                            const Point& two) {
  if (form.size == 0) return;
  char* const p = out.Reserve(form.size);
  char* const rest = form.one.Encode(p, one.re.data(), one.im.data());
  form.two.EncodeFrom(rest, two.re.data(), two.im.data(), 1);
  out.Commit(form.size);
}

void MergedPointWriter::WriteAt(double x, const Point& one, const Point& two) {
  at_.re = one.re;
  at_.im = one.im;
  at_.re[0] = x;
  at_.im[0] = 0.0;
  Write(at_, two);
}

const Point& ValuesAt(double x, const SweepReader& source, Point& result, int interpMode,
                      PolarCache& polar) {
  const double xc = source.current.re[0];
  if (xc == x || source.previous.re[0] == xc) return source.current;
  result.re[0] = x;
  polar.Interpolate(result, interpMode, source.previous, source.current, source.info());
  return result;
}

}  // namespace tracemill
