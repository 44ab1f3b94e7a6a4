#include "export/export_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "export/data_row.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "platform/file.h"
#include "points/point_codec.h"
#include "raw/raw_header.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/work_space.h"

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

// Writes `format` with `args` as a line of text (kTextLineEnd ends it).
template <typename... Args>
void WriteLine(ByteWriter& out, std::string_view format, const Args&... args) {
  WriteF(out, format, args...);
  out.Write(kTextLineEnd);
}

// ---- copying text verbatim ----


// Copies the whole work file `name` to `out`.
void CopyWorkFile(const WorkSpace& space, const std::string& name, ByteWriter& out) {
  ByteReader in;
  OpenWorkFile(space, in, name);
  CopyRest(in, out);
}

// Copies the next line of `in` to `out` byte for byte, whatever its length,
// without its line end (kTextLineEnd, which is consumed).
void CopyLineBody(ByteReader& in, ByteWriter& out) {
  const bool cr_lf = kTextLineEnd == "\r\n";
  for (std::size_t n; (n = in.Available(2)) > 0;) {
    const char* data = in.Data();
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', n));
    if (lf) {
      const std::size_t body = static_cast<std::size_t>(lf - data);
      out.Write(data, cr_lf && body > 0 && data[body - 1] == '\r' ? body - 1 : body);
      in.Consume(body + 1);
      return;
    }
    // A carriage return at the end of the buffer may start the line end.
    const std::size_t body = cr_lf && n > 1 && data[n - 1] == '\r' ? n - 1 : n;
    out.Write(data, body);
    in.Consume(body);
  }
}

// ---- what the whole export writes by ----

// The facts every output of one export is written by, settled before its
// first byte.
struct ExportPlan {
  WorkSpace& space;
  const RawInput& input;
  const ExportOptions& options;
  const ExportColumns& columns;
  const std::string& head_file;
  RowShape shape;        // the data-form list: 'i' at most for transient data
  NumberSpec intFormat;  // of the automation rows
  long long ncols;       // fields of a row
  long long ncolsT;      // fields of a transposed row, every sweep's part in it

  int noSweeps() const { return input.info.noSweeps; }
  const SweepTable& sweeps() const { return input.sweeps; }
  int headerMode() const { return options.headerDigit; }
};

