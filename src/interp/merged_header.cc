#include "interp/merged_header.h"

#include <functional>
#include <string_view>

#include "core/byte_io.h"
#include "core/format.h"
#include "core/header_copy.h"
#include "core/line_reader.h"
#include "core/run_error.h"
#include "core/variable_line.h"

namespace tracemill {

namespace {

// What the two writers differ in.
struct MergedForm {
  long long count;       // written into "No. Points:"
  const char* lastLine;  // the data marker that ends the header
  int binary;
  int noPoints;
  int noPointsNew;
};

// Calls `take` with every line up to the first one whose first word is `end`
// and returns that line, which is not taken; at the end of the file without
// it, returns an empty line.
std::string TakeLinesBefore(ByteReader& in, std::string_view end,
                            const std::function<void(std::string& line)>& take) {
  std::string line;
  for (;;) {
    bool at_end = ReadLine(in, line);
    if (at_end && line.empty()) return {};
    if (FirstWord(line) == end) return line;
    take(line);
    if (at_end) return {};
  }
}

void WriteLine(ByteWriter& out, std::string_view line) {
  out.Write(line);
  out.Put('\n');
}

void WriteHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                 const std::string& mergedHeaderFile, const RawFileInfo& info1,
                 const RawFileInfo& info2, RawFileInfo& merged, const MergedForm& form) {
  ByteReader one, two;
  if (!one.Open(cleanedFile1, "r")) FailOpen(cleanedFile1);
  if (!two.Open(cleanedFile2, "r")) FailOpen(cleanedFile2);
  ByteWriter out;
  if (!out.OpenAnew(mergedHeaderFile, "w")) FailOpen(mergedHeaderFile);

  // 1. The merged counts.
  const int noVariables = info1.noVariables + info2.noVariables - 1;

  // 2. Source 1's header lines, with the merged counts.
  TakeLinesBefore(one, "Variables:", [&](std::string& line) {
    if (FirstWord(line) == "No." && NthWord(line, 1) == "Variables:") {
      line = Format("%s %s %d", FirstWord(line), NthWord(line, 1), noVariables);
    }
    RewritePointCount(line, form.count);
    WriteLine(out, line);
  });

  // 3. Source 2's "Backannotation:" lines, then its "Variables:" line.
  std::string variables_line = TakeLinesBefore(two, "Variables:", [&](std::string& line) {
    if (FirstWord(line) == "Backannotation:") WriteLine(out, line);
  });
  WriteLine(out, variables_line.empty() ? "Variables:" : variables_line);

  // 4. Source 1's variables, numbered from 0.
  int index = 0;
  TakeLinesBefore(one, DataMarker(info1), [&](std::string& line) {
    RenumberVariableLine(line, Format("%d", index++));
    WriteLine(out, line);
  });

  // 5. Source 2's variables but its x axis, numbered on.
  index = info1.noVariables;
  bool x_axis = true;
  TakeLinesBefore(two, DataMarker(info2), [&](std::string& line) {
    if (x_axis) {
      x_axis = false;
      return;
    }
    RenumberVariableLine(line, Format("%d", index++));
    WriteLine(out, line);
  });

  // 6. The data marker.
  WriteLine(out, form.lastLine);
  out.Close();

  // 7. The merged record.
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
  const long long sum = static_cast<long long>(info1.noPointsNew) + info2.noPointsNew;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {sum, "Values:", 0, static_cast<int>(sum), 0});
}

void WriteNMergedHeader(const std::string& cleanedFile1, const std::string& cleanedFile2,
                        const std::string& mergedHeaderFile, const RawFileInfo& info1,
                        const RawFileInfo& info2, RawFileInfo& merged, int binaryOut) {
  const int binary = binaryOut != 0 ? 1 : 0;
  WriteHeader(cleanedFile1, cleanedFile2, mergedHeaderFile, info1, info2, merged,
              {info1.noPointsNew, binary ? "Binary:" : "Values:", binary, info1.noPointsNew,
               info1.noPointsNew});
}

}  // namespace tracemill
