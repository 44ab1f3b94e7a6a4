#include "interp/equalize_command.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/byte_io.h"
#include "core/console.h"
#include "core/header_writer.h"
#include "core/line_reader.h"
#include "core/output_check.h"
#include "core/output_file.h"
#include "core/output_record.h"
#include "core/point_codec.h"
#include "core/raw_header.h"
#include "core/raw_input.h"
#include "core/run_error.h"
#include "core/source_file.h"
#include "core/work_files.h"
#include "interp/interpolate_point.h"
#include "interp/sweep_reader.h"

namespace tracemill {

namespace {

// ---- the range ----

[[noreturn]] void FailRange(const char* message) { Fail(kExitBadRange, message); }

// A range from the command line: real transient data start at 0 or later and
// end after 0; the range runs in the direction of the data.
void CheckGivenRange(const RawFileInfo& info, double start, double end) {
  if (info.flagValType == kValReal && info.flagSimType == kSimTransient) {
    if (start < 0.0) FailRange("\n ERROR: x-axis start must be >= 0\n");
    if (end <= 0.0) FailRange("\n ERROR: x-axis end must be > 0\n");
  }
  if (!IsReverse(info)) {
    if (end <= start) FailRange("\n ERROR: forward: x-axis end must be > x-axis start\n");
  } else if (end >= start) {
    FailRange("\n ERROR: backward: x-axis end must be < x-axis start\n");
  }
}

// A log grid needs both ends away from 0 and on the same side of it; the
// count of points must fit the header's 32-bit count.
void CheckGrid(const RawFileInfo& info, double start, double end, int stepnum) {
  if (info.flagValXAxis == kAxisLog &&
      (start == 0.0 || end == 0.0 || std::signbit(start) != std::signbit(end))) {
    FailRange("\n ERROR: log x-axis: start and end must be non-zero and of the same sign\n");
  }
  const long long total = static_cast<long long>(info.noSweeps) * (stepnum < 2 ? 2 : stepnum);
  if (total > std::numeric_limits<std::int32_t>::max()) {
    FailRange("\n ERROR: sweeps * stepnum must be < 2147483648\n");
  }
}

// ---- the output ----

// The first line of `header` at or after `from` whose first word is
// `first` and, unless empty, whose second word is `second`, of whatever
// kind; header.size() when there is none.
std::size_t FindLine(const RawHeader& header, std::size_t from, std::string_view first,
                     std::string_view second = {}) {
  for (std::size_t i = from; i < header.size(); ++i) {
    const std::string_view text = header.line(i).text;
    if (FirstWord(text) == first && (second.empty() || NthWord(text, 1) == second)) return i;
  }
  return header.size();
}

// The output header from the cleaned header: its first "No. Points:" line
// gets the count; the lines after the first "Variables:" line behind that
// one are written in tab form, all others as read; the data marker names the
// output's form, also in a header without a "No. Points:" line; with
// `doubleFlag` the "Flags:" line says "double".
void CopyEqualizedHeader(ByteReader& in, ByteWriter& out, long long count, int binaryOut,
                         bool doubleFlag) {
  RawHeader header;
  header.Parse(in);
  const std::size_t end = header.size();
  const std::size_t count_line = FindLine(header, 0, "No.", "Points:");
  const std::size_t after_count = count_line == end ? end : count_line + 1;
  const std::size_t variables_line = FindLine(header, after_count, "Variables:");
  const std::size_t tab_from = variables_line == end ? end : variables_line + 1;

  HeaderEdits as_read;
  as_read.marker = binaryOut == 0 ? "Values:" : "Binary:";
  as_read.doubleFlag = doubleFlag;
  HeaderEdits counted = as_read;
  counted.pointCount = count;
  HeaderEdits tab_form = as_read;
  tab_form.variables = VariableForm::kTabForm;
  HeaderWriter writer(out);
  writer.Write(header, 0, count_line, as_read);
  writer.Write(header, count_line, after_count, counted);
  writer.Write(header, after_count, tab_from, as_read);
  writer.Write(header, tab_from, end, tab_form);
}

// Direction of the sweep: u at or before p.
bool AtOrBefore(double u, double p, bool reverse) { return reverse ? u >= p : u <= p; }

}  // namespace

double EqualizeGrid::At(int k) const {
  if (k >= stepnum - 1) return end;
  if (log) return std::exp(k * step) * start;
  return start + k * step;
}

EqualizeGrid MakeEqualizeGrid(const RawFileInfo& info, int stepnum) {
  EqualizeGrid grid;
  grid.start = info.xAxisEqStart;
  grid.end = info.xAxisEqEnd;
  grid.stepnum = stepnum < 2 ? 2 : stepnum;
  grid.log = info.flagValXAxis == kAxisLog;
  grid.step = grid.log ? std::log(grid.end / grid.start) / (grid.stepnum - 1)
                       : (grid.end - grid.start) / (grid.stepnum - 1);
  return grid;
}

void EqualizeRawFile(const std::string& cleanedFile, const std::string& outputFile, int stepnum,
                     const std::string& headerFile, RawFileInfo& info, const RawFileInfo& outInfo,
                     const SweepTable& sweeps, Interpolation interpolation) {
  const int binaryOut = outInfo.binary == 1 ? 1 : 0;
  const int interpMode = InterpCode(interpolation);
  // Points per sweep, and in all.
  const EqualizeGrid grid = MakeEqualizeGrid(info, stepnum);
  const long long total = static_cast<long long>(info.noSweeps) * grid.stepnum;
  info.noPointsNew = static_cast<std::int32_t>(total);

  // The files; the header of the output.
  SweepReader source(cleanedFile, info, sweeps);
  OutputFile output(outputFile);
  ByteWriter& out = output.out();
  {
    ByteReader header;
    OpenWorkFile(header, headerFile);
    CopyEqualizedHeader(header, out, total, binaryOut, NeedsDoubleFlag(info, outInfo));
  }
  const BinaryPointForm form = MakeBinaryPointForm(outInfo);
  output.RequireRoom(static_cast<std::uint64_t>(total) * LeastPointSize(outInfo, binaryOut));
  if (binaryOut != 0) out.Expect(static_cast<std::uint64_t>(total) * form.size);

  // Every sweep onto the grid. Points of the source go over as their bytes
  // when the source and the output store them alike.
  const bool reverse = IsReverse(info);
  const int binary = binaryOut;
  const bool same_bytes =
      binary != 0 && info.binary == 1 && SameLayout(MakeBinaryPointForm(info), form);
  Point point(info.noVariables);
  PolarCache polar;
  LinearSpan span;
  int number = 0;
  // One output point; a binary one straight into the writer.
  auto write = [&](const Point& p) {
    if (binary != 0) {
      WriteBinaryPoint(out, form, p.re.data(), p.im.data());
      ++number;
    } else {
      number = WritePoint(out, outInfo, p, number, binary);
    }
  };
  // The source's current point as it is: a binary one as its bytes, when the
  // reader still has them.
  auto write_current = [&] {
    const char* bytes = same_bytes ? source.CurrentBytes() : nullptr;
    if (bytes != nullptr) {
      out.Write(bytes, form.size);
      ++number;
    } else {
      write(source.current);
    }
  };
  // A point at grid value x with the values of `values`.
  auto write_at = [&](double x, const Point& values) {
    point.re = values.re;
    point.im = values.im;
    point.re[0] = x;
    point.im[0] = 0.0;
    write(point);
  };
  for (int s = 0; s < info.noSweeps; ++s) {
    // The first point; grid values up to it hold its values.
    source.StartSweep(s);
    int k = 0;
    double x = grid.At(0);
    while (k < grid.stepnum && AtOrBefore(x, source.current.re[0], reverse)) {
      write_at(x, source.current);
      x = grid.At(++k);
    }
    // Each further point: an exact hit as it is, passed grid values
    // interpolated between it and the point before.
    while (!source.AtSweepEnd()) {
      source.Advance();
      const double xc = source.current.re[0];
      if (xc == x) {
        if (k < grid.stepnum) {
          write_current();
          x = grid.At(++k);
        }
      } else if (!AtOrBefore(xc, x, reverse) && k < grid.stepnum) {
        const bool linear = span.Set(source.previous, source.current, interpMode, info);
        const bool vector =
            !linear && polar.SetPair(source.previous, source.current, interpMode, info);
        do {
          point.re[0] = x;
          if (linear) {
            span.At(point);
          } else if (vector) {
            polar.AtPair(point);
          } else {
            polar.Interpolate(point, interpMode, source.previous, source.current, info);
          }
          write(point);
          x = grid.At(++k);
        } while (k < grid.stepnum && AtOrBefore(x, xc, reverse));
      }
    }
    // Grid values beyond the last point hold its values.
    while (k < grid.stepnum) {
      write_at(x, source.current);
      x = grid.At(++k);
    }
  }
  output.Place();
}

void SetEqualizeRange(RawFileInfo& info, const EqualizeOptions& options) {
  if (options.rangeGiven) {
    info.xAxisEqStart = options.rangeStart;
    info.xAxisEqEnd = options.rangeEnd;
    CheckGivenRange(info, info.xAxisEqStart, info.xAxisEqEnd);
  } else {
    info.xAxisEqStart = info.xAxisStart;
    info.xAxisEqEnd = info.xAxisEnd;
  }
  CheckGrid(info, info.xAxisEqStart, info.xAxisEqEnd, options.stepnum);
}

void RunEqualize(const EqualizeOptions& options) {
  Print("\n EQUALIZE(INTERPOLATE) SIMULATION STEPS\n");
  RawInput input = TakeRawInput(ReadableSource(options.source, kWorkFile5), kWorkFile1,
                                kWorkFile0, options.extension);
  NotePlots(input);
  RawFileInfo& info = input.info;
  Print("\n");
  PrintF("  X-axis     start: %le    X-axis     end: %le\n", info.xAxisStart, info.xAxisEnd);
  SetEqualizeRange(info, options);
  PrintF("  X-axis eq. start: %le    X-axis eq. end: %le\n", info.xAxisEqStart, info.xAxisEqEnd);
  PrintF("\n  X-axis    sweeps: %ld\n", info.noSweeps);
  CheckOutput(OutputFilesExist(options.destination, 1, false), options.overwrite);
  EqualizeRawFile(input.workFile, options.destination, options.stepnum, kWorkFile0, info,
                  OutputRecord(info, options.form, options.wide), input.sweeps,
                  options.interpolation);
  PrintF("\n  %ld points equalized(interpolated) to %ld points.\n", info.noPoints,
         info.noPointsNew);
  Print("\n OK\n");
}

}  // namespace tracemill
