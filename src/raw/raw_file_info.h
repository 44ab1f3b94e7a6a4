// What the program knows about one raw file.
//
// A raw file is a text header followed by a data section. The header's lines
// are recognised by their first blank-separated word:
//   "Plotname:"  analysis (flagSimType) from the second word
//   "Flags:"     real/complex, forward/reverse, linear/log, stepped, double
//   "No."        "No. Variables: n", "No. Points: n"
//   "Offset:"    x offset
//   "Variables:" opens the variables section: "index name type" per line,
//                the first being the x axis
//   "Values:" / "Binary:"  end of the header; text or binary data follow.
// The data section holds noPoints points of noVariables values, value 0 being
// the point's x.
#ifndef TRACEMILL_RAW_RAW_FILE_INFO_H_
#define TRACEMILL_RAW_RAW_FILE_INFO_H_

#include <cstdint>
#include <optional>

namespace tracemill {

// Analysis kinds (flagSimType).
enum SimType { kSimNone = 0, kSimDc = 1, kSimAc = 2, kSimTransient = 3, kSimNoise = 4,
               kSimTransfer = 5, kSimFft = 6 };
// Value types (flagValType).
enum ValType { kValUnstated = 0, kValReal = 1, kValComplex = 2 };
// Directions (flagValDir).
enum ValDir { kDirUnstated = 0, kDirForward = 1, kDirReverse = 2 };
// X axes (flagValXAxis).
enum XAxis { kAxisUnstated = 0, kAxisLinear = 1, kAxisLog = 2 };

struct RawFileInfo {
  std::int32_t flagSimType = 0;
  std::int32_t flagValType = 0;
  std::int32_t flagValDouble = 0;
  std::int32_t flagValDir = 0;
  std::int32_t flagValXAxis = 0;
  std::int32_t flagStepped = 0;
  std::int32_t noVariables = 0;
  std::int32_t noPoints = 0;
  std::int32_t noPointsOrig = 0;
  std::int32_t noPointsNew = 0;
  std::int32_t binary = -1;  // -1 no marker read yet, 0 "Values:", 1 "Binary:"
  double offset = 0.0;
  double xAxisStart = 0.0;
  double xAxisEnd = 0.0;
  double xAxisEqStart = 0.0;
  double xAxisEqEnd = 0.0;
  std::int32_t noSweeps = 0;
};

// The plots of a source as the header scan of one of them finds them
// (points/plot_boundary.h): a file can hold several, one after another.
struct SourcePlots {
  // The plots of the file. A scan of the file's first plot counts them all;
  // a scan of a later plot leaves 1.
  std::int32_t count = 1;
  // Where the header of the plot after the scanned one starts, when one
  // follows.
  std::optional<std::uint64_t> next;
};

// What the header scan found a source to need beyond the plain format (the
// info command reports it). Files that need none of it are read as always.
struct SourceVariants {
  bool doubleWidthDetected = false;  // binary real doubles without "double" (points/double_width.h)
  bool utf16Header = false;          // UTF-16 little-endian text (io/text_form.h)
  SourcePlots plots;                 // further plots after the one read
  // The whole points of the data section, which are read (points/data_extent.h):
  // the declared count (noPointsOrig) unless the data section holds fewer,
  // or a last plot more.
  std::int32_t dataPoints = 0;
};

// True when the values are complex; every file that does not say "complex"
// is read as real data.
inline bool IsComplex(const RawFileInfo& info) { return info.flagValType == kValComplex; }

// The data marker of the file's data form.
inline const char* DataMarker(const RawFileInfo& info) {
  return info.binary == 1 ? "Binary:" : "Values:";
}

// The direction in which x runs: the stated one, or, when the flags name no
// direction, the direction of the data (forward unless the last x is below
// the first).
inline bool IsReverse(const RawFileInfo& info) {
  if (info.flagValDir == kDirReverse) return true;
  if (info.flagValDir == kDirForward) return false;
  return info.xAxisEnd < info.xAxisStart;
}

}  // namespace tracemill

#endif  // TRACEMILL_RAW_RAW_FILE_INFO_H_
