/*
 * Runs the header scan and then the clean-up pass over one source, handing the record and sweep
 * table from the first to the second.
 */
#include "core/raw_input.h"

#include "core/clean_points.h"
#include "core/header_scan.h"

namespace tracemill {

RawInput TakeRawInput(const SourceFile& source, const std::string& work_file,
                      const std::string& scratch_file, std::string_view extension,
                      const std::function<ByteWriter*(const RawFileInfo&)>& mirror) {
  RawInput input;
  input.source = source;
  input.workFile = work_file;
  ReadRawHeader(source, work_file, input.info, extension, input.nameChars, input.sweeps,
                &input.variants);
  // Calling an empty std::function would throw, hence the test; a given `mirror` runs before the
  // clean-up starts.
  CleanRawPoints(source, work_file, scratch_file, input.info, input.sweeps,
                 mirror ? mirror(input.info) : nullptr);
  return input;
}

}  // namespace tracemill
