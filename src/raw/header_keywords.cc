/*
 * Turns single header lines into fields of a RawFileInfo and keeps no state of its own, so the
 * caller decides which lines reach it. Lines are applied in file order, and a later one can
 * overwrite what an earlier one set.
 */
#include "raw/header_keywords.h"

#include <climits>

#include "io/line_reader.h"
#include "numbers/number_text.h"

namespace tracemill {

namespace {

int SimTypeOf(std::string_view word) {
  if (word == "DC") return kSimDc;
  if (word == "AC") return kSimAc;
  if (word == "Transient") return kSimTransient;
  if (word == "Noise") return kSimNoise;
  if (word == "Transfer") return kSimTransfer;
  if (word == "FFT") return kSimFft;
  return kSimNone;
}

void ApplyFlags(std::string_view line, RawFileInfo& info) {
  // Looks for substrings, not whole words. A flag the line does not name keeps its value, so two
  // "Flags:" lines add up.
  auto has = [&](std::string_view w) { return line.find(w) != std::string_view::npos; };
  if (has("real")) info.flagValType = kValReal;
  if (has("complex")) info.flagValType = kValComplex;
  if (has("forward")) info.flagValDir = kDirForward;
  if (has("reverse")) info.flagValDir = kDirReverse;
  if (has("linear")) info.flagValXAxis = kAxisLinear;
  if (has("log")) info.flagValXAxis = kAxisLog;
  if (has("stepped")) info.flagStepped = 1;
  if (has("double")) info.flagValDouble = 1;
}

// Reads an int after word `n`, as "%d" would; false when none is there.
bool IntAfterWord(std::string_view line, int n, int* out) {
  std::string_view rest = AfterWord(line, n);
  long long v;
  if (ScanLong(rest.data(), rest.data() + rest.size(), &v) == nullptr) return false;
  // Clamped before the narrowing cast: 3000000000 becomes 2147483647 instead of wrapping to a
  // negative count.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

void ResetHeaderFields(RawFileInfo& info, bool keep_sweeps) {
  info.binary = -1;
  info.flagSimType = info.flagStepped = info.flagValDir = info.flagValType = 0;
  info.flagValDouble = info.flagValXAxis = 0;
  info.noPoints = info.noPointsNew = info.noPointsOrig = info.noVariables = 0;
  if (!keep_sweeps) info.noSweeps = 0;
  info.offset = info.xAxisStart = info.xAxisEnd = 0.0;
}

void ApplyHeaderKeyword(std::string_view line, RawFileInfo& info) {
  ApplyHeaderKeyword(FirstWord(line), line, info);
}

void ApplyHeaderKeyword(std::string_view key, std::string_view line, RawFileInfo& info) {
  if (key == "Plotname:") {
    std::string_view kind = NthWord(line, 1);
    // A line without a second word keeps the kind, while an unknown second word sets kSimNone.
    if (!kind.empty()) info.flagSimType = SimTypeOf(kind);
  } else if (key == "Flags:") {
    ApplyFlags(line, info);
  } else if (key == "No.") {
    std::string_view what = NthWord(line, 1);
    // The result can be ignored, as IntAfterWord stores a number only after a successful scan.
    if (what == "Variables:") IntAfterWord(line, 1, &info.noVariables);
    else if (what == "Points:") IntAfterWord(line, 1, &info.noPoints);
  } else if (key == "Offset:") {
    std::string_view rest = AfterWord(line, 0);
    double v;
    if (ScanDouble(rest.data(), rest.data() + rest.size(), &v) != nullptr) info.offset = v;
  }
}

void ApplyXAxisLine(std::string_view line, RawFileInfo& info) {
  // Words count from 0, so this is the fourth. It must match exactly: "grid=30" changes nothing.
  const std::string_view grid = NthWord(line, 3);
  if (grid == "grid=3" || grid == "grid=2") info.flagValXAxis = kAxisLog;
}

void SettleValueType(RawFileInfo& info) {
  // IsComplex already takes an unstated type as real; this makes the field itself say so.
  if (info.flagValType == kValUnstated) info.flagValType = kValReal;
}

}  // namespace tracemill
