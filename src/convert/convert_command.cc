#include "convert/convert_command.h"

#include <cstdint>
#include <memory>
#include <string>

#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "io/console.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw/header_writer.h"
#include "raw/output_record.h"
#include "raw/sweep_table.h"
#include "workspace/counted_output.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

void PrintTitle(Console& console, DataForm form) {
  console.Print(form == DataForm::kAscii ? "\n Convert to ASCII format\n"
                                         : "\n Convert to Binary format\n");
}

// One conversion: the cleaned work file it reads, that file's header alone,
// the output, and how the output differs from the cleaned file beyond its
// record.
struct Conversion {
  std::string cleanedFile;
  std::string headerFile;
  std::string outputFile;   // with perSweep the base of the numbered names
  bool zeroOffset = false;  // the offset added to every x
  bool perSweep = false;    // one file per sweep
  bool xAxisWords = false;  // the x axis's line keeps its further words
};

// The conversion of the cleaned source into the destination.
Conversion ConversionOf(const ConvertOptions& options) {
  return {kWorkFile1,         kWorkFile0,       options.destination,
          options.zeroOffset, options.perSweep, options.wide};
}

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

// Writes conversion.outputFile, or with perSweep its numbered names, one
// per sweep of `sweeps`, from the cleaned work file and its header: the
// plain way. `info` describes the cleaned file, `outInfo` the output (its
// `binary` is the output form).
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

// ---- the direct way ----

// For a binary source written as one binary file without z, whose points
// are the cleaned points as they are: StartDirectOutput creates the output
// with the output header for the declared count of the scanned source (the
// cleaned file's name holds the scanned header before the clean-up pass and
// the same header before the cleaned points after it), and the clean-up
// pass mirrors the kept points into its points(); FinishDirectOutput then
// gives the header the kept count (CountedOutput), or, when that cannot be
// written in place, converts again the plain way (ConvertRawFile).
bool CanConvertDirectly(const Conversion& conversion, const RawFileInfo& info,
                        const RawFileInfo& outInfo) {
  return !conversion.perSweep && !conversion.zeroOffset && SameBinaryForm(info, outInfo);
}

// At least the bytes of the direct way's output: the output header for the
// scanned header, and every declared point of `info` kept. The direct way
// cannot check the output's size before it writes (the kept points are
// counted as they are written), so it is taken only where this much fits
// (HasRoomFor, workspace/output_file.h); otherwise the plain way checks the
// exact size.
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

// True when the direct way serves: the conversion allows it, and the
// destination is a new file, no work file, with room for the bound. An
// existing destination is left to the plain way, which refuses it without o.
bool TakesDirectWay(const WorkSpace& space, const Conversion& conversion, const RawFileInfo& info,
                    const RawFileInfo& outInfo) {
  const std::string& destination = conversion.outputFile;
  return CanConvertDirectly(conversion, info, outInfo) && !FileExists(destination) &&
         !IsWorkFile(space, destination) &&
         HasRoomFor(destination, DirectOutputBound(space, conversion, info, outInfo));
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

}  // namespace

RawInput ConvertSource(WorkSpace& space, const ConvertOptions& options, const SourceFile& source,
                       std::uint64_t plot, const std::function<void(const RawInput&)>& announce) {
  // Header scan and clean-up pass of the source. A binary source written as
  // one new binary file without z gets its output in the same pass: the
  // output's points are the kept points as they are; where the disk may not
  // hold it, the plain way checks the exact size first. It is announced before
  // the output is opened, on this way as on the plain one.
  const Conversion conversion = ConversionOf(options);
  std::unique_ptr<CountedOutput> direct;  // the output made in the same pass
  const RawInput input = TakeRawInput(
      space, source, {conversion.cleanedFile, conversion.headerFile}, "", plot,
      [&](const RawInput& scanned) -> ByteWriter* {
        const RawFileInfo& info = scanned.info;
        const RawFileInfo outInfo = OutputRecord(info, options.form, options.wide);
        if (!TakesDirectWay(space, conversion, info, outInfo)) return nullptr;
        announce(scanned);
        direct = StartDirectOutput(space, conversion, info, outInfo);
        return &direct->points();
      });
  if (direct == nullptr) announce(input);

  // The output keeps the source's description but for its data form (and
  // its width with w); a file of one sweep holds one sweep.
  RawFileInfo outInfo = OutputRecord(input.info, options.form, options.wide);
  if (options.perSweep) outInfo.noSweeps = 1;

  // The conversion; unless it was made with the clean-up pass, the output is
  // first refused if it exists and o is not given.
  if (direct != nullptr) {
    FinishDirectOutput(*direct, space, conversion, input.info, outInfo, input.sweeps);
  } else {
    // One file per sweep: none may be the source, which a run stopped
    // after writing it would lose.
    if (options.perSweep) {
      RefuseNumberedSource(options.destination, input.info.noSweeps, source.path);
    }
    CheckOutput(OutputFilesExist(space, options.destination, input.info.noSweeps, options.perSweep),
                options.overwrite);
    ConvertRawFile(space, conversion, input.info, outInfo, input.sweeps);
  }
  return input;
}

void RunConvert(RunContext& run, const ConvertOptions& options) {
  const SourceFile source = ReadableSource(run.space, options.source, kWorkFile5);
  const RawInput input = ConvertSource(run.space, options, source, 0, [&](const RawInput& scanned) {
    PrintTitle(run.console, options.form);
    NotePlots(run.console, scanned);
  });
  run.console.PrintF("\n  X-axis  sweeps: %ld\n", input.info.noSweeps);
  run.console.PrintF("\n  %ld variables and %ld simulation steps converted.\n",
                     input.info.noVariables, input.info.noPoints);
  WarnDataExtent(run.console, input);
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
