#include "core/double_width.h"

namespace tracemill {

bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes) {
  if (info.binary != 1 || IsComplex(info) || info.flagValDouble == 1) return false;
  if (info.noPoints <= 0 || info.noVariables <= 0) return false;
  const std::int64_t points = info.noPoints;
  const std::int64_t values = info.noVariables;
  const std::int64_t double_width = points * 8 * values;
  const std::int64_t single_width = points * (8 + 4 * (values - 1));
  return data_bytes == double_width && data_bytes != single_width;
}

}  // namespace tracemill
