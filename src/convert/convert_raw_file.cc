#include "convert/convert_raw_file.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/byte_io.h"
#include "io/console.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw/header_writer.h"
#include "raw/output_record.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/work_files.h"

namespace tracemill {

namespace {

// ---- output header ----

// Copies the header work file to `out` as the header of an output file of
// `count` points: in the output's data form, its offset line (the offset, or
// zero when it has moved into the x values), every variable line in tab form,
// the x axis's with its further words when `xAxisWords`.
void WriteOutputHeader(const std::string& headerFile, ByteWriter& out, const RawFileInfo& info,
                       const RawFileInfo& outInfo, int zeroOffset, long long count,
                       bool xAxisWords) {
  ByteReader in;
  OpenWorkFile(in, headerFile);
  HeaderEdits edits;
  edits.pointCount = count;
  edits.offset = zeroOffset == 1 ? 0.0 : info.offset;
  edits.marker = DataMarker(outInfo);
  edits.variables = VariableForm::kTabForm;
  edits.doubleFlag = NeedsDoubleFlag(info, outInfo);
  if (xAxisWords) edits.xAxisWords = XAxisWords::kAsRead;
  CopyHeader(in, out, edits);
}

// ---- points ----

// Opens the cleaned work file and moves past its header.
void OpenCleanedPoints(ByteReader& in, const std::string& name, const RawFileInfo& info) {
  OpenWorkFile(in, name);
  SkipHeader(in, DataMarker(info));
}

// True when the output stores points in the very bytes of the cleaned file:
// both binary, of the same value type and width.
bool SameBinaryForm(const RawFileInfo& info, const RawFileInfo& outInfo) {
  return info.binary == 1 && outInfo.binary == 1 &&
         SameLayout(MakeBinaryPointForm(info), MakeBinaryPointForm(outInfo));
}

// Copies `count` points from the cleaned file to the output, text points
// numbered from `number`; returns the number after the last point. Where no
// value changes and both forms are the same binary form, the bytes go over
// unchanged: decoding and encoding them would give the same bytes.
int CopyPoints(ByteReader& in, OutputFile& output, const RawFileInfo& info,
               const RawFileInfo& outInfo, bool zeroOffset, Point& p, int count, int number) {
  if (count <= 0) return number;
  ByteWriter& out = output.out();
  const int binary = outInfo.binary == 1 ? 1 : 0;
  output.RequireRoom(static_cast<std::uint64_t>(count) * LeastPointSize(outInfo, binary));
  if (outInfo.binary == 1) out.Expect(static_cast<std::uint64_t>(count) * BinaryPointSize(outInfo));
  if (!zeroOffset && SameBinaryForm(info, outInfo)) {
    CopyBinaryPoints(in, out, MakeBinaryPointForm(info), static_cast<std::uint64_t>(count));
    return number + count;
  }
  // Text to text, no value changed: the clean-up pass wrote every point of
  // the cleaned file stable, so reading and writing one again gives its
  // bytes, renumbered. All of them, numbered as they are, go over as the
  // rest of the file; others by CopyPoint, which finds them stable.
  const bool copy_text = !zeroOffset && info.binary == 0 && binary == 0;
  if (copy_text && number == 0 && count == info.noPointsNew) {
    const std::int64_t size = in.Size();
    if (size > 0 && static_cast<std::uint64_t>(size) > in.Position()) {
      out.Expect(static_cast<std::uint64_t>(size) - in.Position());
    }
    CopyRest(in, out);
    return count;
  }
  for (int k = 0; k < count; ++k) {
    const std::uint64_t before = out.Written();
    if (copy_text) {
      number = CopyPoint(in, out, info, p, number);
    } else {
      ReadPoint(in, info, p, k);
      if (zeroOffset) p.re[0] += info.offset;  // the real part of x only
      number = WritePoint(out, outInfo, p, number, binary);
    }
    // Text points take about as many bytes as the first, a few more for
    // the longer numbers of later points.
    if (k == 0 && binary == 0) out.ExpectRepeats(before, static_cast<std::uint64_t>(count - 1), 4);
  }
  return number;
}

}  // namespace

bool CanConvertDirectly(const RawFileInfo& info, const RawFileInfo& outInfo, bool zeroOffset,
                        bool perSweep) {
  return !perSweep && !zeroOffset && SameBinaryForm(info, outInfo);
}

std::uint64_t DirectOutputBound(const std::string& headerFile, const RawFileInfo& info,
                                const RawFileInfo& outInfo) {
  ByteReader header;
  OpenWorkFile(header, headerFile);
  const std::int64_t size = header.Size();
  // The output's header lines are the work header's, rewritten a little
  // longer at most: twice their bytes and a page more hold them.
  const std::uint64_t header_bound = 2 * static_cast<std::uint64_t>(size > 0 ? size : 0) + 4096;
  const std::uint64_t points = info.noPoints > 0 ? static_cast<std::uint64_t>(info.noPoints) : 0;
  return header_bound + points * BinaryPointSize(outInfo);
}

std::unique_ptr<CountedOutput> StartDirectOutput(const std::string& outputFile,
                                                 const std::string& headerFile,
                                                 const RawFileInfo& info,
                                                 const RawFileInfo& outInfo, bool xAxisWords) {
  return std::make_unique<CountedOutput>(
      outputFile, CountedOutput::Creation::kNamedFile, info.noPoints,
      [headerFile, info, outInfo, xAxisWords](ByteWriter& out, long long count) {
        WriteOutputHeader(headerFile, out, info, outInfo, 0, count, xAxisWords);
      });
}

void FinishDirectOutput(CountedOutput& out, const std::string& cleanedFile,
                        const std::string& outputFile, const std::string& cleanedHeaderFile,
                        const RawFileInfo& info, const RawFileInfo& outInfo,
                        const SweepTable& sweeps, bool xAxisWords) {
  out.Finish(outInfo.noPointsNew, [&] {
    out.Discard();
    ConvertRawFile(cleanedFile, outputFile, cleanedHeaderFile, info, outInfo, sweeps, false, false,
                   xAxisWords);
  });
}

void ConvertRawFile(const std::string& cleanedFile, const std::string& outputFile,
                    const std::string& headerFile, const RawFileInfo& info,
                    const RawFileInfo& outInfo, const SweepTable& sweeps, bool zeroOffset,
                    bool perSweep, bool xAxisWords) {
  Point p(info.noVariables);
  ByteReader cleaned;

  // One output file: every cleaned point, the sweeps one after the other.
  if (!perSweep) {
    OutputFile out(outputFile);
    WriteOutputHeader(headerFile, out.out(), info, outInfo, zeroOffset, outInfo.noPointsNew,
                      xAxisWords);
    OpenCleanedPoints(cleaned, cleanedFile, info);
    CopyPoints(cleaned, out, info, outInfo, zeroOffset, p, outInfo.noPointsNew, 0);
    out.Place();
    return;
  }

  // One file per sweep, each complete and in place before the next; the
  // cleaned file is read front to back across them.
  for (int s = 1; s <= info.noSweeps; ++s) {
    const int count = SweepLength(sweeps, s - 1);
    OutputFile out(NumberedName(outputFile, s));
    WriteOutputHeader(headerFile, out.out(), info, outInfo, zeroOffset, count, xAxisWords);
    if (s == 1) OpenCleanedPoints(cleaned, cleanedFile, info);
    CopyPoints(cleaned, out, info, outInfo, zeroOffset, p, count, 0);
    out.Place();
  }
}

}  // namespace tracemill
