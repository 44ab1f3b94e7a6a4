/*
 * Decides whether binary real points not flagged as double are stored as doubles all the same. The
 * length to the end of the file is tried first, as it needs no reading of the data; only when that
 * does not settle it are the places where each width would end the points examined.
 */
#include "core/double_width.h"

#include "core/binary_point.h"
#include "core/plot_boundary.h"

namespace tracemill {

namespace {

bool MayBeUnflaggedDoubles(const RawFileInfo& info) {
  return info.binary == 1 && !IsComplex(info) && info.flagValDouble != 1 && info.noPoints > 0 &&
         info.noVariables > 0;
}

// Bytes of the points of `info` in single width and in double width.
struct PointLengths {
  std::int64_t single;
  std::int64_t wide;
};

PointLengths LengthsOf(const RawFileInfo& info) {
  RawFileInfo wide = info;
  wide.flagValDouble = 1;
  const auto length = [&](const RawFileInfo& form) {
    // Widened before multiplying, so large counts do not overflow 32 bits. Ten points of three
    // variables give 160 bytes single and 240 wide.
    return static_cast<std::int64_t>(info.noPoints) *
           static_cast<std::int64_t>(MakeBinaryPointForm(form).size);
  };
  return {length(info), length(wide)};
}

}  // namespace

bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes) {
  if (!MayBeUnflaggedDoubles(info)) return false;
  const PointLengths lengths = LengthsOf(info);
  return data_bytes == lengths.wide && data_bytes != lengths.single;
}

bool ReadsAsDoubleWidth(const RawFileInfo& info, ByteReader& in, std::uint64_t data_start) {
  if (!MayBeUnflaggedDoubles(info)) return false;
  const std::int64_t size = in.Size();
  // An unknown size becomes -1, which equals neither length.
  const std::int64_t data_bytes =
      size < 0 ? -1 : size - static_cast<std::int64_t>(data_start);
  if (IsUnflaggedDoubleWidth(info, data_bytes)) return true;
  const PointLengths lengths = LengthsOf(info);
  // With one variable both widths take 8 bytes a point, so nothing could tell them apart.
  if (lengths.wide == lengths.single) return false;
  const auto ends_there = [&](std::int64_t length) {
    return EndsPlot(FindPlotBoundary(in, data_start + static_cast<std::uint64_t>(length)).kind);
  };
  return ends_there(lengths.wide) && !ends_there(lengths.single);
}

}  // namespace tracemill
