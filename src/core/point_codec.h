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
// Binary form ("Binary:"), little-endian IEEE 754, no separators:
//   real            x 8-byte double, each further value a 4-byte single
//   real, "double"  every value an 8-byte double
//   complex         every value 16 bytes: double real, double imaginary
// Past the end of the file every byte reads as 0xFF, a value that is not a
// number.
#ifndef TRACEMILL_CORE_POINT_CODEC_H_
#define TRACEMILL_CORE_POINT_CODEC_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_io.h"
#include "core/little_endian.h"
#include "core/raw_file_info.h"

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

// Bytes one point takes in binary form.
std::size_t BinaryPointSize(const RawFileInfo& info);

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

// Writes one whole point, numbered `number` in text form; returns number + 1.
int WritePoint(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
               int number, int binary);

// Writes values 1 to noVariables - 1 of a point, without its x value.
int WritePointValues(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
                     int number, int binary);

// Values `first` to noVariables - 1 of a point in binary form (the x value
// too when `first` is 0), as WritePoint and WritePointValues write them:
// their size in bytes, and their encoding at `p`, which returns the end.
// For passes that fill one reserved stretch of a writer with several parts.
std::size_t BinaryValuesSize(const RawFileInfo& info, int first);
char* EncodeBinaryValues(char* p, const RawFileInfo& info, const double* re, const double* im,
                         int first);

// Whether any of the `count` single-width values at `bytes` is a signalling
// NaN: its exponent bits all set, its quiet bit clear, the rest of its
// mantissa not zero. Widening such a value to a double makes it quiet.
inline bool HasSignallingSingle(const char* bytes, int count) {
  auto test = [](std::uint32_t word) {
    return static_cast<std::uint32_t>((word & 0x7FFFFFFFu) - 0x7F800001u < 0x003FFFFFu);
  };
  std::uint32_t signalling = 0;
  int i = 0;
  // Eight words at a time, in a form the compiler takes as vector operations.
  for (; i + 8 <= count; i += 8) {
    std::uint32_t words[8];
    for (int j = 0; j < 8; ++j) words[j] = LoadLittle<std::uint32_t>(bytes + 4 * (i + j));
    for (int j = 0; j < 8; ++j) signalling |= test(words[j]);
  }
  for (; i < count; ++i) signalling |= test(LoadLittle<std::uint32_t>(bytes + 4 * i));
  return signalling != 0;
}

// Fast paths over the bytes of one binary point (BinaryPointSize bytes at
// `bytes`), for passes that keep points unchanged:
// BinaryPointX is the x value ReadPoint gives the point;
// BinaryPointRoundTrips is true when ReadPoint followed by WritePoint would
// write back the very same bytes, so the point can be copied as it is. It is
// false for a real transient point whose stored x is negative (its x is
// read as the absolute value) and for a single-width value that is a
// signalling NaN (widening it to a double makes it quiet).
inline double BinaryPointX(const char* bytes, const RawFileInfo& info) {
  const double x = LoadLittle<double>(bytes);
  return !IsComplex(info) && info.flagSimType == kSimTransient ? std::fabs(x) : x;
}
inline bool BinaryPointRoundTrips(const char* bytes, const RawFileInfo& info) {
  if (IsComplex(info)) return true;  // doubles only, stored as they are read
  if (info.flagSimType == kSimTransient && std::signbit(LoadLittle<double>(bytes))) return false;
  if (info.flagValDouble == 1) return true;
  return !HasSignallingSingle(bytes + 8, info.noVariables - 1);
}

// The shape of a binary point, worked out once for passes that decode many
// points of one file: its size in bytes (BinaryPointSize), its value count,
// and how its values are stored and read.
struct BinaryPointForm {
  std::size_t size = 0;
  int noVariables = 0;
  bool complex = false;   // every value 16 bytes
  bool wide = false;      // real variables as 8-byte doubles, not 4-byte singles
  bool absoluteX = false;  // real transient: x read as its absolute value
};
BinaryPointForm MakeBinaryPointForm(const RawFileInfo& info);

