#include "export/export_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "export/data_row.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "points/point_codec.h"
#include "raw/raw_header.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/work_files.h"

namespace tracemill {

namespace {

constexpr int kHeadLinesBit = 1;
constexpr int kInfoLineBit = 2;
constexpr int kAutomationBit = 4;

// The widest automation field; a width beyond it would only be blanks.
constexpr long long kMaxIntWidth = 1 << 20;

template <typename... Args>
void WriteF(ByteWriter& out, std::string_view format, const Args&... args) {
  out.Write(Format(format, args...));
}

// ---- copying text verbatim ----


// Copies the whole work file `name` to `out`.
void CopyWorkFile(const std::string& name, ByteWriter& out) {
  ByteReader in;
  OpenWorkFile(in, name);
  CopyRest(in, out);
}

// Copies the next line of `in` to `out` byte for byte, whatever its length,
// without its line feed (which is consumed).
void CopyLineBody(ByteReader& in, ByteWriter& out) {
  for (std::size_t n; (n = in.Available()) > 0;) {
    const char* data = in.Data();
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', n));
    const std::size_t body = lf ? static_cast<std::size_t>(lf - data) : n;
    out.Write(data, body);
    if (lf) {
      in.Consume(body + 1);
      return;
    }
    in.Consume(body);
  }
}

// ---- the headers of one output file ----

// What the headers of one output file state; its sweeps are [first, end).
struct HeadFacts {
  long long columns;  // ncols, or ncolsT when transposed
  long long dataRows;
  long long simSteps;
  int firstSweep;
  int endSweep;
};

// Head lines and automation rows, each by its bit.
void WriteHeads(ByteWriter& out, const std::string& head_file, const HeadFacts& facts,
                const SweepTable& sweeps, int headerMode, const NumberSpec& intFormat,
                const ExportFormats& formats) {
  const int count = facts.endSweep - facts.firstSweep;
  if (headerMode & kHeadLinesBit) {
    CopyWorkFile(head_file, out);
    WriteF(out, "#DataRows: %ld\n", facts.dataRows);
    WriteF(out, "#SimSteps: %ld\n", facts.simSteps);
    WriteF(out, "#Sweeps: %ld\n", count);
    for (int k = facts.firstSweep; k < facts.endSweep; ++k) {
      WriteF(out, "#SweepDef: %ld %ld\n", k + 1, SweepLength(sweeps, k));
    }
    out.Write("#Values:\n");
  }
  if (headerMode & kAutomationBit) {
    auto row = [&](long long value) {
      WriteAutomationRow(out, intFormat, value, facts.columns, formats.delimAsFormat);
    };
    row(facts.columns);
    row(2LL * count + 5);
    row(facts.dataRows);
    row(facts.simSteps);
    row(count);
    for (int k = facts.firstSweep; k < facts.endSweep; ++k) {
      row(k + 1);
      row(SweepLength(sweeps, k));
    }
  }
}

// The info line, by its bit.
void WriteInfoLine(ByteWriter& out, int headerMode, const ExportFormats& formats, int sweepNr,
                   long long points, long long columns, int noSweeps, int transposed) {
  if (!(headerMode & kInfoLineBit)) return;
  if (formats.hasInfo) {
    out.Write(formats.infoText);
    WriteF(out, " %d %d %d %d %d", sweepNr, points, columns, noSweeps, transposed);
  }
  out.Put('\n');
}

// ---- the head text ----

// Writes the head text into `head_file` from the header of the open work
// copy, which is left at its first point.
void WriteHeadText(ByteReader& in, const std::string& head_file, const VariablesTable& table,
                   std::string_view formList, const std::vector<std::string>& varNames,
                   std::string_view command_argument, long long columns, int infoLines) {
  ByteWriter head;
  CreateWorkFile(head, head_file);
  // Title, date and plot name lines, wherever they stand in the header.
  HeaderParser parser(in, kNoLineLimit);  // a work file
  while (parser.Next()) {
    const std::string_view text = parser.line().text;
    const std::string_view word = FirstWord(text);
    if (word == "Title:" || word == "Date:" || word == "Plotname:") WriteF(head, "#%s\n", text);
  }
  WriteF(head, "#Variables(%s): ", formList);
  for (std::int32_t n = 0; n < table.noColumns; ++n) {
    WriteF(head, "%s ", varNames[table.varTable[n]]);
  }
  head.Put('\n');
  WriteF(head, "#Tracemill: %s\n", command_argument);
  WriteF(head, "#DataColumns: %d\n", columns);
  WriteF(head, "#InfoLines: %d\n", infoLines);
  head.Close();
}

}  // namespace

NumberSpec BuildIntFormat(std::string_view varfmt, long long total) {
  long long w = 0;
  for (std::size_t i = 0; i < varfmt.size(); ++i) {
    if (varfmt[i] != '%') continue;
    for (std::size_t j = i + 1; j < varfmt.size() && varfmt[j] >= '0' && varfmt[j] <= '9'; ++j) {
      w = std::min(kMaxIntWidth, w * 10 + (varfmt[j] - '0'));
    }
  }
  const long long d = static_cast<long long>(Format("%ld", total).size());
  NumberSpec spec;
  spec.conversion = 'd';
  spec.width = static_cast<int>(std::max(w, d));
  return spec;
}

void WriteAutomationRow(ByteWriter& out, const NumberSpec& intFormat, long long value,
                        long long n, std::string_view delimAsFormat) {
  WriteInteger(out, intFormat, value);
  for (long long k = 1; k < n; ++k) {
    out.Write(delimAsFormat);
    WriteInteger(out, intFormat, 0);
  }
  out.Put('\n');
}

void ExportRawData(const RawInput& input, const ExportOptions& options,
                   const ExportColumns& columns, const std::string& head_file) {
  const RawFileInfo& info = input.info;
  const SweepTable& sweeps = input.sweeps;
  const VariablesTable& table = columns.table;
  const ExportFormats& formats = columns.formats;
  const std::string& dest = options.destination;
  const SweepLayout layout = options.layout;
  const int headerMode = options.headerDigit;
  const int noSweeps = info.noSweeps;
  const long long total = sweeps[noSweeps];
  const long long firstLength = noSweeps > 0 ? SweepLength(sweeps, 0) : 0;

  // Preparation: the integer format; transient data have no data forms.
  const NumberSpec intFormat = BuildIntFormat(formats.varfmt, total);
  std::string formList = table.formList;
  const bool indexed = !formList.empty() && formList[0] == 'i';
  if (info.flagSimType == kSimTransient) formList = indexed ? "i" : "";
  // The fields of a row; transposed, those a later sweep adds once per sweep.
  const RowFields fields =
      DataRowFields(formList, table.varTable, table.noColumns, info.flagValType);
  const long long ncols = fields.whole;
  const long long ncolsT = fields.whole - fields.continued + noSweeps * fields.continued;

  // Head text, from the work copy, which then stays open at its first point.
  ByteReader in;
  OpenWorkFile(in, input.workFile);
  WriteHeadText(in, head_file, table, formList, columns.varNames, options.commandArgument,
                layout == SweepLayout::kTransposed ? ncolsT : ncols,
                layout == SweepLayout::kPerSweep ? 12 : noSweeps + 11);

  // The two transposed work files start as one blank each.
  for (const char* name : {kWorkFile4, kWorkFile3}) {
    ByteWriter w;
    CreateWorkFile(w, name);
    w.Put(' ');
    w.Close();
  }

  // The rows of sweep s, each continuing a line of `previous` when given.
  Point point(info.noVariables);
  std::vector<PhaseState> phase(static_cast<std::size_t>(table.noColumns));
  auto write_rows = [&](ByteWriter& out, int s, ByteReader* previous) {
    for (std::int32_t p = sweeps[s]; p < sweeps[s + 1]; ++p) {
      ReadPoint(in, info, point, p);
      if (previous != nullptr) CopyLineBody(*previous, out);
      const std::uint64_t before = out.Written();
      WriteDataRow(out, point, p, s, p == sweeps[s], layout, formList, table.varTable,
                   table.noColumns, formats, info.flagValType, phase);
      // The sweep's rows take about as many bytes as its first.
      if (p == sweeps[s] && previous == nullptr) {
        out.ExpectRepeats(before, static_cast<std::uint64_t>(sweeps[s + 1] - p - 1), 2);
      }
    }
  };

  if (layout == SweepLayout::kSequence) {
    // Every sweep in dest.
    OutputFile output(dest);
    ByteWriter& out = output.out();
    WriteHeads(out, head_file, {ncols, total, total, 0, noSweeps}, sweeps, headerMode, intFormat,
               formats);
    for (int s = 0; s < noSweeps; ++s) {
      WriteInfoLine(out, headerMode, formats, s + 1, SweepLength(sweeps, s), ncols, noSweeps, 0);
      write_rows(out, s, nullptr);
    }
    output.Place();
  } else if (layout == SweepLayout::kPerSweep) {
    // One file per sweep.
    for (int s = 0; s < noSweeps; ++s) {
      const long long length = SweepLength(sweeps, s);
      OutputFile output(NumberedName(dest, s + 1));
      ByteWriter& out = output.out();
      WriteHeads(out, head_file, {ncols, length, length, s, s + 1}, sweeps, headerMode, intFormat,
                 formats);
      WriteInfoLine(out, headerMode, formats, s + 1, length, ncols, noSweeps, 0);
      write_rows(out, s, nullptr);
      output.Place();
    }
  } else {
    // Transposed: sweep s appends its columns to the lines of sweep s - 1,
    // from _4 into _3 or back.
    for (int s = 0; s < noSweeps; ++s) {
      const std::string current = s % 2 == 0 ? kWorkFile4 : kWorkFile3;
      const std::string before = s % 2 == 0 ? kWorkFile3 : kWorkFile4;
      ByteWriter out;
      CreateWorkFile(out, current);
      ByteReader previous;
      OpenWorkFile(previous, before);
      write_rows(out, s, s > 0 ? &previous : nullptr);
      out.Close();
    }
    OutputFile output(dest);
    ByteWriter& out = output.out();
    WriteHeads(out, head_file, {ncolsT, firstLength, total, 0, noSweeps}, sweeps, headerMode,
               intFormat, formats);
    WriteInfoLine(out, headerMode, formats, 1, firstLength, ncolsT, noSweeps, 1);
    if (noSweeps > 0) CopyWorkFile(noSweeps % 2 == 0 ? kWorkFile3 : kWorkFile4, out);
    output.Place();
  }
}

}  // namespace tracemill
