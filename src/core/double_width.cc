#include "core/double_width.h"

#include "core/binary_point.h"

namespace tracemill {

bool IsUnflaggedDoubleWidth(const RawFileInfo& info, std::int64_t data_bytes) {
  if (info.binary != 1 || IsComplex(info) || info.flagValDouble == 1) return false;
  if (info.noPoints <= 0 || info.noVariables <= 0) return false;
  RawFileInfo wide = info;
  wide.flagValDouble = 1;
  const auto length = [&](const RawFileInfo& form) {
    return static_cast<std::int64_t>(info.noPoints) *
           static_cast<std::int64_t>(MakeBinaryPointForm(form).size);
  };
  return data_bytes == length(wide) && data_bytes != length(info);
}

}  // namespace tracemill
