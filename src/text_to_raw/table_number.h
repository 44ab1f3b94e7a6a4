// The numbers of a text table row, as the text-to-raw command reads them.
//
// A number: optional blanks, an optional sign, decimal digits with an
// optional decimal point (at least one digit), and an optional exponent:
// e, E, d or D, an optional sign and at least one digit ("1.5d-3" is
// 1.5e-3). Between two numbers may stand anything but '+', '-', '.' and the
// digits: blanks, commas, semicolons, letters. A '+', '-', '.' or digit
// after a number always starts the next one ("1.0-2.0" is 1.0 and -2.0).
#ifndef TRACEMILL_TEXT_TO_RAW_TABLE_NUMBER_H_
#define TRACEMILL_TEXT_TO_RAW_TABLE_NUMBER_H_

namespace tracemill {

// Reads the longest number at the start of [p, end), after leading blanks.
// Returns the position right behind it; when no number stands there, *out
// is 0.0 and `p` itself is returned.
const char* ReadTableNumber(const char* p, const char* end, double* out);

// The first position at or after `p` that holds '+', '-', '.' or a digit;
// `end` when there is none.
const char* NextNumberStart(const char* p, const char* end);

}  // namespace tracemill

#endif  // TRACEMILL_TEXT_TO_RAW_TABLE_NUMBER_H_
