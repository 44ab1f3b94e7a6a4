#include "commands/text_to_raw_command.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "commands/table_number.h"
#include "core/console.h"
#include "core/format.h"
#include "core/header_copy.h"
#include "core/header_keywords.h"
#include "core/header_writer.h"
#include "core/line_reader.h"
#include "core/output_check.h"
#include "core/output_file.h"
#include "core/point_codec.h"
#include "core/raw_header.h"
#include "core/run_error.h"

namespace tracemill {

namespace {

constexpr const char* kInvalidTextFile = "\nERROR 1: Not a vaild text file for raw data\n";

long long TotalPoints(const RawFileInfo& info) {
  return static_cast<long long>(info.noPoints) * info.noSweeps;
}

// Writes the header of the source to `out`, filling `info`, and leaves `in`
// right after the marker line: every variable line in tab form, the
// "No. Points:" lines with the declared count times the copies, the offset
// zero with zeroOffset 1, the marker of the output's form. False when no
// marker stands within the line limit; the source's end ends the search at
// once.
bool WriteTextHeader(ByteReader& in, ByteWriter& out, RawFileInfo& info, int binaryOut,
                     int zeroOffset) {
  HeaderEdits edits;
  edits.declaredPointsTimes = info.noSweeps;
  if (zeroOffset == 1) edits.offset = 0.0;
  edits.marker = binaryOut == 1 ? "Binary:" : "Values:";
  edits.variables = VariableForm::kTabForm;
  HeaderParser parser(in, kHeaderLineLimit);
  HeaderWriter writer(out);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    // The keyword fields; `binary` stays unset, as the rows are text
    // whichever marker the source has.
    if (line.kind == HeaderLineKind::kKeyword) ApplyHeaderKeyword(line.word, line.text, info);
    writer.Write(line, edits);
  }
  return parser.end() == HeaderEnd::kMarker;
}

// Refuses a source that is no valid table: the message goes to standard
// output and, as its last text, into the output file, which is put in
// place; but a destination that is the source itself stays as it was.
[[noreturn]] void RefuseSource(OutputFile& out, const std::string& textFile,
                               const std::string& message) {
  if (out.Replaces(textFile)) Fail(kExitInputError, message);
  FailWithCopy(out.out(), kExitInputError, message, [&] { out.Place(); });
}

// Writes one copy of the table: noPoints rows read from `in`, which stands
// right after the marker line. Returns the number of the last point written.
int WriteTableCopy(ByteReader& in, ByteWriter& out, const RawFileInfo& info, int binaryOut,
                   int zeroOffset, Point& p, int number) {
  for (int k = 0; k < info.noPoints; ++k) {
    number = ReadTextPoint(in, info, p.re.data(), p.im.data(), number);
    if (zeroOffset == 1) p.re[0] += info.offset;
    WritePoint(out, info, p, number, binaryOut);
  }
  return number;
}

}  // namespace

int ReadTextPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, int previous) {
  static std::string line;
  ReadLine(in, line);
  const char* rest = line.data();
  const char* end = rest + line.size();
  const bool real = info.flagValType == kValReal;
  const int last = info.noVariables - 1;
  for (int v = 0; v <= last; ++v) {
    re[v] = im[v] = 0.0;
    if (real) {
      rest = ReadTableNumber(rest, end, &re[v]);
      if (v != last) rest = NextNumberStart(rest, end);
    } else {
      rest = NextNumberStart(ReadTableNumber(rest, end, &re[v]), end);
      if (v >= 1) {
        rest = ReadTableNumber(rest, end, &im[v]);
        if (v != last) rest = NextNumberStart(rest, end);
      }
    }
  }
  return previous + 1;
}

int TextToRaw(const std::string& textFile, const std::string& outputFile, RawFileInfo& info,
              DataForm form, bool zeroOffset) {
  const int binaryOut = BinaryField(form);
  const int zero = zeroOffset ? 1 : 0;
  ByteReader in;
  if (!in.Open(textFile, "rb")) FailOpen(textFile);
  OutputFile output(outputFile);
  ByteWriter& out = output.out();

  // The header, as the header scan reads it; noSweeps stays. Without a
  // marker the run ends here, before any point is written.
  ResetHeaderFields(info, /*keep_sweeps=*/true);
  const bool valid = WriteTextHeader(in, out, info, binaryOut, zero);
  if (!valid) RefuseSource(output, textFile, kInvalidTextFile);
  // A point always has its x: a header without variables is refused, as the
  // raw file core refuses one. Flags naming neither real nor complex: real.
  SettleValueType(info);
  if (info.noVariables < 1) {
    RefuseSource(output, textFile,
                 Format("\nERROR: The text file declares no variables:>>>%s<<<\n", textFile));
  }
  if (info.noVariables > kMaxVariables) {
    RefuseSource(output, textFile,
                 Format("\nERROR: The text file declares too many variables (%d):>>>%s<<<\n",
                        info.noVariables, textFile));
  }
  // Every row takes at least its line feed, so the table can hold no more
  // rows than there are bytes behind the marker, plus a last row without a
  // line end. A short table gets zero points for its missing rows; a count
  // beyond what the file can hold is no short table but a claim the source
  // cannot meet, and is refused before any point is written.
  const std::int64_t size = in.Size();
  const std::int64_t table_bytes = size < 0 ? -1 : size - static_cast<std::int64_t>(in.Position());
  if (info.noPoints < 0 || (table_bytes >= 0 && info.noPoints > table_bytes + 1)) {
    RefuseSource(output, textFile,
                 Format("\nERROR: The text file declares more points (%d) than its table "
                        "can hold:>>>%s<<<\n",
                        info.noPoints, textFile));
  }
  // Points are counted in 32 bits.
  if (TotalPoints(info) > INT32_MAX) {
    RefuseSource(output, textFile, "\nERROR: sweepNo * points must be < 2147483648\n");
  }
  output.RequireRoom(static_cast<std::uint64_t>(TotalPoints(info)) *
                     LeastPointSize(info, binaryOut));

  // The first copy of the table, then the further ones, each read again
  // from the source's marker on.
  Point p(info.noVariables);
  int number = WriteTableCopy(in, out, info, binaryOut, zero, p, -1);
  in.Close();
  for (int s = 2; s <= info.noSweeps && info.noPoints > 0; ++s) {
    if (!in.Open(textFile, "rb")) FailOpen(textFile);
    SkipHeader(in, "");
    number = WriteTableCopy(in, out, info, binaryOut, zero, p, number);
    in.Close();
  }
  output.Place();
  return 0;
}

void RunTextToRaw(const TextToRawOptions& options) {
  Print("\n TEXT FILE TO RAW FILE\n");
  Print(options.form == DataForm::kAscii ? "\n Convert to ASCII format\n"
                                         : "\n Convert to Binary format\n");
  // The number of copies is refused below 1, before anything is written.
  if (options.copies < 1) {
    Fail(kExitUsage, Format("\nERROR: The number of sweeps must be 1 or more:>>>%s<<<\n",
                            options.copiesText));
  }
  RawFileInfo info;
  info.noSweeps = static_cast<std::int32_t>(std::min<long long>(options.copies, INT32_MAX));
  CheckOutput(OutputFilesExist(options.destination, 1, false), options.overwrite);
  TextToRaw(options.source, options.destination, info, options.form, options.zeroOffset);
  PrintF("\n  X-axis  sweeps: %ld\n", info.noSweeps);
  PrintF("\n  %ld variables and %ld simulation steps converted.\n", info.noVariables,
         TotalPoints(info));
  Print("\n OK\n");
}

}  // namespace tracemill
