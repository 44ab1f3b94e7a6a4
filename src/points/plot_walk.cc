/*
 * Walks a raw file plot by plot: each step parses one header, settles the width of its values and
 * measures its points, whose end is where the next step looks for a further header.
 */
#include "points/plot_walk.h"

#include "points/data_extent.h"
#include "points/double_width.h"
#include "points/plot_boundary.h"
#include "raw/header_keywords.h"

namespace tracemill {

PlotWalk::PlotWalk(ByteReader& in, std::uint64_t first) : in_(in), next_(first) {}

bool PlotWalk::Next() {
  if (over_) return false;
  if (number_ > 0) {
    const PlotBoundary boundary = FindPlotBoundary(
        in_, points_end_,
        plot_.info.binary == 1 ? PointsForm::kBinary : PointsForm::kText);
    // Cleared first, so that anything but a header ends the walk instead of reading the same plot
    // again.
    next_.reset();
    if (boundary.kind == AfterPoints::kHeader) next_ = boundary.header;
  }
  if (!next_) {
    over_ = true;
    return false;
  }
  ReadPlot(*next_);
  ++number_;
  return true;
}

void PlotWalk::ReadPlot(std::uint64_t offset) {
  plot_.offset = offset;
  in_.Seek(offset);
  plot_.header.Parse(in_, kHeaderLineLimit);
  plot_.points = in_.Position();
  RawFileInfo info;
  plot_.header.ApplyFields(info);
  SettleValueType(info);
  // Double width is looked for, as by the header scan, where a "Flags:"
  // line could have said so.
  plot_.doubleWidthDetected = plot_.header.FindKeyword("Flags:") != plot_.header.size() &&
                              ReadsAsDoubleWidth(info, in_, plot_.points);
  // Must precede the measuring, which divides by the point size: three real variables take 8 + 2 x
  // 4 = 16 bytes in single width, 24 in double.
  if (plot_.doubleWidthDetected) info.flagValDouble = 1;
  plot_.info = info;

  const DataExtent extent = MeasureDataExtent(in_, info, plot_.points);
  plot_.dataPoints = extent.points;
  plot_.firstX = extent.firstX;
  points_end_ = extent.end;
}

}  // namespace tracemill
