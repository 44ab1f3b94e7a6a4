#include "interp/equalize_command.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "cli/option_block.h"
#include "cli/output_check.h"
#include "cli/routes.h"
#include "cli/work_files.h"
#include "core/byte_io.h"
#include "core/console.h"
#include "core/header_writer.h"
#include "core/line_reader.h"
#include "core/number_text.h"
#include "core/point_codec.h"
#include "core/raw_header.h"
#include "core/raw_input.h"
#include "interp/interpolate_point.h"
#include "interp/sweep_reader.h"

namespace tracemill {

namespace {

// ---- command line ----

// stepnum as "%ld" reads it, into 32 bits; a text that is no number is 0.
int ScanStepCount(const char* text) {
  long long v = 0;
  if (ScanLong(text, text + std::strlen(text), &v) == nullptr) return 0;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(v);
}

// An x value as "%le" reads it; a text that is no number is 0.
double ScanRangeValue(const char* text) {
  double v = 0.0;
  if (ScanDouble(text, text + std::strlen(text), &v) == nullptr) return 0.0;
  return v;
}

[[noreturn]] void FailRange(const char* message) {
  Print(message);
  EndRun(kExitBadRange);
}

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
// output's form, also in a header without a "No. Points:" line.
void CopyEqualizedHeader(ByteReader& in, ByteWriter& out, long long count, int binaryOut) {
  RawHeader header;
  header.Parse(in);
  const std::size_t end = header.size();
  const std::size_t count_line = FindLine(header, 0, "No.", "Points:");
  const std::size_t after_count = count_line == end ? end : count_line + 1;
  const std::size_t variables_line = FindLine(header, after_count, "Variables:");
  const std::size_t tab_from = variables_line == end ? end : variables_line + 1;

  HeaderEdits as_read;
  as_read.marker = binaryOut == 0 ? "Values:" : "Binary:";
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
                     const std::string& headerFile, RawFileInfo& info, const SweepTable& sweeps,
                     int binaryOut, int interpMode) {
  // 1. Points per sweep, and in all.
  const EqualizeGrid grid = MakeEqualizeGrid(info, stepnum);
  const long long total = static_cast<long long>(info.noSweeps) * grid.stepnum;
  info.noPointsNew = static_cast<std::int32_t>(total);

  // 2-10. The files; the header of the output.
  SweepReader source(cleanedFile, info, sweeps);
  ByteWriter out;
  if (!out.Open(outputFile, "wb")) FailOpen(outputFile);
  {
    ByteReader header;
    if (!header.Open(headerFile, "r")) FailOpen(headerFile);
    CopyEqualizedHeader(header, out, total, binaryOut);
  }
  if (binaryOut != 0) out.Expect(static_cast<std::uint64_t>(total) * MakeBinaryPointForm(info).size);

  // 11. Every sweep onto the grid.
  const bool reverse = IsReverse(info);
  const int binary = binaryOut != 0 ? 1 : 0;
  const BinaryPointForm form = MakeBinaryPointForm(info);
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
      number = WritePoint(out, info, p, number, binary);
    }
  };
  // The source's current point as it is: a binary one as its bytes, when the
  // reader still has them.
  auto write_current = [&] {
    const char* bytes = source.CurrentBytes();
    if (binary != 0 && bytes != nullptr) {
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
    // 11.1-11.2 The first point; grid values up to it hold its values.
    source.StartSweep(s);
    int k = 0;
    double x = grid.At(0);
    while (k < grid.stepnum && AtOrBefore(x, source.current.re[0], reverse)) {
      write_at(x, source.current);
      x = grid.At(++k);
    }
    // 11.3 Each further point: an exact hit as it is, passed grid values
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
    // 11.4 Grid values beyond the last point hold its values.
    while (k < grid.stepnum) {
      write_at(x, source.current);
      x = grid.At(++k);
    }
  }
  // 12. The files close as they go out of scope.
}

void RunEqualize(RunState& run, int argc, char** argv) {
  // 1. Argument count and command.
  if (argc < 5 || argc > 8 || !IsCommand(argv[1], 'e')) FailUsage();
  // 2. Option letters; the arguments by their count.
  const std::string block = OptionBlock(argv[1], 2);
  const int binaryOut = HasOption(block, 'a', 2, 4) ? 0 : 1;
  const int interpMode = ParseInterpLetters(block).interpMode;
  const bool overwrite = HasOption(block, 'o', 2, 4);
  const int stepnum = ScanStepCount(argv[4]);
  const char* extension = argc == 6 || argc == 8 ? argv[5] : "";
  const bool range_given = argc >= 7;
  const char* start_text = argc == 7 ? argv[5] : argc == 8 ? argv[6] : "";
  const char* end_text = argc == 7 ? argv[6] : argc == 8 ? argv[7] : "";
  RawFileInfo& info = run.info1;

  // 3.
  Print("\n EQUALIZE(INTERPOLATE) SIMULATION STEPS\n");
  // 4. Header scan and clean-up pass.
  TakeRawInput(argv[2], kWorkFile1, kWorkFile0, info, extension, run.nameChars, run.sweeps1);
  // 5.
  Print("\n");
  PrintF("  X-axis     start: %le    X-axis     end: %le\n", info.xAxisStart, info.xAxisEnd);
  // 6. The range: the file's own, or the command line's after its checks.
  if (range_given) {
    info.xAxisEqStart = ScanRangeValue(start_text);
    info.xAxisEqEnd = ScanRangeValue(end_text);
    CheckGivenRange(info, info.xAxisEqStart, info.xAxisEqEnd);
  } else {
    info.xAxisEqStart = info.xAxisStart;
    info.xAxisEqEnd = info.xAxisEnd;
  }
  CheckGrid(info, info.xAxisEqStart, info.xAxisEqEnd, stepnum);
  // 7.
  PrintF("  X-axis eq. start: %le    X-axis eq. end: %le\n", info.xAxisEqStart, info.xAxisEqEnd);
  PrintF("\n  X-axis    sweeps: %ld\n", info.noSweeps);
  // 8.
  CheckOutput('e', FileExists(argv[3]), overwrite);
  // 9.
  EqualizeRawFile(kWorkFile1, argv[3], stepnum, kWorkFile0, info, run.sweeps1, binaryOut,
                  interpMode);
  // 10.
  PrintF("\n  %ld points equalized(interpolated) to %ld points.\n", info.noPoints, info.noPointsNew);
  Print("\n OK\n");
  EndRun(kExitOk);
}

}  // namespace tracemill
