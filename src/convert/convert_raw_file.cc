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

// Copies the conversion's header work file to `out` as the header of an
// output file of `count` points: in the output's data form, its offset line
// (the offset, or zero when it has moved into the x values), every variable
// line in tab form, the x axis's with its further words when the conversion
// keeps them.
void WriteOutputHeader(ByteWriter& out, const WorkSpace& space, const Conversion& conversion,
                       const RawFileInfo& info, const RawFileInfo& outInfo, long long count) {
  ByteReader in;
  OpenWorkFile(space, in, conversion.headerFile);
  HeaderEdits edits;
  edits.pointCount = count;
  edits.offset = conversion.zeroOffset ? 0.0 : info.offset;
  edits.marker = DataMarker(outInfo);
  edits.variables = VariableForm::kTabForm;
  edits.doubleFlag = NeedsDoubleFlag(info, outInfo);
  if (conversion.xAxisWords) edits.xAxisWords = XAxisWords::kAsRead;
  CopyHeader(in, out, edits);
}

// ---- points ----

// Opens the cleaned work file and moves past its header.
void OpenCleanedPoints(const WorkSpace& space, ByteReader& in, const std::string& name,
                       const RawFileInfo& info) {
  OpenWorkFile(space, in, name);
  SkipHeader(in, DataMarker(info));
}

// True when the output stores points in the very bytes of the cleaned file:
// both binary, of the same value type and width.
bool SameBinaryForm(const RawFileInfo& info, const RawFileInfo& outInfo) {
  return info.binary == 1 && outInfo.binary == 1 &&
         SameLayout(MakeBinaryPointForm(info), MakeBinaryPointForm(outInfo));
}

// The points of one output file: `count` points of the cleaned file read
// from `in`, text points numbered from 0.
struct PointCopy {
  const RawFileInfo& info;
  const RawFileInfo& outInfo;
  bool zeroOffset;
  int count;
};

// Copies the points one by one: text points that no value changes as they
// stand (the clean-up pass wrote every point of the cleaned file stable, so
// CopyPoint finds them so), the others read and written again.
void CopyPointByPoint(ByteReader& in, ByteWriter& out, const PointCopy& copy, bool copy_text,
                      Point& p) {
  const RawFileInfo& info = copy.info;
  const int binary = copy.outInfo.binary == 1 ? 1 : 0;
  int number = 0;
  for (int k = 0; k < copy.count; ++k) {
    const std::uint64_t before = out.Written();
    if (copy_text) {
      number = CopyPoint(in, out, info, p, number);
    } else {
      ReadPoint(in, info, p, k);
      if (copy.zeroOffset) p.re[0] += info.offset;  // the real part of x only
      number = WritePoint(out, copy.outInfo, p, number, binary);
    }
    // Text points take about as many bytes as the first, a few more for
    // the longer numbers of later points.
    if (k == 0 && binary == 0) {
      out.ExpectRepeats(before, static_cast<std::uint64_t>(copy.count - 1), 4);
    }
  }
}

// Copies the points of `copy` from the cleaned file to the output. Where no
// value changes and both forms are the same binary form, the bytes go over
// unchanged: decoding and encoding them would give the same bytes.
void CopyPoints(ByteReader& in, OutputFile& output, const PointCopy& copy, Point& p) {
  const RawFileInfo& info = copy.info;
  const RawFileInfo& outInfo = copy.outInfo;
  const int count = copy.count;
  if (count <= 0) return;
  ByteWriter& out = output.out();
  const int binary = outInfo.binary == 1 ? 1 : 0;
  output.RequireRoom(static_cast<std::uint64_t>(count) * LeastPointSize(outInfo, binary));
  if (outInfo.binary == 1) out.Expect(static_cast<std::uint64_t>(count) * BinaryPointSize(outInfo));
  if (!copy.zeroOffset && SameBinaryForm(info, outInfo)) {
    CopyBinaryPoints(in, out, MakeBinaryPointForm(info), static_cast<std::uint64_t>(count));
    return;
  }
  // Text to text, no value changed: all the points, numbered as they are,
  // go over as the rest of the file.
  const bool copy_text = !copy.zeroOffset && info.binary == 0 && binary == 0;
  if (copy_text && count == info.noPointsNew) {
    const std::int64_t size = in.Size();
    if (size > 0 && static_cast<std::uint64_t>(size) > in.Position()) {
      out.Expect(static_cast<std::uint64_t>(size) - in.Position());
    }
    CopyRest(in, out);
    return;
  }
  CopyPointByPoint(in, out, copy, copy_text, p);
}

}  // namespace