// Decodes the form.size bytes of one binary point at `p` as ReadPoint
// reads them (ReadPoint's binary path; for passes that find the whole point
// in the reader's buffer).
inline void DecodeBinaryPoint(const char* p, const BinaryPointForm& form, double* re, double* im) {
  const int n = form.noVariables;
  if (n <= 0) return;
  // x, then the variables, one loop per width.
  if (form.complex) {
    for (int i = 0; i < n; ++i, p += 16) {
      re[i] = LoadLittle<double>(p);
      im[i] = LoadLittle<double>(p + 8);
    }
    return;
  }
  re[0] = LoadLittle<double>(p);
  im[0] = 0.0;
  if (form.absoluteX) re[0] = std::fabs(re[0]);
  p += 8;
  if (form.wide) {
    for (int i = 1; i < n; ++i, p += 8) re[i] = LoadLittle<double>(p);
  } else {
    for (int i = 1; i < n; ++i, p += 4) re[i] = LoadLittle<float>(p);
  }
  std::fill(im + 1, im + n, 0.0);
}

// `count` variables of a point in binary form, `step` bytes each (16:
// complex, 8: doubles, 4: singles).
inline void EncodeBinaryVariables(char* p, bool complex, std::size_t step, const double* re,
                                  const double* im, int count) {
  if (complex) {
    for (int i = 0; i < count; ++i, p += 16) {
      StoreLittle<double>(p, re[i]);
      StoreLittle<double>(p + 8, im[i]);
    }
  } else if (step == 8) {
    for (int i = 0; i < count; ++i, p += 8) StoreLittle<double>(p, re[i]);
  } else {
    for (int i = 0; i < count; ++i, p += 4) StoreLittle<float>(p, static_cast<float>(re[i]));
  }
}

// Encodes one whole point into the form.size bytes at `p`, the same bytes
// as WritePoint in binary form; WriteBinaryPoint does it straight into one
// reserved stretch of the writer.
inline void EncodeBinaryPoint(char* p, const BinaryPointForm& form, const double* re,
                              const double* im) {
  const int n = form.noVariables;
  if (n <= 0) return;
  // x, then the variables (a complex x is a value like the others).
  if (form.complex) {
    EncodeBinaryVariables(p, true, 16, re, im, n);
    return;
  }
  StoreLittle<double>(p, re[0]);
  EncodeBinaryVariables(p + 8, false, form.wide ? 8 : 4, re + 1, im + 1, n - 1);
}
inline void WriteBinaryPoint(ByteWriter& out, const BinaryPointForm& form, const double* re,
                             const double* im) {
  EncodeBinaryPoint(out.Reserve(form.size), form, re, im);
  out.Commit(form.size);
}

// Reads one point of `info`'s form and writes it, numbered `number`, in the
// same form; returns number + 1. A binary point that round-trips goes over
// as its bytes, a text point that is stable (below) as its bytes with the
// index renumbered; `p` holds the point when it had to be decoded.
int CopyPoint(ByteReader& in, ByteWriter& out, const RawFileInfo& info, Point& p, int number);

// ---- text points as bytes ----
// A text point is stable when every line of it has exactly the form
// WritePoint gives it and every number reads back and prints as it stands
// (core/raw_value_text.h): reading it with ReadPoint and writing it with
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
// its values.
void SkipTextPoint(ByteReader& in, const RawFileInfo& info);

inline int ReadPoint(ByteReader& in, const RawFileInfo& info, Point& p, int previous) {
  return ReadPoint(in, info, p.re.data(), p.im.data(), nullptr, previous);
}
inline int WritePoint(ByteWriter& out, const RawFileInfo& info, const Point& p, int number,
                      int binary) {
  return WritePoint(out, info, p.re.data(), p.im.data(), number, binary);
}

}  // namespace tracemill

#endif  // TRACEMILL_CORE_POINT_CODEC_H_
