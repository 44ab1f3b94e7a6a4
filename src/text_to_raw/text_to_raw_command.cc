#include "text_to_raw/text_to_raw_command.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string_view>

#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw/header_keywords.h"
#include "raw/header_writer.h"
#include "raw/output_record.h"
#include "raw/raw_header.h"
#include "text_to_raw/table_number.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

constexpr const char* kInvalidTextFile = "\nERROR 1: Not a vaild text file for raw data\n";

long long TotalPoints(const RawFileInfo& info) {
  return static_cast<long long>(info.noPoints) * info.noSweeps;
}

// Writes the header of the source to `out`, filling `info`, and leaves `in`
// right after the marker line: every variable line in tab form, the
// "No. Points:" lines with the declared count times the copies, the offset
// zero with z, the marker of the output's form, and " double" with the
// "Flags:" line where w widens the values the lines so far describe. False
// when no marker stands within the line limit; the source's end ends the
// search at once.
bool WriteTextHeader(ByteReader& in, ByteWriter& out, RawFileInfo& info,
                     const TextToRawOptions& options) {
  HeaderEdits edits;
  edits.declaredPointsTimes = info.noSweeps;
  if (options.zeroOffset) edits.offset = 0.0;
  edits.marker = options.form == DataForm::kBinary ? "Binary:" : "Values:";
  edits.variables = VariableForm::kTabForm;
  HeaderParser parser(in, kHeaderLineLimit);
  HeaderWriter writer(out);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    // The keyword fields; `binary` stays unset, as the rows are text
    // whichever marker the source has.
    if (line.kind == HeaderLineKind::kKeyword) ApplyHeaderKeyword(line.word, line.text, info);
    edits.doubleFlag = Widens(info, options.form, options.wide);
    writer.Write(line, edits);
  }
  return parser.end() == HeaderEnd::kMarker;
}

// Refuses a source that is no valid table: the message goes to standard
// output and, as its last text, into the output file, which is put in
// place; but a destination that is the source itself stays as it was.
[[noreturn]] void RefuseSource(OutputFile& out, const SourceFile& textFile,
                               const std::string& message) {
  if (out.Replaces(textFile.path)) Fail(kExitInputError, message);
  FailWithCopy(out.out(), kExitInputError, message, [&] { out.Place(); });
}

// Refuses a table whose rows cannot make the points: the output is given
// up, so that no file of wrong points stays; the destination stays as it
// was.
[[noreturn]] void RefuseTable(OutputFile& out, const std::string& message) {
  out.Discard();
  Fail(kExitInputError, message);
}

// The rows of the table from `in`'s position to the end.
long long CountRows(ByteReader& in) {
  std::string line;
  long long rows = 0;
  for (; !in.AtEnd(); ++rows) ReadLine(in, line);
  return rows;
}

// What the first copy of a table showed.
struct TableCheck {
  long long rows = 0;        // rows read
  bool binary = false;       // the last row read held binary bytes
  long long shortRows = 0;   // rows with fewer numbers than a point needs
};

// Where the copies of a table go: from the source `in` to `out`, as `info`
// and the options say, through the point `p`.
struct TableCopy {
  ByteReader& in;
  ByteWriter& out;
  const RawFileInfo& info;
  const TextToRawOptions& options;
  Point& p;
};

// Writes one copy of the table: noPoints rows read from copy.in, which
// stands right after the marker line. Returns the number of the last point
// written. With `check`, the rows are checked as they are read, and the copy
// stops at the end of the table or at a row of binary bytes.
int WriteTableCopy(const TableCopy& copy, int number, TableCheck* check) {
  ByteReader& in = copy.in;
  const RawFileInfo& info = copy.info;
  Point& p = copy.p;
  const int binaryOut = BinaryField(copy.options.form);
  TableRowFacts facts;
  for (int k = 0; k < info.noPoints; ++k) {
    if (check != nullptr) {
      if (in.AtEnd()) break;
      number = ReadTextPoint(in, info, p.re.data(), p.im.data(), number, &facts);
      ++check->rows;
      if (facts.binary) {
        check->binary = true;
        break;
      }
      if (!facts.complete) ++check->shortRows;
    } else {
      number = ReadTextPoint(in, info, p.re.data(), p.im.data(), number);
    }
    if (copy.options.zeroOffset) p.re[0] += info.offset;
    WritePoint(copy.out, info, p, number, binaryOut);
  }
  return number;
}

std::string ShortTableMessage(const RawFileInfo& info, long long rows, const std::string& name) {
  return Format(
      "\nERROR: The text file declares %ld points but its table holds %ld rows:>>>%s<<<\n",
      info.noPoints, rows, name);
}

}  // namespace

int ReadTextPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, int previous,
                  TableRowFacts* facts) {
  std::string& line = in.line_buffer();
  bool binary = false;
  ReadLineLimited(in, line, kLineLimit, facts != nullptr ? &binary : nullptr);
  const char* rest = line.data();
  const char* end = rest + line.size();
  const bool real = info.flagValType == kValReal;
  const int last = info.noVariables - 1;
  bool complete = true;
  // A value read, and whether a number of its own stood there.
  auto read = [&](double* value) {
    const char* after = ReadTableNumber(rest, end, value);
    complete = complete && after != rest;
    return after;
  };
  for (int v = 0; v <= last; ++v) {
    re[v] = im[v] = 0.0;
    if (real) {
      rest = read(&re[v]);
      if (v != last) rest = NextNumberStart(rest, end);
    } else {
      rest = NextNumberStart(read(&re[v]), end);
      if (v >= 1) {
        rest = read(&im[v]);
        if (v != last) rest = NextNumberStart(rest, end);
      }
    }
  }
  if (facts != nullptr) *facts = {binary, complete};
  return previous + 1;
}

