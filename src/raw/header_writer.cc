/*
 * Writes header lines one by one, choosing the treatment by each line's kind. The edits come with
 * every call, while the plot kind, the declared count and whether a "Flags:" line has gone out
 * stay in the writer. Lines must therefore be written in file order, with one writer for each
 * header. CopyHeader feeds the writer straight from a HeaderParser, so the whole header is never
 * held in memory.
 */
#include "raw/header_writer.h"

#include <string>

#include "io/line_reader.h"
#include "numbers/format.h"

namespace tracemill {

namespace {

// Writes `text`. The words of a line are views that may hold no data at all
// when empty, and such a view must not reach memcpy.
void Emit(ByteWriter& out, std::string_view text) {
  if (!text.empty()) out.Write(text);
}

bool IsPointCountLine(const HeaderLine& line) {
  return line.word == "No." && NthWord(line.text, 1) == "Points:";
}

// "\t<index>\t<name>\t<type>"
void WriteTabForm(ByteWriter& out, std::string_view index, std::string_view name,
                  std::string_view type) {
  out.Put('\t');
  Emit(out, index);
  out.Put('\t');
  Emit(out, name);
  out.Put('\t');
  Emit(out, type);
}

// `name` with `extension` before its first ':', else before its first ')',
// else at its end.
std::string ExtendedName(std::string_view name, std::string_view extension) {
  // With "_1", "V(out)" splits at 5 into "V(out" and ")", giving "V(out_1)". Without ':' or ')'
  // the second part is empty.
  std::size_t at = name.find(':');
  if (at == std::string_view::npos) at = name.find(')');
  if (at == std::string_view::npos) at = name.size();
  std::string out(name.substr(0, at));
  out += extension;
  out += name.substr(at);
  return out;
}

}  // namespace

void HeaderWriter::Write(const HeaderLine& line, const HeaderEdits& edits) {
  const bool flags = line.kind == HeaderLineKind::kKeyword && line.word == "Flags:";
  if (edits.doubleFlag && !flags_written_ &&
      (line.kind == HeaderLineKind::kMarker ||
       (line.kind == HeaderLineKind::kKeyword && line.word == "Variables:"))) {
    // The double width needs a "Flags:" line to say it.
    WriteText("Flags: real double");
    // Keeps the marker line from adding a second flags line after "Variables:" has already caused
    // one.
    flags_written_ = true;
  }
  flags_written_ = flags_written_ || flags;
  switch (line.kind) {
    case HeaderLineKind::kNoWord:
      Emit(out_, line.text);
      break;
    case HeaderLineKind::kMarker:
      Emit(out_, edits.marker.empty() ? line.text : edits.marker);
      break;
    case HeaderLineKind::kKeyword:
      // What the Noise rule and the declared count need to know.
      if (line.word == "Plotname:" || line.word == "No.") ApplyHeaderFields(line, seen_);
      // Comes after seen_ is updated, because the count may be a multiple of what this very line
      // declares: "No. Points: 100" times 3 gives 300.
      WriteKeywordLine(line, edits);
      break;
    case HeaderLineKind::kVariable:
      WriteVariableLine(line, edits);
      break;
  }
  out_.Write(line_end_);
}

void HeaderWriter::Write(const RawHeader& header, std::size_t begin, std::size_t end,
                         const HeaderEdits& edits) {
  for (std::size_t i = begin; i < end; ++i) Write(header.line(i), edits);
}

void HeaderWriter::WriteText(std::string_view text) {
  Emit(out_, text);
  out_.Write(line_end_);
}

bool HeaderWriter::WritePointCount(const HeaderLine& line, const HeaderEdits& edits) {
  if (!(edits.pointCount || edits.declaredPointsTimes) || !IsPointCountLine(line)) return false;
  // pointCount wins when both edits are given. The product is a long long, so 2000000000 declared
  // points times 3 do not overflow an int.
  const long long count = edits.pointCount
                              ? *edits.pointCount
                              : static_cast<long long>(seen_.noPoints) * *edits.declaredPointsTimes;
  Emit(out_, Format("%s %s %ld", "No.", "Points:", count));
  return true;
}

void HeaderWriter::WriteKeywordLine(const HeaderLine& line, const HeaderEdits& edits) {
  if (WritePointCount(line, edits)) return;
  const std::string_view text = line.text;
  const std::string_view key = line.word;
  if (edits.variableCount && key == "No." && NthWord(text, 1) == "Variables:") {
    Emit(out_, Format("%s %s %ld", "No.", "Variables:", *edits.variableCount));
  } else if (edits.offset && key == "Offset:") {
    // Negative zero also compares equal to 0.0 and so gets this text without a sign.
    if (*edits.offset == 0.0) {
      Emit(out_, "Offset:   0.0000000000000000e+000");
    } else {
      Emit(out_, Format("%s   %24.16le", "Offset:", *edits.offset));
    }
  } else if (edits.doubleFlag && key == "Flags:") {
    // The word is added whatever the line already says, so this edit suits only a header that does
    // not state "double" yet, which NeedsDoubleFlag finds out.
    Emit(out_, text);
    Emit(out_, " double");
  } else if (edits.extension && !edits.extension->empty() && key == "Backannotation:") {
    const std::string_view second = NthWord(text, 1);
    // The second word is a view into the line, so the pointer difference is its offset. In
    // "Backannotation: op.raw x" it starts at 16 and is 6 long, so the extension goes in at 22. An
    // empty view may hold no pointer into the line, hence the separate case.
    const std::size_t at = second.empty()
                               ? text.size()
                               : static_cast<std::size_t>(second.data() - text.data()) +
                                     second.size();
    Emit(out_, text.substr(0, at));
    Emit(out_, *edits.extension);
    Emit(out_, text.substr(at));
  } else {
    Emit(out_, text);
  }
}

void HeaderWriter::WriteVariableLine(const HeaderLine& line, const HeaderEdits& edits) {
  const std::string_view text = line.text;
  // An extension settles the whole line: variables, firstIndex and xAxisWords have no effect with
  // it.
  if (edits.extension) {
    const std::string_view extension = *edits.extension;
    if (line.variable == 0) {
      Emit(out_, text);  // the x axis keeps its line and its name
    } else if (line.variable == 1 && seen_.flagSimType == kSimNoise) {
      // The plot kind is known only if this writer has already written the "Plotname:" line. With
      // "_1", "1 V(out) voltage" becomes "1 V(out)_1 voltage ", the extension behind the whole
      // name.
      Emit(out_, NthWord(text, 0));
      out_.Put(' ');
      Emit(out_, NthWord(text, 1));
      Emit(out_, extension);
      out_.Put(' ');
      Emit(out_, NthWord(text, 2));
      out_.Put(' ');
    } else {
      WriteTabForm(out_, NthWord(text, 0), ExtendedName(NthWord(text, 1), extension),
                   NthWord(text, 2));
    }
    return;
  }
  switch (edits.variables) {
    case VariableForm::kAsRead:
      if (!WritePointCount(line, edits)) Emit(out_, text);
      break;
    case VariableForm::kTabForm:
      WriteTabForm(out_, NthWord(text, 0), NthWord(text, 1), NthWord(text, 2));
      if (line.variable == 0) WriteXAxisWords(line, edits.xAxisWords);
      break;
    case VariableForm::kRenumbered:
      // The index comes from the line's position, not its text: with firstIndex 5, variable 2 gets
      // 7 whatever number it was read with.
      WriteTabForm(out_, Format("%d", edits.firstIndex + line.variable), NthWord(text, 1),
                   NthWord(text, 2));
      if (line.variable == 0) WriteXAxisWords(line, edits.xAxisWords);
      break;
  }
}

void HeaderWriter::WriteXAxisWords(const HeaderLine& line, XAxisWords words) {
  if (words == XAxisWords::kLogGrid) {
    Emit(out_, " grid=3");
  } else if (words == XAxisWords::kAsRead) {
    const std::string_view further = AfterWord(line.text, 2);
    const std::size_t first = further.find_first_not_of(" \t");
    // Without further words nothing is added, not even the separating blank.
    if (first == std::string_view::npos) return;
    out_.Put(' ');
    Emit(out_, further.substr(first));
  }
}

HeaderEnd CopyHeader(ByteReader& in, ByteWriter& out, const HeaderEdits& edits, long line_limit,
                     std::string_view line_end) {
  HeaderParser parser(in, line_limit);
  HeaderWriter writer(out, line_end);
  while (parser.Next()) writer.Write(parser.line(), edits);
  // All lines read have been written by now, even if no marker came, so only this value tells the
  // caller that the header was cut short.
  return parser.end();
}

}  // namespace tracemill
