// What the library's handles share: an open file, the plots found in it and
// what has been learnt of each, kept from the first time it is asked for.
//
// A plot's header is read when the plot is found, with the header scan's
// reading (intake/header_scan.h: its refusals, its width of binary real
// data). Its extent (points/data_extent.h) is measured when first needed,
// and so is the pass over its points that counts the cleaned ones and finds
// the sweeps. A further plot is found where the points of the one before
// end (points/plot_boundary.h).
#ifndef TRACEMILL_LIBRARY_PLOT_STATE_H_
#define TRACEMILL_LIBRARY_PLOT_STATE_H_

#include <tracemill/raw_file.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "intake/header_scan.h"
#include "io/byte_io.h"
#include "io/cancel_check.h"
#include "points/data_extent.h"
#include "raw/raw_file_info.h"

namespace tracemill::detail {

/// An open file and the plots found in it so far.
struct FileState {
  std::string path;
  CancelCheck cancel;  ///< the caller's check, told of what every reader of the file reads
  ByteReader in;  ///< for headers, extents and passes; its text form detected
  std::vector<std::unique_ptr<PlotState>> plots;  ///< handles alias the file's pointer
  bool all_found = false;  ///< no plot follows the last of `plots`

  /// Opens `path` and reads its first plot's header. Throws RunError.
  static std::shared_ptr<FileState> Open(const std::string& path);
  /// Finds plots until `count` are known or the file has no more.
  void FindPlots(std::size_t count);
};

/// Where a reader may start again: before stored point `stored`, at byte
/// `offset`, with `kept` points kept before it, the last of them at x
/// `previous` (kBeforeFirstX without one).
struct SeekMark {
  std::int64_t stored = 0;
  std::uint64_t offset = 0;
  std::int64_t kept = 0;
  double previous = 0.0;
};

/// Stored points between two seek marks.
constexpr std::int64_t kSeekMarkEvery = 65536;

/// What one pass over a plot's points found.
struct PlotPasses {
  std::int64_t cleaned = 0;            ///< the kept points
  std::vector<Sweep> stored_sweeps;    ///< among the stored points
  std::vector<Sweep> cleaned_sweeps;   ///< among the kept points
  std::vector<SeekMark> marks;         ///< before every kSeekMarkEvery-th stored point
};

/// One plot of a file.
struct PlotState {
  FileState* file = nullptr;  ///< the file, which owns this plot
  int number = 1;
  std::uint64_t offset = 0;  ///< where its header starts
  RawFileInfo info;          ///< as its header says; noPoints the declared count
  PlotHeader header;
  std::string title, date, plot_name, flags;
  std::vector<Variable> variables;
  std::vector<std::string> names;  ///< the variables' names, for the program's lookup
  std::optional<DataExtent> extent;
  std::optional<PlotPasses> passes;

  /// Reads the header at `offset` of `file`'s reader. Throws RunError.
  PlotState(FileState& file, int number, std::uint64_t offset);

  /// The extent of its data section, measured when first asked.
  const DataExtent& Extent();
  /// The record the points are read with: present points, first and last x.
  RawFileInfo ReadingInfo();
  /// The pass over its points, made when first asked.
  const PlotPasses& Passes();
};

}  // namespace tracemill::detail

#endif  // TRACEMILL_LIBRARY_PLOT_STATE_H_
