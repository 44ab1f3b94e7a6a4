/*
 * Writes parsed header lines back out with a set of edits applied, one line at a time. CopyHeader
 * drives it: each line the parser yields goes to Write, which branches on the line's kind and ends
 * it with a line feed. Some edits depend on the plot type or the declared point count, so the
 * writer gathers these in seen_ on the way and needs the lines in file order.
 */
#include "core/header_writer.h"

#include "core/format.h"
#include "core/line_reader.h"

namespace tracemill {

namespace {

bool IsPointCountLine(const HeaderLine& line) {
  return line.word == "No." && NthWord(line.text, 1) == "Points:";
}

// "\t<index>\t<name>\t<type>"
void WriteTabForm(ByteWriter& out, std::string_view index, std::string_view name,
                  std::string_view type) {
  out.Put('\t');
  out.Write(index);
  out.Put('\t');
  out.Write(name);
  out.Put('\t');
  out.Write(type);
}

// Where a name takes its extension: before its first ':', else before its
// first ')', else at its end.
std::size_t ExtensionPoint(std::string_view name) {
  // With the extension "_a", "V(out:1)" becomes "V(out_a:1)", "V(out)" becomes "V(out_a)" and
  // "time" becomes "time_a".
  std::size_t at = name.find(':');
  if (at == std::string_view::npos) at = name.find(')');
  return at == std::string_view::npos ? name.size() : at;
}

void WriteExtendedName(ByteWriter& out, std::string_view name, std::string_view extension) {
  const std::size_t at = ExtensionPoint(name);
  out.Write(name.substr(0, at));
  out.Write(extension);
  out.Write(name.substr(at));
}

}  // namespace

void HeaderWriter::Write(const HeaderLine& line, const HeaderEdits& edits) {
  switch (line.kind) {
    case HeaderLineKind::kNoWord:
      out_.Write(line.text);
      break;
    case HeaderLineKind::kMarker:
      out_.Write(edits.marker.empty() ? line.text : edits.marker);
      break;
    case HeaderLineKind::kKeyword:
      // What the Noise rule and the declared count need to know.
      if ((edits.extension || edits.declaredPointsTimes) &&
          (line.word == "Plotname:" || line.word == "No.")) {
        // Must come before the write, since a point count line is scaled by the count it declares
        // itself: 100 with a factor of 3 goes out as 300.
        ApplyHeaderFields(line, seen_);
      }
      WriteKeywordLine(line, edits);
      break;
    case HeaderLineKind::kVariable:
      WriteVariableLine(line, edits);
      break;
  }
  out_.Put('\n');
}

void HeaderWriter::Write(const RawHeader& header, std::size_t begin, std::size_t end,
                         const HeaderEdits& edits) {
  // Lines before begin do not feed seen_, so a range starting after "Plotname:" lacks the plot
  // type unless this writer was given that line earlier.
  for (std::size_t i = begin; i < end; ++i) Write(header.line(i), edits);
}

void HeaderWriter::WriteText(std::string_view text) {
  out_.Write(text);
  out_.Put('\n');
}

bool HeaderWriter::WritePointCount(const HeaderLine& line, const HeaderEdits& edits) {
  // False means nothing was written and the caller still has to write the line.
  if (!(edits.pointCount || edits.declaredPointsTimes) || !IsPointCountLine(line)) return false;
  // A given pointCount wins over the factor.
  const long long count = edits.pointCount
                              ? *edits.pointCount
                              : static_cast<long long>(seen_.noPoints) * *edits.declaredPointsTimes;
  out_.Write(Format("%s %s %ld", "No.", "Points:", count));
  return true;
}

void HeaderWriter::WriteKeywordLine(const HeaderLine& line, const HeaderEdits& edits) {
  if (WritePointCount(line, edits)) return;
  const std::string_view text = line.text;
  const std::string_view key = line.word;
  if (edits.variableCount && key == "No." && NthWord(text, 1) == "Variables:") {
    out_.Write(Format("%s %s %ld", "No.", "Variables:", *edits.variableCount));
  } else if (edits.offset && key == "Offset:") {
    // Zero bypasses the formatter and goes out as fixed text with a three-digit exponent. Negative
    // zero compares equal and loses its sign here.
    if (*edits.offset == 0.0) {
      out_.Write("Offset:   0.0000000000000000e+000");
    } else {
      out_.Write(Format("%s   %24.16le", "Offset:", *edits.offset));
    }
  } else if (edits.doubleFlag && key == "Flags:") {
    out_.Write(text);
    out_.Write(" double");
  } else if (edits.extension && !edits.extension->empty() && key == "Backannotation:") {
    const std::string_view second = NthWord(text, 1);
    // The word is a view into text, so the pointer difference gives its offset. An empty word has
    // no such position, and the extension then goes at the end of the line.
    const std::size_t at = second.empty()
                               ? text.size()
                               : static_cast<std::size_t>(second.data() - text.data()) +
                                     second.size();
    out_.Write(text.substr(0, at));
    out_.Write(*edits.extension);
    out_.Write(text.substr(at));
  } else {
    out_.Write(text);
  }
}

void HeaderWriter::WriteVariableLine(const HeaderLine& line, const HeaderEdits& edits) {
  const std::string_view text = line.text;
  // Even an empty extension takes this branch, and edits.variables is then not consulted.
  if (edits.extension) {
    const std::string_view extension = *edits.extension;
    if (line.variable == 0) {
      out_.Write(text);  // the x axis keeps its line and its name
    } else if (line.variable == 1 && seen_.flagSimType == kSimNoise) {
      // The extension follows the whole name here, with no search for ':' or ')': "V(onoise)"
      // becomes "V(onoise)_a".
      out_.Write(NthWord(text, 0));
      out_.Put(' ');
      out_.Write(NthWord(text, 1));
      out_.Write(extension);
      out_.Put(' ');
      out_.Write(NthWord(text, 2));
      out_.Put(' ');
    } else {
      out_.Put('\t');
      out_.Write(NthWord(text, 0));
      out_.Put('\t');
      WriteExtendedName(out_, NthWord(text, 1), extension);
      out_.Put('\t');
      out_.Write(NthWord(text, 2));
    }
    return;
  }
  switch (edits.variables) {
    case VariableForm::kAsRead:
      if (!WritePointCount(line, edits)) out_.Write(text);
      break;
    case VariableForm::kTabForm:
      WriteTabForm(out_, NthWord(text, 0), NthWord(text, 1), NthWord(text, 2));
      break;
    case VariableForm::kRenumbered:
      // The source's own index is dropped: with firstIndex 4, variables 0, 1 and 2 are numbered 4,
      // 5 and 6.
      WriteTabForm(out_, Format("%d", edits.firstIndex + line.variable), NthWord(text, 1),
                   NthWord(text, 2));
      break;
  }
}

HeaderEnd CopyHeader(ByteReader& in, ByteWriter& out, const HeaderEdits& edits, long line_limit) {
  HeaderParser parser(in, line_limit);
  // A new writer for each call keeps fields seen in one header from affecting the next.
  HeaderWriter writer(out);
  while (parser.Next()) writer.Write(parser.line(), edits);
  return parser.end();
}

}  // namespace tracemill
