/*
 * Builds one raw header from the headers of two cleaned work files and fills the record describing
 * the merged file. The two entry points only choose counts, data marker and record fields; a
 * shared routine parses both headers and writes the result front to back. Source 1 supplies the
 * general lines, source 2 adds its backannotations and its variables without the x axis.
 */
#include "interp/merged_header.h"

#include <algorithm>

#include "core/byte_io.h"
#include "core/console.h"
#include "core/header_writer.h"
#include "core/line_reader.h"
#include "core/raw_header.h"

namespace tracemill {

namespace {

// What the two writers differ in.
struct MergedForm {
  long long count;       // written into "No. Points:"
  const char* lastLine;  // the data marker that ends the header
  // This and the two fields below go only into the merged record, not into the header text.
  int binary;
  int noPoints;
  int noPointsNew;
};

void ParseWorkHeader(const std::string& name, RawHeader& header) {
  ByteReader in;
  if (!in.Open(name, "r")) FailOpen(name);
  header.Parse(in);
}

void WriteHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                 const std::string& mergedHeaderFile, const RawFileInfo& info1,
                 const RawFileInfo& info2, RawFileInfo& merged, const MergedForm& form) {
  RawHeader one, two;
  ParseWorkHeader(cleanedFile1, one);
  ParseWorkHeader(cleanedFile2, two);
  ByteWriter out;
  if (!out.OpenAnew(mergedHeaderFile, "w")) FailOpen(mergedHeaderFile);
  HeaderWriter writer(out);
  // The sources share one x axis, so it counts once: 4 and 3 variables give 6.
  const int noVariables = info1.noVariables + info2.noVariables - 1;

  // Source 1's lines before its "Variables:" line, with the merged counts.
  const std::size_t variables1 = std::min(one.FindKeyword("Variables:"), one.marker_line());
  HeaderEdits counts;
  counts.pointCount = form.count;
  counts.variableCount = noVariables;
  writer.Write(one, 0, variables1, counts);

  // Source 2's "Backannotation:" lines, then its "Variables:" line.
  const std::size_t variables2 = std::min(two.FindKeyword("Variables:"), two.marker_line());
  for (std::size_t i : two.keyword_lines()) {
    // Source 2's other lines above its variables are dropped, since source 1's already stand in
    // the output.
    if (i < variables2 && two.line(i).word == "Backannotation:") {
      writer.Write(two.line(i), {});
    }
  }
  writer.WriteText(variables2 < two.marker_line() ? two.line(variables2).text : "Variables:");

  // Source 1's variables, numbered from 0; source 2's but its x axis,
  // numbered on. Lines without a word stay where they are.
  HeaderEdits renumbered;
  renumbered.variables = VariableForm::kRenumbered;
  renumbered.firstIndex = 0;
  // If source 1 has no "Variables:" line before the marker, variables1 equals marker_line() and
  // the + 1 would step past it; the cap makes the range empty.
  writer.Write(one, std::min(variables1 + 1, one.marker_line()), one.marker_line(), renumbered);
  // Without variables in source 2 this is the marker line: the first write below takes all
  // remaining lines and the second gets an empty range.
  const std::size_t x_axis2 = two.variable_count() > 0 ? two.variable(0).line : two.marker_line();
  renumbered.firstIndex = info1.noVariables - 1;
  writer.Write(two, std::min(variables2 + 1, two.marker_line()), x_axis2, renumbered);
  writer.Write(two, std::min(x_axis2 + 1, two.marker_line()), two.marker_line(), renumbered);

  // The data marker.
  writer.WriteText(form.lastLine);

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
                       const RawFileInfo& info2, RawFileInfo& merged) {
  // The cast precedes the addition so that it is done in long long: 1500000000 points in each
  // source give 3000000000, beyond a 32-bit int.
  const long long sum = static_cast<long long>(info1.noPointsNew) + info2.noPointsNew;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {sum, "Values:", 0, static_cast<int>(sum), 0});
}

void WriteNMergedHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                        const std::string& mergedHeaderFile, const RawFileInfo& info1,
                        const RawFileInfo& info2, RawFileInfo& merged, int binaryOut) {
  // Any nonzero value becomes 1, so the record's flag and the marker chosen below agree.
  const int binary = binaryOut != 0 ? 1 : 0;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {info1.noPointsNew, binary ? "Binary:" : "Values:", binary, info1.noPointsNew,
               info1.noPointsNew});
}

}  // namespace tracemill
