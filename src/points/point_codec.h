// Reading and writing one point of a raw file's data section.
//
// A point in memory is two arrays of noVariables doubles, real parts and
// imaginary parts; entry 0 is the x value. Real data have imaginary parts 0.
//
// Text form ("Values:"), one line per value:
//   real x          "%ld\t%24.15le\n"            (point index, tab, value)
//   real variable   "\t%24.15le\n"
//   complex x       "%ld\t%24.15le,%24.15e\n"
//   complex value   "\t%24.15le,%24.15e\n"
// Lines are read in the form of the line reader and scanned as "%ld %le",
// "%le", "%ld %le,%le", "%le,%le". A line of blanks only is skipped (other
// simulators write an empty line after every point); at the end of the file,
// and where a line does not scan, a value reads as not a number.
//
// Binary form ("Binary:"): the layout of points/binary_point.h, in the form
// the record gives (MakeBinaryPointForm).
#ifndef TRACEMILL_POINTS_POINT_CODEC_H_
#define TRACEMILL_POINTS_POINT_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_io.h"
#include "points/binary_point.h"
#include "raw/raw_file_info.h"

namespace tracemill {

// One point: real and imaginary parts, sized from noVariables, zero-filled.
struct Point {
  std::vector<double> re;
  std::vector<double> im;
  explicit Point(int noVariables = 0) { Resize(noVariables); }
  void Resize(int noVariables) {
    std::size_t n = noVariables > 0 ? static_cast<std::size_t>(noVariables) : 0;
    re.assign(n, 0.0);
    im.assign(n, 0.0);
  }
};

// The kinds of value.
enum class ValueKind { kRealX, kRealVariable, kComplexX, kComplexVariable };

// The fewest bytes WritePoint takes for one point with `binary`: its size in
// binary form; in text form every value line at its narrowest, a one-digit
// point number and numbers of the 24 characters of "%24.15le".
std::uint64_t LeastPointSize(const RawFileInfo& info, int binary);

// One value, in the form of the record (real or complex, single or double)
// and, for reading, the record's data form (`binary`), for writing the
// binary flag (1 binary, 0 text). `index` receives or gives the point index
// of a text x line.
void ReadValue(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
               ValueKind kind);
void WriteValue(ByteWriter& out, const RawFileInfo& info, long long index, double re, double im,
                int binary, ValueKind kind);

// Reads one whole point; returns previous + 1. Real transient data read their
// x as its absolute value. `index` (may be null) receives a text x line's
// point index; it is not touched for binary data.
int ReadPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
              int previous);

/// Reads one whole point as ReadPoint does; false when it is a text point
/// whose lines are out of step: its first line holds no index and one value,
/// or a further line not one value (one "re,im" pair for complex data), as
/// when a line is missing or a table row holds several values. Blank lines
/// are skipped; a last line without its line feed is taken as it reads.
/// Binary points are always in step.
bool ReadPointInStep(ByteReader& in, const RawFileInfo& info, Point& p);

/// Throws "\nERROR: The text data are out of step at point N:>>>name<<<\n"
/// (N from 0 within the plot), exit code 1.
[[noreturn]] void FailOutOfStep(const std::string& name, long long point);

// Writes one whole point, numbered `number` in text form; returns number + 1.
int WritePoint(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
               int number, int binary);

// Writes values 1 to noVariables - 1 of a point, without its x value.
int WritePointValues(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
                     int number, int binary);

/// Reads the x of one point as ReadPoint gives it and moves past the rest of
/// the point without decoding its other values.
double ReadPointX(ByteReader& in, const RawFileInfo& info);

/// Moves `in` past `count` points of `info`'s form without decoding them:
/// binary points by their offset, text points by their value lines (one
/// line that holds more than blanks per value, as ReadPoint takes them);
/// text points stop at the end of the file.
void SkipPoints(ByteReader& in, const RawFileInfo& info, std::int64_t count);

// Reads one point of `info`'s form and writes it, numbered `number`, in the
// same form; returns number + 1. A binary point that round-trips goes over
// as its bytes, a text point that is stable (below) as its bytes with the
// index renumbered; `p` holds the point when it had to be decoded.
int CopyPoint(ByteReader& in, ByteWriter& out, const RawFileInfo& info, Point& p, int number);

// ---- text points as bytes ----
// A text point is stable when every line of it has exactly the form
// WritePoint gives it and every number reads back and prints as it stands
// (numbers/raw_value_text.h): reading it with ReadPoint and writing it with
// WritePoint gives its very bytes, but for the index of its x line.

// A stable text point found at the front of a reader's buffer.
struct StableTextPoint {
  std::size_t size = 0;        // its bytes
  std::size_t index_size = 0;  // the digits of its index, at its start
  double x = 0.0;              // its x, as ReadPoint reads it
};

// True, with *point filled, when the reader's next bytes (single-byte text)
// hold a whole stable text point of `info`'s form within the buffer; nothing
// is consumed. False otherwise: the point must go through ReadPoint.
bool MatchStableTextPoint(ByteReader& in, const RawFileInfo& info, StableTextPoint* point);

// Writes the stable point at `bytes` (as matched) numbered `number`: what
// WritePoint would write for it.
void WriteStableTextPoint(ByteWriter& out, const char* bytes, const StableTextPoint& point,
                          long long number);

// Writes one point in text form as WritePoint does, but settled: a value
// whose printed text would read back as a value that prints otherwise
// (only a value printed with the digits 1.000000000000000 can) is written
// as that value instead. So the bytes are those that WritePoint, ReadPoint
// and WritePoint again would give, and the point is stable. Returns
// number + 1.
int WriteSettledTextPoint(ByteWriter& out, const RawFileInfo& info, const double* re,
                          const double* im, int number);

// Moves past one text point as ReadPoint would read it, without reading
// its values. True when the point is whole: every one of its value lines
// ends with its line feed (a last line without one is cut).
bool SkipTextPoint(ByteReader& in, const RawFileInfo& info);

inline int ReadPoint(ByteReader& in, const RawFileInfo& info, Point& p, int previous) {
  return ReadPoint(in, info, p.re.data(), p.im.data(), nullptr, previous);
}
inline int WritePoint(ByteWriter& out, const RawFileInfo& info, const Point& p, int number,
                      int binary) {
  return WritePoint(out, info, p.re.data(), p.im.data(), number, binary);
}

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_POINT_CODEC_H_
