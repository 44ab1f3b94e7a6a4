/*
 * Moves the points of a raw file between a byte reader or writer and arrays of real and imaginary
 * parts. Whole binary points go to the shared binary routines with a form built from the file's
 * record; text is read line by line through ReadValue and written in batches by WriteTextValues.
 * ReadValue and WriteValue handle single values and must agree with the whole-point paths on every
 * byte. The read, write and copy functions for points return only the next point number, so
 * unreadable text shows up as NaN values.
 */
#include "core/point_codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/format.h"
#include "core/little_endian.h"
#include "core/line_reader.h"
#include "core/number_text.h"

namespace tracemill {

namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

bool IsXKind(ValueKind kind) { return kind == ValueKind::kRealX || kind == ValueKind::kComplexX; }

// How a value of `kind` is stored in the binary points of `info`.
BinaryNumber BinaryNumberOf(const RawFileInfo& info, ValueKind kind) {
  // The x value has its own storage: in real data it is an 8-byte double even where the variables
  // are 4-byte singles.
  const BinaryPointForm form = MakeBinaryPointForm(info);
  return IsXKind(kind) ? form.x() : form.values;
}

// Reads `n` bytes; bytes past the end of the file read as 0xFF.
void ReadPadded(ByteReader& in, char* dst, std::size_t n) {
  // Little-endian order puts sign and exponent last, so a double missing two or more of its bytes
  // gets an all-ones exponent and reads as NaN.
  std::size_t got = in.Read(dst, n);
  if (got < n) std::memset(dst + got, 0xFF, n - got);
}

// ---- text ----

const NumberSpec kIndexSpec{'d', false, false, false, false, false, 0, -1};

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// Scans one text value line in the form of `kind`.
void ScanValueLine(const std::string& line, ValueKind kind, double* re, double* im,
                   long long* index) {
  const char* p = line.data();
  const char* end = p + line.size();
  bool is_x = kind == ValueKind::kRealX || kind == ValueKind::kComplexX;
  bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  *re = kNotANumber;
  *im = complex ? kNotANumber : 0.0;
  if (is_x) {
    long long i;
    // ScanLong stops at the first non-digit and ScanDouble goes on from there: "3 1.5" gives index
    // 3 and 1.5, but "1e-3" without an index gives index 1 and then NaN, as "e-3" is no number.
    p = ScanLong(p, end, &i);
    if (p == nullptr) return;
    if (index != nullptr) *index = i;
  }
  p = ScanDouble(p, end, re);
  if (p == nullptr) {
    *re = kNotANumber;
    return;
  }
  if (complex) {
    // The comma must directly follow the real part, though blanks may come after it; otherwise, or
    // when no number follows, im keeps its NaN.
    if (p < end && *p == ',') ScanDouble(p + 1, end, im);
  }
}

// Values `first` to noVariables - 1 of a point in text form, a reserved
// stretch of the writer per kTextValuesPerStretch values instead of one per
// value: the fast path of WritePoint and WritePointValues, the same bytes as
// a WriteValue per value ("index\tx", then "\tv" or "\tre,im" per line).
constexpr int kTextValuesPerStretch = 256;
constexpr std::size_t kTextValueRoom = 2 * 32 + 3;  // two numbers, tab, comma, newline

void WriteTextValues(ByteWriter& out, const RawFileInfo& info, long long index, const double* re,
                     const double* im, int first) {
  const int n = info.noVariables;
  const bool complex = IsComplex(info);
  // No step here, since the inner loop advances i: 600 values from 0 go out as 256, 256 and 88.
  for (int i = first; i < n;) {
    const int stop = std::min(n, i + kTextValuesPerStretch);
    char* const start = out.Reserve(32 + kTextValueRoom * static_cast<std::size_t>(stop - i));
    char* p = start;
    for (; i < stop; ++i) {
      if (i == 0) p += FormatInt(p, index, kIndexSpec);
      *p++ = '\t';
      p += FormatRawValue(p, re[i]);
      if (complex) {
        *p++ = ',';
        p += FormatRawValue(p, im[i]);
      }
      *p++ = '\n';
    }
    out.Commit(static_cast<std::size_t>(p - start));
  }
}

}  // namespace