bool CanConvertDirectly(const Conversion& conversion, const RawFileInfo& info,
                        const RawFileInfo& outInfo) {
  return !conversion.perSweep && !conversion.zeroOffset && SameBinaryForm(info, outInfo);
}

std::uint64_t DirectOutputBound(const WorkSpace& space, const Conversion& conversion,
                                const RawFileInfo& info, const RawFileInfo& outInfo) {
  ByteReader header;
  OpenWorkFile(space, header, conversion.cleanedFile);
  const std::int64_t size = header.Size();
  // The output's header lines are the work header's, rewritten a little
  // longer at most: twice their bytes and a page more hold them.
  const std::uint64_t header_bound = 2 * static_cast<std::uint64_t>(size > 0 ? size : 0) + 4096;
  const std::uint64_t points = info.noPoints > 0 ? static_cast<std::uint64_t>(info.noPoints) : 0;
  return header_bound + points * BinaryPointSize(outInfo);
}

std::unique_ptr<CountedOutput> StartDirectOutput(WorkSpace& space, const Conversion& conversion,
                                                 const RawFileInfo& info,
                                                 const RawFileInfo& outInfo) {
  // The header as the scan copied it, under the cleaned file's name.
  Conversion scanned = conversion;
  scanned.headerFile = conversion.cleanedFile;
  return std::make_unique<CountedOutput>(
      space, conversion.outputFile, CountedOutput::Creation::kNamedFile, info.noPoints,
      [&space, scanned, info, outInfo](ByteWriter& out, long long count) {
        WriteOutputHeader(out, space, scanned, info, outInfo, count);
      });
}

void FinishDirectOutput(CountedOutput& out, WorkSpace& space, const Conversion& conversion,
                        const RawFileInfo& info, const RawFileInfo& outInfo,
                        const SweepTable& sweeps) {
  out.Finish(outInfo.noPointsNew, [&] {
    out.Discard();
    ConvertRawFile(space, conversion, info, outInfo, sweeps);
  });
}

void ConvertRawFile(WorkSpace& space, const Conversion& conversion, const RawFileInfo& info,
                    const RawFileInfo& outInfo, const SweepTable& sweeps) {
  Point p(info.noVariables);
  ByteReader cleaned;

  // One output file: every cleaned point, the sweeps one after the other.
  if (!conversion.perSweep) {
    OutputFile out(space, conversion.outputFile);
    WriteOutputHeader(out.out(), space, conversion, info, outInfo, outInfo.noPointsNew);
    OpenCleanedPoints(space, cleaned, conversion.cleanedFile, info);
    CopyPoints(cleaned, out, {info, outInfo, conversion.zeroOffset, outInfo.noPointsNew}, p);
    out.Place();
    return;
  }

  // One file per sweep, each complete and in place before the next; the
  // cleaned file is read front to back across them.
  for (int s = 1; s <= info.noSweeps; ++s) {
    const int count = SweepLength(sweeps, s - 1);
    OutputFile out(space, NumberedName(conversion.outputFile, s));
    WriteOutputHeader(out.out(), space, conversion, info, outInfo, count);
    if (s == 1) OpenCleanedPoints(space, cleaned, conversion.cleanedFile, info);
    CopyPoints(cleaned, out, {info, outInfo, conversion.zeroOffset, count}, p);
    out.Place();
  }
}

}  // namespace tracemill
