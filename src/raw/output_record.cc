/*
 * Widens alone decides when real values become doubles. OutputRecord applies it to a copy of the
 * source's record, and NeedsDoubleFlag compares both records for a width the header leaves
 * unstated.
 */
#include "raw/output_record.h"

namespace tracemill {

bool Widens(const RawFileInfo& data, DataForm form, bool wide) {
  return wide && form == DataForm::kBinary && !IsComplex(data) && data.flagValDouble != 1;
}

RawFileInfo OutputRecord(const RawFileInfo& data, DataForm form, bool wide) {
  RawFileInfo output = data;
  output.binary = BinaryField(form);
  if (Widens(data, form, wide)) output.flagValDouble = 1;
  return output;
}

bool NeedsDoubleFlag(const RawFileInfo& data, const RawFileInfo& output) {
  return output.flagValDouble == 1 && data.flagValDouble != 1 && !IsComplex(output);
}

}  // namespace tracemill
