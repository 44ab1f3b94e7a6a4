#include "commands/text_to_raw_command.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include "cli/option_block.h"
#include "cli/output_check.h"
#include "cli/routes.h"
#include "commands/table_number.h"
#include "core/console.h"
#include "core/format.h"
#include "core/header_copy.h"
#include "core/header_keywords.h"
#include "core/header_writer.h"
#include "core/line_reader.h"
#include "core/number_text.h"
#include "core/point_codec.h"
#include "core/raw_header.h"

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

// Ends the run on a source that is no valid table: the message goes to
// standard output and, as its last text, into the output file.
[[noreturn]] void RefuseSource(ByteWriter& out, const std::string& message) {
  Print(message);
  out.Write(message);
  out.Close();
  EndRun(kExitInputError);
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
              int binaryOut, int zeroOffset) {
  // 1. Source and output.
  ByteReader in;
  if (!in.Open(textFile, "rb")) FailOpen(textFile);
  ByteWriter out;
  if (!out.Open(outputFile, "wb")) FailOpen(outputFile);

  // 2-3. The header, as the header scan reads it; noSweeps stays.
  ResetHeaderFields(info, /*keep_sweeps=*/true);
  const bool valid = WriteTextHeader(in, out, info, binaryOut, zeroOffset);
  // 5. Without a marker the run ends here, before any point is written.
  if (!valid) RefuseSource(out, kInvalidTextFile);
  // A point always has its x: a header without variables is refused, as the
  // raw file core refuses one. Flags naming neither real nor complex: real.
  SettleValueType(info);
  if (info.noVariables < 1) {
    RefuseSource(out, Format("\nERROR: The text file declares no variables:>>>%s<<<\n", textFile));
  }
  if (info.noVariables > kMaxVariables) {
    RefuseSource(out, Format("\nERROR: The text file declares too many variables (%d):>>>%s<<<\n",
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
    RefuseSource(out, Format("\nERROR: The text file declares more points (%d) than its table "
                             "can hold:>>>%s<<<\n",
                             info.noPoints, textFile));
  }
  // Points are counted in 32 bits.
  if (TotalPoints(info) > INT32_MAX) {
    RefuseSource(out, "\nERROR: sweepNo * points must be < 2147483648\n");
  }

  // 4. The first copy of the table.
  Point p(info.noVariables);
  int number = WriteTableCopy(in, out, info, binaryOut, zeroOffset, p, -1);
  in.Close();

  // 6. Further copies, each read again from the source's marker on.
  for (int s = 2; s <= info.noSweeps && info.noPoints > 0; ++s) {
    if (!in.Open(textFile, "rb")) FailOpen(textFile);
    SkipHeader(in, "");
    number = WriteTableCopy(in, out, info, binaryOut, zeroOffset, p, number);
    in.Close();
  }
  // 7.
  out.Close();
  return 0;
}

void RunTextToRaw(RunState& run, int argc, char** argv) {
  // 1. Argument count and command.
  if (argc < 4 || !IsCommand(argv[1], 't')) FailUsage();
  // 2. Title and option letters at positions 2 to 5.
  Print("\n TEXT FILE TO RAW FILE\n");
  const std::string block = OptionBlock(argv[1], 5);
  // 3. Data form and offset letter.
  int binaryOut = 1;
  if (HasOption(block, 'a', 2, 5)) {
    Print("\n Convert to ASCII format\n");
    binaryOut = 0;
  } else {
    Print("\n Convert to Binary format\n");
  }
  const int zeroOffset = HasOption(block, 'z', 2, 5) ? 1 : 0;
  // 4. The number of copies: 1, or argument 4 as far as it scans; below 1
  //    is refused before anything is written.
  run.info1.noSweeps = 1;
  if (argc >= 5) {
    const std::string_view text = argv[4];
    long long count;
    if (ScanLong(text.data(), text.data() + text.size(), &count) != nullptr) {
      if (count < 1) {
        PrintF("\nERROR: The number of sweeps must be 1 or more:>>>%s<<<\n", text);
        FailUsage();
      }
      run.info1.noSweeps = static_cast<std::int32_t>(count > INT32_MAX ? INT32_MAX : count);
    }
  }
  // 5. Refuse to overwrite unless o is given.
  CheckOutput('t', OutputFilesExist(argv[3], run.info1.noSweeps, 0), HasOption(block, 'o', 2, 5));
  // 6. The conversion.
  TextToRaw(argv[2], argv[3], run.info1, binaryOut, zeroOffset);
  // 7. Statistics.
  PrintF("\n  X-axis  sweeps: %ld\n", run.info1.noSweeps);
  PrintF("\n  %ld variables and %ld simulation steps converted.\n", run.info1.noVariables,
         TotalPoints(run.info1));
  Print("\n OK\n");
  EndRun(kExitOk);
}

}  // namespace tracemill
