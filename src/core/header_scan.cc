#include "core/header_scan.h"

#include <limits>

#include "core/byte_io.h"
#include "core/console.h"
#include "core/double_width.h"
#include "core/header_keywords.h"
#include "core/line_reader.h"
#include "core/point_codec.h"
#include "core/text_form.h"
#include "core/variable_line.h"

namespace tracemill {

namespace {

// Rewrites one line of the variables section and counts its name.
void ScanVariableLine(std::string& line, bool first_variable, bool first_noise_variable,
                      std::string_view extension, std::int64_t& nameChars) {
  if (first_variable) {
    nameChars += static_cast<std::int64_t>(NthWord(line, 1).size()) + 1;
    return;  // the x axis keeps its line and its name
  }
  if (first_noise_variable) {
    std::string index(NthWord(line, 0)), name(NthWord(line, 1)), type(NthWord(line, 2));
    line = index + " " + name + std::string(extension) + " " + type + " ";
    nameChars += static_cast<std::int64_t>(name.size() + extension.size()) + 1;
    return;
  }
  ExtendVariableLine(line, extension);
  nameChars += static_cast<std::int64_t>(NthWord(line, 1).size()) + 1;
}

// Reads the x of the first and the last point. Binary points have a fixed
// size, so the last one is read at its offset; the text points between the
// two are only stepped over.
void FindXRange(ByteReader& in, RawFileInfo& info) {
  if (info.noPoints <= 0) return;
  Point p(info.noVariables);
  if (info.binary == 1) {
    std::uint64_t data_start = in.Position();
    ReadPoint(in, info, p, 0);
    info.xAxisStart = p.re[0];
    std::uint64_t last =
        data_start + static_cast<std::uint64_t>(info.noPoints - 1) * BinaryPointSize(info);
    if (!in.Seek(last)) {
      info.xAxisEnd = std::numeric_limits<double>::quiet_NaN();
      return;
    }
    ReadPoint(in, info, p, 0);
    info.xAxisEnd = p.re[0];
    return;
  }
  for (int k = 0; k < info.noPoints; ++k) {
    if (in.AtEnd()) {
      // Past the end every value reads as not a number.
      if (k == 0) info.xAxisStart = std::numeric_limits<double>::quiet_NaN();
      info.xAxisEnd = std::numeric_limits<double>::quiet_NaN();
      return;
    }
    if (k != 0 && k != info.noPoints - 1) {
      SkipTextPoint(in, info);
      continue;
    }
    ReadPoint(in, info, p, k);
    if (k == 0) info.xAxisStart = p.re[0];
    if (k == info.noPoints - 1) info.xAxisEnd = p.re[0];
  }
}

// What one pass over the header lines found.
struct HeaderLines {
  bool marker_seen = false;
  bool limit_passed = false;
  bool flags_seen = false;  // a "Flags:" line outside the variables section
};

// Reads the header lines of `in` up to and including the data marker into
// `info` and writes each, rewritten where the rules say so, into `copy`.
// With `add_double_flag` every "Flags:" line gets the word "double".
HeaderLines ScanHeaderLines(ByteReader& in, ByteWriter& copy, RawFileInfo& info,
                            std::string_view extension, std::int64_t& nameChars,
                            bool add_double_flag) {
  HeaderLines scan;
  ResetHeaderFields(info);
  bool in_variables = false;
  bool first_variable_pending = true;
  bool noise_variable_pending = true;
  long lines = 0;
  std::string line;
  while (!scan.marker_seen && !scan.limit_passed) {
    bool at_end = ReadLine(in, line);
    if (at_end && line.empty()) break;  // the source ended before its marker
    std::string_view key = FirstWord(line);
    if (IsDataMarker(key)) in_variables = false;
    if (in_variables) {
      if (!key.empty()) {
        bool noise_first = !first_variable_pending && noise_variable_pending &&
                           info.flagSimType == kSimNoise;
        ScanVariableLine(line, first_variable_pending, noise_first, extension, nameChars);
        if (!first_variable_pending) noise_variable_pending = false;
        first_variable_pending = false;
      }
    } else if (!key.empty()) {
      if (key == "Flags:") {
        scan.flags_seen = true;
        if (add_double_flag) AddDoubleFlag(line);
        key = FirstWord(line);
      }
      ApplyHeaderKeyword(line, info);
      if (key == "Backannotation:") {
        line += extension;
        ExtendBackannotationLine(line, extension);
      } else if (key == "Variables:") {
        in_variables = true;
      }
    }
    key = FirstWord(line);  // the line may have grown and moved
    if (key == "Values:") info.binary = 0;
    if (key == "Binary:") info.binary = 1;
    scan.marker_seen = info.binary != -1;
    copy.Write(line);
    copy.Put('\n');
    if (++lines > kHeaderLineLimit) scan.limit_passed = true;
    if (at_end) break;
  }
  return scan;
}

}  // namespace

int ReadRawHeader(const std::string& source, const std::string& work_file, RawFileInfo& info,
                  std::string_view extension, std::int64_t& nameChars, SweepTable& sweeps,
                  SourceVariants* variants) {
  // 1. The source, in the text form its first bytes show, and the work copy.
  ByteReader in;
  if (!OpenRawSource(in, source, "rb")) FailOpen(source);
  ByteWriter copy;
  if (!copy.OpenAnew(work_file, "w")) FailOpen(work_file);

  // 2-3. Header lines into the record and the work copy.
  const std::int64_t names_before = nameChars;
  HeaderLines scan = ScanHeaderLines(in, copy, info, extension, nameChars, false);
  if (!scan.marker_seen || scan.limit_passed) {
    const char* message = "\nERROR 1: Not a vaild raw file\n";
    Print(message);
    copy.Write(message);
    copy.Close();
    EndRun(kExitInputError);
  }
  SettleValueType(info);
  if (info.noVariables < 1) {
    PrintF("\nERROR: The raw file declares no variables:>>>%s<<<\n", source);
    EndRun(kExitInputError);
  }
  if (info.noVariables > kMaxVariables) {
    PrintF("\nERROR: The raw file declares too many variables (%d):>>>%s<<<\n", info.noVariables,
           source);
    EndRun(kExitInputError);
  }

  // Binary real data in double width without the "double" flag: the header
  // is read once more, so that the work copy's "Flags:" line says "double"
  // and the record reads doubles.
  const std::int64_t size = in.Size();
  const std::int64_t data_bytes = size < 0 ? -1 : size - static_cast<std::int64_t>(in.Position());
  const bool double_width = scan.flags_seen && IsUnflaggedDoubleWidth(info, data_bytes);
  if (double_width) {
    nameChars = names_before;
    if (!in.Seek(0)) FailOpen(source);
    DetectTextForm(in);
    if (!copy.OpenAnew(work_file, "w")) FailOpen(work_file);
    ScanHeaderLines(in, copy, info, extension, nameChars, true);
    SettleValueType(info);
  }
  if (variants != nullptr) {
    variants->doubleWidthDetected = double_width;
    variants->utf16Header = in.text_form() == TextForm::kUtf16Le;
  }

  // 4-5. The x range, one sweep.
  FindXRange(in, info);
  info.noSweeps = 1;
  sweeps.assign({0, info.noPoints > 0 ? info.noPoints : 0});
  info.noPointsOrig = info.noPoints;
  return 0;
}

}  // namespace tracemill
