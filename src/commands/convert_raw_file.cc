#include "commands/convert_raw_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cli/output_check.h"
#include "core/byte_io.h"
#include "core/console.h"
#include "core/format.h"
#include "core/header_copy.h"
#include "core/line_reader.h"
#include "core/point_codec.h"
#include "core/variable_line.h"

namespace tracemill {

namespace {

// ---- output header ----

// The offset line of an output: the offset itself, or zero when there is
// none or it has moved into the x values.
std::string OffsetLine(double offset, int zeroOffset) {
  if (zeroOffset == 1 || offset == 0.0) return "Offset:   0.0000000000000000e+000";
  return Format("%s   %24.16le", "Offset:", offset);
}

// Copies the header work file to `out` with the lines of an output header
// rewritten; `count` is the number of points the output file holds.
void WriteOutputHeader(const std::string& headerFile, ByteWriter& out, const RawFileInfo& info,
                       const RawFileInfo& outInfo, int zeroOffset, long long count) {
  ByteReader in;
  if (!in.Open(headerFile, "r")) FailOpen(headerFile);
  const std::string_view source_marker = DataMarker(info);
  const char* output_marker = DataMarker(outInfo);
  bool in_variables = false;  // after the "Variables:" line
  CopyHeader(in, out, source_marker, [&](std::string& line) {
    std::string_view key = FirstWord(line);
    if (key.empty()) return;
    if (key == source_marker) {
      line = output_marker;  // whatever else stood on the line goes
    } else if (in_variables) {
      RebuildVariableLine(line);
    } else if (key == "Offset:") {
      line = OffsetLine(info.offset, zeroOffset);
    } else if (key == "No.") {
      RewritePointCount(line, count);
    } else if (key == "Variables:") {
      in_variables = true;
    }
  });
}

// ---- points ----

// Opens the cleaned work file and moves past its header.
void OpenCleanedPoints(ByteReader& in, const std::string& name, const RawFileInfo& info) {
  if (!in.Open(name, "rb")) FailOpen(name);
  SkipHeader(in, DataMarker(info));
}

// True when the output stores points in the very bytes of the cleaned file:
// both binary, of the same value type and width.
bool SameBinaryForm(const RawFileInfo& info, const RawFileInfo& outInfo) {
  return info.binary == 1 && outInfo.binary == 1 && IsComplex(info) == IsComplex(outInfo) &&
         info.flagValDouble == outInfo.flagValDouble && info.noVariables == outInfo.noVariables;
}

// Copies `n` bytes as they are; bytes past the end of the file are 0xFF, as
// the point reader has them.
void CopyPointBytes(ByteReader& in, ByteWriter& out, std::uint64_t n) {
  while (n > 0) {
    std::size_t avail = in.Available();
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, kIoBufferSize));
    if (avail == 0) {
      std::memset(out.Reserve(take), 0xFF, take);
      out.Commit(take);
    } else {
      take = std::min(take, avail);
      out.Write(in.Data(), take);
      in.Consume(take);
    }
    n -= take;
  }
}

// Copies `count` points from the cleaned file to the output, text points
// numbered from `number`; returns the number after the last point. Where no
// value changes and both forms are the same binary form, the bytes go over
// unchanged: decoding and encoding them would give the same bytes.
int CopyPoints(ByteReader& in, ByteWriter& out, const RawFileInfo& info,
               const RawFileInfo& outInfo, int zeroOffset, Point& p, int count, int number) {
  if (count <= 0) return number;
  if (outInfo.binary == 1) out.Expect(static_cast<std::uint64_t>(count) * BinaryPointSize(outInfo));
  if (zeroOffset == 0 && SameBinaryForm(info, outInfo)) {
    CopyPointBytes(in, out, static_cast<std::uint64_t>(count) * BinaryPointSize(info));
    return number + count;
  }
  const int binary = outInfo.binary == 1 ? 1 : 0;
  // Text to text, no value changed: the clean-up pass wrote every point of
  // the cleaned file stable, so reading and writing one again gives its
  // bytes, renumbered. All of them, numbered as they are, go over as the
  // rest of the file; others by CopyPoint, which finds them stable.
  const bool copy_text = zeroOffset == 0 && info.binary == 0 && binary == 0;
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
      if (zeroOffset == 1) p.re[0] += info.offset;  // the real part of x only
      number = WritePoint(out, outInfo, p, number, binary);
    }
    // Text points take about as many bytes as the first, a few more for
    // the longer numbers of later points.
    if (k == 0 && binary == 0) out.ExpectRepeats(before, static_cast<std::uint64_t>(count - 1), 4);
  }
  return number;
}

void CreateOutput(ByteWriter& out, const std::string& name) {
  if (!out.Open(name, "wb")) FailOpen(name);
}

}  // namespace

bool CanConvertDirectly(const RawFileInfo& info, const RawFileInfo& outInfo, int zeroOffset,
                        int sweepMode) {
  return sweepMode == 0 && zeroOffset == 0 && SameBinaryForm(info, outInfo);
}

void StartDirectOutput(ByteWriter& out, const std::string& outputFile,
                       const std::string& headerFile, const RawFileInfo& info,
                       const RawFileInfo& outInfo) {
  CreateOutput(out, outputFile);
  WriteOutputHeader(headerFile, out, info, outInfo, 0, info.noPoints);
}

void FinishDirectOutput(ByteWriter& out, const std::string& cleanedFile,
                        const std::string& outputFile, const std::string& headerFile,
                        const RawFileInfo& info, const RawFileInfo& outInfo,
                        const SweepTable& sweeps, int declared) {
  out.Close();
  const int kept = outInfo.noPointsNew;
  if (kept == declared) return;
  if (SameCountLength(kept, declared)) {
    ByteWriter again;
    if (!again.Open(outputFile, "r+b")) FailOpen(outputFile);  // the same bytes over the header
    WriteOutputHeader(headerFile, again, info, outInfo, 0, kept);
    return;
  }
  ConvertRawFile(cleanedFile, outputFile, headerFile, info, outInfo, sweeps, 0, 0);
}

void ConvertRawFile(const std::string& cleanedFile, const std::string& outputFile,
                    const std::string& headerFile, const RawFileInfo& info,
                    const RawFileInfo& outInfo, const SweepTable& sweeps, int zeroOffset,
                    int sweepMode) {
  Point p(info.noVariables);
  ByteReader cleaned;

  // One output file: every cleaned point, the sweeps one after the other.
  if (sweepMode == 0) {
    ByteWriter out;
    CreateOutput(out, outputFile);
    WriteOutputHeader(headerFile, out, info, outInfo, zeroOffset, outInfo.noPointsNew);
    OpenCleanedPoints(cleaned, cleanedFile, info);
    CopyPoints(cleaned, out, info, outInfo, zeroOffset, p, outInfo.noPointsNew, 0);
    return;
  }

  // One file per sweep, each complete and closed before the next; the
  // cleaned file is read front to back across them.
  for (int s = 1; s <= info.noSweeps; ++s) {
    const std::string name = NumberedName(outputFile, s);
    const int count = SweepLength(sweeps, s - 1);
    ByteWriter out;
    CreateOutput(out, name);
    WriteOutputHeader(headerFile, out, info, outInfo, zeroOffset, count);
    if (s == 1) OpenCleanedPoints(cleaned, cleanedFile, info);
    CopyPoints(cleaned, out, info, outInfo, zeroOffset, p, count, 0);
  }
}

}  // namespace tracemill
