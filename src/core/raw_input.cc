#include "core/raw_input.h"

#include "core/clean_points.h"
#include "core/header_scan.h"

namespace tracemill {

void TakeRawInput(const std::string& source, const std::string& work_file,
                  const std::string& scratch_file, RawFileInfo& info, std::string_view extension,
                  std::int64_t& nameChars, SweepTable& sweeps, SourceVariants* variants,
                  const std::function<ByteWriter*(const RawFileInfo&)>& mirror) {
  ReadRawHeader(source, work_file, info, extension, nameChars, sweeps, variants);
  CleanRawPoints(source, work_file, scratch_file, info, sweeps, mirror ? mirror(info) : nullptr);
}

}  // namespace tracemill
