// The text form of a source raw file, found from its first bytes.
//
// Most raw files are single-byte text. Some simulators write the header (and
// text data) in UTF-16 little-endian: every character a 2-byte unit, low byte
// first, with or without the byte-order mark FF FE. Such a file is known by
// the mark, or by its first two characters each followed by a zero byte
// ("T\0i\0" of "Title:"); anything else is read as single bytes, exactly as
// before. The line reader decodes the chosen form; binary data after the
// marker line are read as bytes in either form.
//
// Only readers of a source need this: every file the program writes, work
// files included, is single-byte text.
#ifndef TRACEMILL_IO_TEXT_FORM_H_
#define TRACEMILL_IO_TEXT_FORM_H_

#include <string>

#include "io/byte_io.h"

namespace tracemill {

// Looks at the bytes at the reader's position (the start of the file), sets
// the reader's text form and moves past a byte-order mark. Returns the form.
TextForm DetectTextForm(ByteReader& in);

}  // namespace tracemill

#endif  // TRACEMILL_IO_TEXT_FORM_H_