ExportPlan PlanExport(WorkSpace& space, const RawInput& input, const ExportOptions& options,
                      const ExportColumns& columns, const std::string& head_file) {
  const RawFileInfo& info = input.info;
  const VariablesTable& table = columns.table;
  // Transient data have no data forms.
  std::string formList = table.formList;
  const bool indexed = !formList.empty() && formList[0] == 'i';
  if (info.flagSimType == kSimTransient) formList = indexed ? "i" : "";
  RowShape shape{options.layout, std::move(formList),
                 std::span<const std::int32_t>(table.varTable.data(),
                                               static_cast<std::size_t>(table.noColumns)),
                 info.flagValType};
  // The fields of a row; transposed, those a later sweep adds once per sweep.
  const RowFields fields = DataRowFields(shape);
  const long long ncolsT = fields.whole - fields.continued + info.noSweeps * fields.continued;
  return {space,
          input,
          options,
          columns,
          head_file,
          std::move(shape),
          BuildIntFormat(columns.formats.varfmt, input.sweeps[info.noSweeps]),
          fields.whole,
          ncolsT};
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
void WriteHeads(ByteWriter& out, const ExportPlan& plan, const HeadFacts& facts) {
  const SweepTable& sweeps = plan.sweeps();
  const int count = facts.endSweep - facts.firstSweep;
  if (plan.headerMode() & kHeadLinesBit) {
    CopyWorkFile(plan.space, plan.head_file, out);
    WriteLine(out, "#DataRows: %ld", facts.dataRows);
    WriteLine(out, "#SimSteps: %ld", facts.simSteps);
    WriteLine(out, "#Sweeps: %ld", count);
    for (int k = facts.firstSweep; k < facts.endSweep; ++k) {
      WriteLine(out, "#SweepDef: %ld %ld", k + 1, SweepLength(sweeps, k));
    }
    WriteLine(out, "#Values:");
  }
  if (plan.headerMode() & kAutomationBit) {
    auto row = [&](long long value) {
      WriteAutomationRow(out, plan.intFormat, value, facts.columns,
                         plan.columns.formats.delimAsFormat);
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

// What the info line before a sweep's rows states.
struct InfoFacts {
  int sweepNr;
  long long points;
  long long columns;
  int transposed;
};

// The info line, by its bit.
void WriteInfoLine(ByteWriter& out, const ExportPlan& plan, const InfoFacts& facts) {
  if (!(plan.headerMode() & kInfoLineBit)) return;
  const ExportFormats& formats = plan.columns.formats;
  if (formats.hasInfo) {
    out.Write(formats.infoText);
    WriteF(out, " %d %d %d %d %d", facts.sweepNr, facts.points, facts.columns, plan.noSweeps(),
           facts.transposed);
  }
  out.Write(kTextLineEnd);
}

// ---- the head text ----

// Writes the head text into the plan's head file from the header of the
// open work copy, which is left at its first point.
void WriteHeadText(ByteReader& in, const ExportPlan& plan) {
  const SweepLayout layout = plan.options.layout;
  const long long columns = layout == SweepLayout::kTransposed ? plan.ncolsT : plan.ncols;
  const int infoLines = layout == SweepLayout::kPerSweep ? 12 : plan.noSweeps() + 11;
  ByteWriter head;
  CreateWorkFile(plan.space, head, plan.head_file);
  // Title, date and plot name lines, wherever they stand in the header.
  HeaderParser parser(in, kNoLineLimit);  // a work file
  while (parser.Next()) {
    const std::string_view text = parser.line().text;
    const std::string_view word = FirstWord(text);
    if (word == "Title:" || word == "Date:" || word == "Plotname:") WriteLine(head, "#%s", text);
  }
  WriteF(head, "#Variables(%s): ", plan.shape.formList);
  for (std::int32_t v : plan.shape.columns) WriteF(head, "%s ", plan.columns.varNames[v]);
  head.Write(kTextLineEnd);
  WriteLine(head, "#Tracemill: %s", plan.options.commandArgument);
  WriteLine(head, "#DataColumns: %d", columns);
  WriteLine(head, "#InfoLines: %d", infoLines);
  head.Close();
}

// ---- the rows ----

// The rows of the sweeps, read point by point from the work copy.
class SweepRows {
 public:
  SweepRows(ByteReader& in, const ExportPlan& plan)
      : in_(in),
        info_(plan.input.info),
        sweeps_(plan.sweeps()),
        rows_(plan.shape, plan.columns.formats),
        point_(info_.noVariables) {}

  /// Writes the rows of sweep `s` to `out`, each continuing a line of
  /// `previous` when given.
  void Write(ByteWriter& out, int s, ByteReader* previous) {
    for (std::int32_t p = sweeps_[s]; p < sweeps_[s + 1]; ++p) {
      ReadPoint(in_, info_, point_, p);
      if (previous != nullptr) CopyLineBody(*previous, out);
      const std::uint64_t before = out.Written();
      rows_.Write(out, point_, p, s, p == sweeps_[s]);
      // The sweep's rows take about as many bytes as its first.
      if (p == sweeps_[s] && previous == nullptr) {
        out.ExpectRepeats(before, static_cast<std::uint64_t>(sweeps_[s + 1] - p - 1), 2);
      }
    }
  }

 private:
  ByteReader& in_;
  const RawFileInfo& info_;
  const SweepTable& sweeps_;
  DataRowWriter rows_;
  Point point_;
};

// Every sweep in the destination.
void ExportSequence(const ExportPlan& plan, SweepRows& rows) {
  const long long total = plan.sweeps()[plan.noSweeps()];
  OutputFile output(plan.space, plan.options.destination);
  ByteWriter& out = output.out();
  WriteHeads(out, plan, {plan.ncols, total, total, 0, plan.noSweeps()});
  for (int s = 0; s < plan.noSweeps(); ++s) {
    WriteInfoLine(out, plan, {s + 1, SweepLength(plan.sweeps(), s), plan.ncols, 0});
    rows.Write(out, s, nullptr);
  }
  output.Place();
}

// One file per sweep.
void ExportPerSweep(const ExportPlan& plan, SweepRows& rows) {
  for (int s = 0; s < plan.noSweeps(); ++s) {
    const long long length = SweepLength(plan.sweeps(), s);
    OutputFile output(plan.space, NumberedName(plan.options.destination, s + 1));
    ByteWriter& out = output.out();
    WriteHeads(out, plan, {plan.ncols, length, length, s, s + 1});
    WriteInfoLine(out, plan, {s + 1, length, plan.ncols, 0});
    rows.Write(out, s, nullptr);
    output.Place();
  }
}

// Transposed: sweep s appends its columns to the lines of sweep s - 1,
// from _4 into _3 or back; the destination then takes the last of them.
void ExportTransposed(const ExportPlan& plan, SweepRows& rows) {
  const int noSweeps = plan.noSweeps();
  for (int s = 0; s < noSweeps; ++s) {
    const std::string current = s % 2 == 0 ? kWorkFile4 : kWorkFile3;
    const std::string before = s % 2 == 0 ? kWorkFile3 : kWorkFile4;
    ByteWriter out;
    CreateWorkFile(plan.space, out, current);
    ByteReader previous;
    OpenWorkFile(plan.space, previous, before);
    rows.Write(out, s, s > 0 ? &previous : nullptr);
    out.Close();
  }
  const long long total = plan.sweeps()[noSweeps];
  const long long firstLength = noSweeps > 0 ? SweepLength(plan.sweeps(), 0) : 0;
  OutputFile output(plan.space, plan.options.destination);
  ByteWriter& out = output.out();
  WriteHeads(out, plan, {plan.ncolsT, firstLength, total, 0, noSweeps});
  WriteInfoLine(out, plan, {1, firstLength, plan.ncolsT, 1});
  if (noSweeps > 0) CopyWorkFile(plan.space, noSweeps % 2 == 0 ? kWorkFile3 : kWorkFile4, out);
  output.Place();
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
  out.Write(kTextLineEnd);
}

void ExportRawData(WorkSpace& space, const RawInput& input, const ExportOptions& options,
                   const ExportColumns& columns, const std::string& head_file) {
  const ExportPlan plan = PlanExport(space, input, options, columns, head_file);
  // Head text, from the work copy, which then stays open at its first point.
  ByteReader in;
  OpenWorkFile(space, in, input.workFile);
  WriteHeadText(in, plan);
  // The two transposed work files start as one blank each.
  for (const char* name : {kWorkFile4, kWorkFile3}) {
    ByteWriter w;
    CreateWorkFile(space, w, name);
    w.Put(' ');
    w.Close();
  }
  SweepRows rows(in, plan);
  switch (options.layout) {
    case SweepLayout::kSequence: ExportSequence(plan, rows); break;
    case SweepLayout::kPerSweep: ExportPerSweep(plan, rows); break;
    case SweepLayout::kTransposed: ExportTransposed(plan, rows); break;
  }
}

}  // namespace tracemill
