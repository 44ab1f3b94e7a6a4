#include "equalize/equalize_command.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "intake/raw_input.h"
#include "interp/interpolate_point.h"
#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "points/point_codec.h"
#include "raw/header_writer.h"
#include "raw/output_record.h"
#include "raw/raw_header.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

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
// `doubleFlag` the "Flags:" line says "double", with `logGrid` the x axis's
// line, when in tab form, ends in " grid=3".
void CopyEqualizedHeader(ByteReader& in, ByteWriter& out, long long count, int binaryOut,
                         bool doubleFlag, bool logGrid) {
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
  if (logGrid) tab_form.xAxisWords = XAxisWords::kLogGrid;
  HeaderWriter writer(out);
  writer.Write(header, 0, count_line, as_read);
  writer.Write(header, count_line, after_count, counted);
  writer.Write(header, after_count, tab_from, as_read);
  writer.Write(header, tab_from, end, tab_form);
}

// Direction of the sweep: u at or before p.
bool AtOrBefore(double u, double p, bool reverse) { return reverse ? u >= p : u <= p; }

// Writes the equalized points, numbered from 0, in the output's form
// (`outInfo`), from the points the sweep reader stands at.
//
// The fastest way, for binary output from a binary work file: points written
// as they are go over as the reader's bytes (their values widened where the
// output stores doubles the source does not), held values likewise behind
// their grid x, and interpolated ones are computed from the bytes
// (BinaryInterpolator, BinaryVectorSpan for the vector mode of complex
// data). The plain way decodes every point and encodes what it writes.
class EqualizedPointWriter {
 public:
  EqualizedPointWriter(ByteWriter& out, SweepReader& source, const RawFileInfo& outInfo,
                       int interpMode, PointPath path)
      : out_(out),
        source_(source),
        info_(source.info()),
        outInfo_(outInfo),
        binary_(outInfo.binary == 1 ? 1 : 0),
        interpMode_(interpMode),
        form_(MakeBinaryPointForm(outInfo)),
        bytes_(binary_ != 0 && source.binary() && path == PointPath::kFastest),
        kernel_(bytes_ && InterpolatesBinary(info_, interpMode)),
        vectorKernel_(bytes_ && !kernel_ && form_.complex()),
        interpolate_(source.form().values, form_.values, interpMode),
        vectorSpan_(form_.noVariables - 1),
        point_(info_.noVariables) {}

  // At grid value x: the current point's values.
  void Held(double x) {
    if (bytes_) {
      PutValues(form_.EncodeX(out_.Reserve(form_.size), x));
      Commit();
      return;
    }
    const Point& values = source_.current();
    point_.re = values.re;
    point_.im = values.im;
    point_.re[0] = x;
    point_.im[0] = 0.0;
    Write(point_);
  }
  // The current point as it was read.
  void Current() {
    if (bytes_) {
      char* p = out_.Reserve(form_.size);
      CopyValueBytes(p, source_.currentBytes(), form_.XSize());
      PutValues(p + form_.XSize());
      Commit();
      return;
    }
    Write(source_.current());
  }
  // The previous and the current point become the pair Between interpolates in.
  void TakePair() {
    if (kernel_) return;
    if (vectorKernel_) {
      const std::size_t skip = form_.XSize();
      vectorSpan_.Set(source_.previousBytes() + skip, source_.previousNumber(),
                      source_.previousX(), source_.currentBytes() + skip, source_.number(),
                      source_.x());
      decodedPair_ = false;
      return;
    }
    TakeDecodedPair();
  }
  // At grid value x: interpolated in the pair.
  void Between(double x) {
    if (kernel_) {
      char* p = form_.EncodeX(out_.Reserve(form_.size), x);
      const std::size_t skip = form_.XSize();
      interpolate_(p, source_.previousBytes() + skip, source_.currentBytes() + skip,
                   form_.noVariables - 1, {x, source_.previousX(), source_.x()});
      Commit();
      return;
    }
    if (vectorKernel_) {
      if (vectorSpan_.At(form_.EncodeX(out_.Reserve(form_.size), x), x) != nullptr) {
        Commit();
        return;
      }
      if (!decodedPair_) TakeDecodedPair();  // the span leaves it to the decoded points
    }
    point_.re[0] = x;
    if (linear_) {
      span_.At(point_);
    } else if (vector_) {
      polar_.AtPair(point_);
    } else {
      polar_.Interpolate(point_, interpMode_, source_.previous(), source_.current(), info_);
    }
    if (bytes_) {
      form_.Encode(out_.Reserve(form_.size), point_.re.data(), point_.im.data());
      Commit();
      return;
    }
    Write(point_);
  }

 private:
  // The pair through the decoded points.
  void TakeDecodedPair() {
    const Point& a = source_.previous();
    const Point& b = source_.current();
    linear_ = span_.Set(a, b, interpMode_, info_);
    vector_ = !linear_ && polar_.SetPair(a, b, interpMode_, info_);
    decodedPair_ = true;
  }
  // The current point's values after its x, in the output's number form, at `p`.
  void PutValues(char* p) {
    const BinaryPointForm& read = source_.form();
    ConvertBinaryValues(p, form_.values, source_.currentBytes() + read.XSize(), read.values,
                        form_.noVariables - 1);
  }
  void Commit() {
    out_.Commit(form_.size);
    ++number_;
  }
  void Write(const Point& p) {
    if (binary_ != 0) {
      WriteBinaryPoint(out_, form_, p.re.data(), p.im.data());
      ++number_;
    } else {
      number_ = WritePoint(out_, outInfo_, p, number_, binary_);
    }
  }

