// The data form of an output file: its points as binary values after
// "Binary:", or as text after "Values:".
#ifndef TRACEMILL_RAW_DATA_FORM_H_
#define TRACEMILL_RAW_DATA_FORM_H_

#include <cstdint>

namespace tracemill {

enum class DataForm { kAscii, kBinary };

/// The record's `binary` field of an output in `form` (raw_file_info.h).
inline std::int32_t BinaryField(DataForm form) { return form == DataForm::kBinary ? 1 : 0; }

}  // namespace tracemill

#endif  // TRACEMILL_RAW_DATA_FORM_H_
