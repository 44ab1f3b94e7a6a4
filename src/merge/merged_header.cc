#include "merge/merged_header.h"

#include <algorithm>

#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file.h"
#include "raw/header_copy.h"
#include "raw/header_writer.h"
#include "raw/raw_header.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// What the two writers differ in.
struct MergedForm {
  long long count;       // written into "No. Points:"
  const char* lastLine;  // the data marker that ends the header
  int binary;
  int noPoints;
  int noPointsNew;
  bool xAxisWords;  // source 1's x axis keeps its further words
};

void ParseWorkHeader(const WorkSpace& space, const std::string& name, RawHeader& header) {
  ByteReader in;
  OpenWorkFile(space, in, name);
  header.Parse(in);
}

// Where the parts of a work header lie: its "Variables:" line and the lines
// of its variables section, up to its marker. Without a "Variables:" line the
// section is empty and every line before the marker comes before it.
struct Sections {
  std::size_t variables_line;
  std::size_t first_variable_line;
  std::size_t end;
};

Sections SectionsOf(const RawHeader& header) {
  const std::size_t end = header.marker_line();
  const std::size_t variables = std::min(header.FindKeyword("Variables:"), end);
  return {variables, std::min(variables + 1, end), end};
}

void WriteHeader(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                 const std::string& mergedHeaderFile, RawFileInfo& merged, const MergedForm& form) {
  const RawFileInfo& info1 = source1.info;
  const RawFileInfo& info2 = source2.info;
  RawHeader one, two;
  ParseWorkHeader(space, source1.workFile, one);
  ParseWorkHeader(space, source2.workFile, two);
  ByteWriter out;
  CreateWorkFile(space, out, mergedHeaderFile);
  HeaderWriter writer(out, kTextLineEnd);
  const int noVariables = info1.noVariables + info2.noVariables - 1;
  const Sections s1 = SectionsOf(one);
  const Sections s2 = SectionsOf(two);

  // Source 1's lines before its "Variables:" line, with the merged counts.
  HeaderEdits counts;
  counts.pointCount = form.count;
  counts.variableCount = noVariables;
  writer.Write(one, 0, s1.variables_line, counts);

  // Source 2's "Backannotation:" lines, then its "Variables:" line.
  for (std::size_t i : two.keyword_lines()) {
    if (i < s2.variables_line && two.line(i).word == "Backannotation:") {
      writer.Write(two.line(i), {});
    }
  }
  writer.WriteText(s2.variables_line < s2.end ? two.line(s2.variables_line).text : "Variables:");

  // Source 1's variables, numbered from 0; source 2's but its x axis,
  // numbered on. Lines without a word stay where they are.
  HeaderEdits renumbered;
  renumbered.variables = VariableForm::kRenumbered;
  renumbered.firstIndex = 0;
  if (form.xAxisWords) renumbered.xAxisWords = XAxisWords::kAsRead;
  writer.Write(one, s1.first_variable_line, s1.end, renumbered);
  renumbered.xAxisWords = XAxisWords::kDropped;
  const std::size_t x_axis2 = two.variable_count() > 0 ? two.variable(0).line : s2.end;
  renumbered.firstIndex = info1.noVariables - 1;
  writer.Write(two, s2.first_variable_line, x_axis2, renumbered);
  writer.Write(two, std::min(x_axis2 + 1, s2.end), s2.end, renumbered);

  // The data marker.
  writer.WriteText(form.lastLine);
  out.Close();

  // The merged record.
  merged = info1;
  merged.noVariables = noVariables;
  merged.binary = form.binary;
  merged.noPoints = form.noPoints;
  merged.noPointsNew = form.noPointsNew;
}

}  // namespace

void WriteMergedHeader(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                       const MergeOutput& output, RawFileInfo& merged) {
  const long long sum = static_cast<long long>(source1.info.noPointsNew) + source2.info.noPointsNew;
  WriteHeader(space, source1, source2, output.headerFile, merged,
              {sum, "Values:", 0, static_cast<int>(sum), 0, output.wide});
}

void WriteNMergedHeader(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                        const MergeOutput& output, RawFileInfo& merged) {
  const int binary = BinaryField(output.form) != 0 ? 1 : 0;
  const std::int32_t points = source1.info.noPointsNew;
  WriteHeader(space, source1, source2, output.headerFile, merged,
              {points, binary ? "Binary:" : "Values:", binary, points, points, output.wide});
}

}  // namespace tracemill