namespace {

// Writes the header of the text file, open in `in`, to the output, as the
// header scan reads it (noSweeps stays), and settles the record; refuses a
// header without a marker, without variables or with too many, and counts
// no table can hold. Nothing else is written before a refusal.
void WriteTableHeader(ByteReader& in, OutputFile& output, const SourceFile& textFile,
                      const TextToRawOptions& options, RawFileInfo& info) {
  const std::string& name = textFile.name;
  ResetHeaderFields(info, /*keep_sweeps=*/true);
  const bool valid = WriteTextHeader(in, output.out(), info, options);
  if (!valid) RefuseSource(output, textFile, kInvalidTextFile);
  // A point always has its x: a header without variables is refused, as the
  // raw file core refuses one. Flags naming neither real nor complex: real.
  SettleValueType(info);
  if (info.noVariables < 1) {
    RefuseSource(output, textFile,
                 Format("\nERROR: The text file declares no variables:>>>%s<<<\n", name));
  }
  if (info.noVariables > kMaxVariables) {
    RefuseSource(output, textFile,
                 Format("\nERROR: The text file declares too many variables (%d):>>>%s<<<\n",
                        info.noVariables, name));
  }
  // The points as the header written says: doubles where w widened them.
  if (Widens(info, options.form, options.wide)) info.flagValDouble = 1;
  // A count below 0 is no count of rows.
  if (info.noPoints < 0) RefuseTable(output, ShortTableMessage(info, CountRows(in), name));
  // Points are counted in 32 bits.
  if (TotalPoints(info) > INT32_MAX) {
    RefuseSource(output, textFile, "\nERROR: sweepNo * points must be < 2147483648\n");
  }
}

// Refuses an output larger than the free room of its disk: the least it
// takes is the declared rows of every copy, but no more rows than the
// table's bytes after `in`'s place can hold (each takes its line feed, but
// for the last), so that a table too short for its count is refused as such.
void RequireTableRoom(ByteReader& in, OutputFile& output, const TextToRawOptions& options,
                      const RawFileInfo& info) {
  // The least the output takes: the declared rows of every copy, but no more
  // rows than the table's bytes can hold (each takes its line feed, but for
  // the last), so that a table too short for its count is refused as such.
  const std::int64_t size = in.Size();
  long long rows = info.noPoints;
  if (size >= 0) {
    rows = std::min<long long>(rows, size - static_cast<std::int64_t>(in.Position()) + 1);
  }
  output.RequireRoom(static_cast<std::uint64_t>(std::max(rows, 0LL)) *
                     static_cast<std::uint64_t>(info.noSweeps) *
                     LeastPointSize(info, BinaryField(options.form)));
}

}  // namespace

long long TextToRaw(WorkSpace& space, const SourceFile& textFile, const TextToRawOptions& options,
                    RawFileInfo& info) {
  const std::string& name = textFile.name;
  ByteReader in;
  if (!OpenSource(space, in, textFile)) FailOpen(name, errno);
  OutputFile output(space, options.destination);
  WriteTableHeader(in, output, textFile, options, info);
  RequireTableRoom(in, output, options, info);

  // The first copy of the table, each row checked as it is read: binary
  // bytes mean a binary raw file, and a table of fewer rows than declared
  // cannot make its points. The further copies are the same rows, read
  // again from the source's marker on.
  Point p(info.noVariables);
  const TableCopy copy{in, output.out(), info, options, p};
  TableCheck check;
  int number = WriteTableCopy(copy, -1, &check);
  if (check.binary) {
    RefuseTable(output, Format("\nERROR: The table holds binary data; -c converts binary raw "
                               "files:>>>%s<<<\n",
                               name));
  }
  if (check.rows < info.noPoints) {
    RefuseTable(output, ShortTableMessage(info, check.rows, name));
  }
  in.Close();
  for (int s = 2; s <= info.noSweeps && info.noPoints > 0; ++s) {
    if (!OpenSource(space, in, textFile)) FailOpen(name, errno);
    SkipHeader(in, "");
    number = WriteTableCopy(copy, number, nullptr);
    in.Close();
  }
  output.Place();
  return check.shortRows;
}

void RunTextToRaw(RunContext& run, const TextToRawOptions& options) {
  WorkSpace& space = run.space;
  run.console.Print("\n TEXT FILE TO RAW FILE\n");
  run.console.Print(options.form == DataForm::kAscii ? "\n Convert to ASCII format\n"
                                                     : "\n Convert to Binary format\n");
  // The number of copies is refused below 1, before anything is written.
  if (options.copies < 1) {
    Fail(kExitUsage, Format("\nERROR: The number of sweeps must be 1 or more:>>>%s<<<\n",
                            options.copiesText));
  }
  RawFileInfo info;
  info.noSweeps = static_cast<std::int32_t>(std::min<long long>(options.copies, INT32_MAX));
  CheckOutput(OutputFilesExist(space, options.destination, 1, false), options.overwrite);
  const long long shortRows =
      TextToRaw(space, ReadableSource(space, options.source, kWorkFile5), options, info);
  run.console.PrintF("\n  X-axis  sweeps: %ld\n", info.noSweeps);
  run.console.PrintF("\n  %ld variables and %ld simulation steps converted.\n", info.noVariables,
                     TotalPoints(info));
  if (shortRows > 0) {
    run.console.PrintF(
        "\n  WARNING: %ld rows held fewer numbers than a point needs; the missing values "
        "are 0.0.\n",
        shortRows);
  }
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