  ByteWriter& out_;
  SweepReader& source_;
  const RawFileInfo& info_;
  const RawFileInfo& outInfo_;
  const int binary_;
  const int interpMode_;
  const BinaryPointForm form_;  // of the output's points
  const bool bytes_;            // binary points from the reader's bytes
  const bool kernel_;           // interpolated from the bytes
  const bool vectorKernel_;     // the same in the vector mode
  const BinaryInterpolator interpolate_;
  BinaryVectorSpan vectorSpan_;
  Point point_;  // a point written at a grid value
  PolarCache polar_;
  LinearSpan span_;
  bool linear_ = false, vector_ = false;  // the pair's way through decoded points
  bool decodedPair_ = false;              // linear_ and vector_ are the pair's
  int number_ = 0;
};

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

// Sweep `s` of `source` onto the grid, into `writer`.
void EqualizeSweep(SweepReader& source, EqualizedPointWriter& writer, const EqualizeGrid& grid,
                   int s, bool reverse) {
  // The first point; grid values up to it hold its values.
  source.StartSweep(s);
  int k = 0;
  double x = grid.At(0);
  while (k < grid.stepnum && AtOrBefore(x, source.x(), reverse)) {
    writer.Held(x);
    x = grid.At(++k);
  }
  // Each further point: an exact hit as it is, passed grid values
  // interpolated between it and the point before.
  while (!source.AtSweepEnd()) {
    source.Advance();
    const double xc = source.x();
    if (xc == x) {
      if (k < grid.stepnum) {
        writer.Current();
        x = grid.At(++k);
      }
    } else if (!AtOrBefore(xc, x, reverse) && k < grid.stepnum) {
      writer.TakePair();
      do {
        writer.Between(x);
        x = grid.At(++k);
      } while (k < grid.stepnum && AtOrBefore(x, xc, reverse));
    }
  }
  // Grid values beyond the last point hold its values.
  while (k < grid.stepnum) {
    writer.Held(x);
    x = grid.At(++k);
  }
}

void EqualizeRawFile(WorkSpace& space, const Equalization& equalization, RawFileInfo& info,
                     const RawFileInfo& outInfo, const SweepTable& sweeps) {
  const int binaryOut = outInfo.binary == 1 ? 1 : 0;
  // Points per sweep, and in all.
  const EqualizeGrid grid = MakeEqualizeGrid(info, equalization.stepnum);
  const long long total = static_cast<long long>(info.noSweeps) * grid.stepnum;
  info.noPointsNew = static_cast<std::int32_t>(total);

  // The files; the header of the output.
  SweepReader source(space, equalization.cleanedFile, info, sweeps);
  OutputFile output(space, equalization.outputFile);
  ByteWriter& out = output.out();
  {
    ByteReader header;
    OpenWorkFile(space, header, equalization.headerFile);
    CopyEqualizedHeader(header, out, total, binaryOut, NeedsDoubleFlag(info, outInfo),
                        equalization.gridWord && grid.log);
  }
  output.RequireRoom(static_cast<std::uint64_t>(total) * LeastPointSize(outInfo, binaryOut));
  if (binaryOut != 0) {
    out.Expect(static_cast<std::uint64_t>(total) * MakeBinaryPointForm(outInfo).size);
  }

  // Every sweep onto the grid.
  const bool reverse = IsReverse(info);
  EqualizedPointWriter writer(out, source, outInfo, InterpCode(equalization.interpolation),
                              equalization.path);
  for (int s = 0; s < info.noSweeps; ++s) EqualizeSweep(source, writer, grid, s, reverse);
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

void RunEqualize(RunContext& run, const EqualizeOptions& options) {
  WorkSpace& space = run.space;
  run.console.Print("\n EQUALIZE(INTERPOLATE) SIMULATION STEPS\n");
  RawInput input = TakeRawInput(space, ReadableSource(space, options.source, kWorkFile5),
                                {kWorkFile1, kWorkFile0}, options.extension);
  NotePlots(run.console, input);
  RawFileInfo& info = input.info;
  run.console.Print("\n");
  run.console.PrintF("  X-axis     start: %le    X-axis     end: %le\n", info.xAxisStart,
                     info.xAxisEnd);
  SetEqualizeRange(info, options);
  run.console.PrintF("  X-axis eq. start: %le    X-axis eq. end: %le\n", info.xAxisEqStart,
                     info.xAxisEqEnd);
  run.console.PrintF("\n  X-axis    sweeps: %ld\n", info.noSweeps);
  CheckOutput(OutputFilesExist(space, options.destination, 1, false), options.overwrite);
  EqualizeRawFile(space,
                  {input.workFile, kWorkFile0, options.destination, options.stepnum,
                   options.interpolation, PointPath::kFastest, options.wide},
                  info, OutputRecord(info, options.form, options.wide), input.sweeps);
  run.console.PrintF("\n  %ld points equalized(interpolated) to %ld points.\n", info.noPoints,
                     info.noPointsNew);
  WarnDataExtent(run.console, input);
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
