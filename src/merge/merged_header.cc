#include "merge/merged_header.h"

#include <algorithm>

#include "io/byte_io.h"
#include "io/console.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "raw/header_copy.h"
#include "raw/header_writer.h"
#include "raw/raw_header.h"
#include "workspace/work_files.h"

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

void ParseWorkHeader(const std::string& name, RawHeader& header) {
  ByteReader in;
  OpenWorkFile(in, name);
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

void WriteHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                 const std::string& mergedHeaderFile, const RawFileInfo& info1,
                 const RawFileInfo& info2, RawFileInfo& merged, const MergedForm& form) {
  RawHeader one, two;
  ParseWorkHeader(cleanedFile1, one);
  ParseWorkHeader(cleanedFile2, two);
  ByteWriter out;
  CreateWorkFile(out, mergedHeaderFile);
  HeaderWriter writer(out);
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

void WriteMergedHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                       const std::string& mergedHeaderFile, const RawFileInfo& info1,
                       const RawFileInfo& info2, RawFileInfo& merged, bool xAxisWords) {
  const long long sum = static_cast<long long>(info1.noPointsNew) + info2.noPointsNew;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {sum, "Values:", 0, static_cast<int>(sum), 0, xAxisWords});
}

void WriteNMergedHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                        const std::string& mergedHeaderFile, const RawFileInfo& info1,
                        const RawFileInfo& info2, RawFileInfo& merged, int binaryOut,
                        bool xAxisWords) {
  const int binary = binaryOut != 0 ? 1 : 0;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {info1.noPointsNew, binary ? "Binary:" : "Values:", binary, info1.noPointsNew,
               info1.noPointsNew, xAxisWords});
}

}  // namespace tracemill
