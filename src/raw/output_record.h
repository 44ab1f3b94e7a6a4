// The record of an output file: how an output holds the values of the data
// it is written from.
//
// An output keeps the data's value type and number width, in the data form
// asked for. With the letter w (wide) the binary real values of an output
// are doubles, as ngspice takes every binary real value, and its "Flags:"
// line ends with " double" to say so (raw/header_writer.h), as the copies
// of a double-width source do. Data that are doubles already, complex data
// and text outputs are written as they are without it.
#ifndef TRACEMILL_RAW_OUTPUT_RECORD_H_
#define TRACEMILL_RAW_OUTPUT_RECORD_H_

#include "raw/data_form.h"
#include "raw/raw_file_info.h"

namespace tracemill {

/// True when w changes an output in `form` of the data `data` describes:
/// binary real values that are not doubles.
bool Widens(const RawFileInfo& data, DataForm form, bool wide);

/// `data` as an output in `form`: its `binary` field that of the form, and
/// flagValDouble 1 where w widens it.
RawFileInfo OutputRecord(const RawFileInfo& data, DataForm form, bool wide);

/// True when an output described by `output`, whose header is the header of
/// `data`, stores doubles that the header does not state: its "Flags:" line
/// needs " double".
bool NeedsDoubleFlag(const RawFileInfo& data, const RawFileInfo& output);

}  // namespace tracemill

#endif  // TRACEMILL_RAW_OUTPUT_RECORD_H_
