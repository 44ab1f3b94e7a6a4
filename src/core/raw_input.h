// Taking in one raw input: the header scan into the input's work file, then
// the clean-up pass with the scratch work file. Afterwards the work file is
// the input: a complete cleaned raw file, whose sweeps the table lists.
// `variants`, when given, receives what the header scan detected. `mirror`,
// when given, is called between the two with the record of the source; a
// writer it returns receives the kept points of a binary source in their
// bytes as well (CleanRawPoints).
#ifndef TRACEMILL_CORE_RAW_INPUT_H_
#define TRACEMILL_CORE_RAW_INPUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_io.h"
#include "core/raw_file_info.h"
#include "core/sweep_table.h"

namespace tracemill {

void TakeRawInput(const std::string& source, const std::string& work_file,
                  const std::string& scratch_file, RawFileInfo& info, std::string_view extension,
                  std::int64_t& nameChars, SweepTable& sweeps,
                  SourceVariants* variants = nullptr,
                  const std::function<ByteWriter*(const RawFileInfo&)>& mirror = {});

}  // namespace tracemill

#endif  // TRACEMILL_CORE_RAW_INPUT_H_