void ReadValue(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
               ValueKind kind) {
  if (info.binary != 0) {
    const BinaryNumber number = BinaryNumberOf(info, kind);
    char bytes[16];
    ReadPadded(in, bytes, BinaryNumberSize(number));
    DecodeBinaryNumber(bytes, number, re, im);
    return;
  }
  // Kept between calls so that its storage is reused; calls must therefore not overlap in
  // different threads.
  static std::string line;
  bool at_end = false;
  do {
    // The last line may arrive together with the end flag, so it is still scanned; if blank, it
    // yields NaN.
    at_end = ReadLine(in, line);
  } while (!at_end && IsBlankLine(line));
  ScanValueLine(line, kind, re, im, index);
}

void WriteValue(ByteWriter& out, const RawFileInfo& info, long long index, double re, double im,
                int binary, ValueKind kind) {
  if (binary != 0) {
    const BinaryNumber number = BinaryNumberOf(info, kind);
    // 16 bytes fit the widest value, a complex pair; only the size actually used is committed.
    EncodeBinaryNumber(out.Reserve(16), number, re, im);
    out.Commit(BinaryNumberSize(number));
    return;
  }
  char* start = out.Reserve(32 + 2 * 32);
  char* p = start;
  bool is_x = kind == ValueKind::kRealX || kind == ValueKind::kComplexX;
  bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  if (is_x) p += FormatInt(p, index, kIndexSpec);
  *p++ = '\t';
  p += FormatRawValue(p, re);
  if (complex) {
    *p++ = ',';
    p += FormatRawValue(p, im);
  }
  *p++ = '\n';
  out.Commit(p - start);
}

int ReadPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
              int previous) {
  const int n = info.noVariables;
  const bool complex = IsComplex(info);
  const ValueKind x_kind = complex ? ValueKind::kComplexX : ValueKind::kRealX;
  const ValueKind v_kind = complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable;
  if (info.binary != 0 && n > 0) {
    // The form carries the absolute-value rule for a transient x, so this path returns without
    // needing the fabs below.
    ReadBinaryPoint(in, MakeBinaryPointForm(info), re, im);
    return previous + 1;
  }
  if (n > 0) {
    ReadValue(in, info, &re[0], &im[0], index, x_kind);
    for (int i = 1; i < n; ++i) ReadValue(in, info, &re[i], &im[i], nullptr, v_kind);
  }
  if (n > 0 && !complex && info.flagSimType == kSimTransient) re[0] = std::fabs(re[0]);
  return previous + 1;
}

int WritePoint(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
               int number, int binary) {
  if (info.noVariables <= 0) return number + 1;
  if (binary != 0) {
    WriteBinaryPoint(out, MakeBinaryPointForm(info), re, im);
    return number + 1;
  }
  WriteTextValues(out, info, number, re, im, 0);
  return number + 1;
}

int WritePointValues(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
                     int number, int binary) {
  if (binary != 0) {
    WriteBinaryValues(out, MakeBinaryPointForm(info), re, im, 1);
    return number + 1;
  }
  // Starting at 1 leaves out the x line and with it the index, so `number` is not printed.
  WriteTextValues(out, info, number, re, im, 1);
  return number + 1;
}

std::uint64_t LeastPointSize(const RawFileInfo& info, int binary) {
  if (info.noVariables <= 0) return 0;
  if (binary != 0) return BinaryPointSize(info);
  constexpr std::uint64_t kNumber = 24;
  // A tab, the number or two joined by a comma, a line feed.
  const std::uint64_t line = 1 + kNumber + (IsComplex(info) ? 1 + kNumber : 0) + 1;
  // The leading 1 is a one-digit index: three real variables need at least 1 + 3 * 26 = 79 bytes,
  // three complex ones 1 + 3 * 51 = 154.
  return 1 + line * static_cast<std::uint64_t>(info.noVariables);
}

int CopyPoint(ByteReader& in, ByteWriter& out, const RawFileInfo& info, Point& p, int number) {
  if (info.binary != 0) {
    CopyBinaryPoint(in, out, MakeBinaryPointForm(info), p.re.data(), p.im.data());
    return number + 1;
  }
  // The index read is dropped and `number` written in its place; `p` must already have noVariables
  // entries, as ReadPoint fills it through bare pointers.
  ReadPoint(in, info, p, number);
  return WritePoint(out, info, p, number, 0);
}

}  // namespace tracemill
