// Taking in one raw input: the header scan into the input's work file, then
// the clean-up pass with the scratch work file. Afterwards the work file is
// the input: a complete cleaned raw file, whose sweeps the table lists.
// `variants`, when given, receives what the header scan detected.
#ifndef TRACEMILL_CORE_RAW_INPUT_H_
#define TRACEMILL_CORE_RAW_INPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/raw_file_info.h"
#include "core/sweep_table.h"

namespace tracemill {

void TakeRawInput(const std::string& source, const std::string& work_file,
                  const std::string& scratch_file, RawFileInfo& info, std::string_view extension,
                  std::int64_t& nameChars, SweepTable& sweeps,
                  SourceVariants* variants = nullptr);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_RAW_INPUT_H_
