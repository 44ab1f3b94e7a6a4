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

// Bytes of one value of the given kind in binary form.
std::size_t BinaryValueSize(const RawFileInfo& info, ValueKind kind) {
  switch (kind) {
    case ValueKind::kRealX: return 8;
    case ValueKind::kRealVariable: return info.flagValDouble == 1 ? 8 : 4;
    default: return 16;
  }
}

// Decodes one value from its bytes.
void DecodeValue(const char* p, const RawFileInfo& info, ValueKind kind, double* re, double* im) {
  switch (kind) {
    case ValueKind::kRealX:
      *re = LoadLittle<double>(p);
      *im = 0.0;
      break;
    case ValueKind::kRealVariable:
      *re = info.flagValDouble == 1 ? LoadLittle<double>(p) : LoadLittle<float>(p);
      *im = 0.0;
      break;
    default:
      *re = LoadLittle<double>(p);
      *im = LoadLittle<double>(p + 8);
      break;
  }
}

std::size_t EncodeValue(char* p, const RawFileInfo& info, ValueKind kind, double re, double im) {
  switch (kind) {
    case ValueKind::kRealX:
      StoreLittle<double>(p, re);
      return 8;
    case ValueKind::kRealVariable:
      if (info.flagValDouble == 1) {
        StoreLittle<double>(p, re);
        return 8;
      }
      StoreLittle<float>(p, static_cast<float>(re));
      return 4;
    default:
      StoreLittle<double>(p, re);
      StoreLittle<double>(p + 8, im);
      return 16;
  }
}

// Values `first` to noVariables - 1 of a point in binary form, in one
// reserved stretch of the writer: the fast path of WritePoint and
// WritePointValues, the same bytes as a WriteValue per value.
void WriteBinaryValues(ByteWriter& out, const RawFileInfo& info, const double* re,
                       const double* im, int first) {
  const std::size_t size = BinaryValuesSize(info, first);
  if (size == 0) return;
  EncodeBinaryValues(out.Reserve(size), info, re, im, first);
  out.Commit(size);
}

// Reads `n` bytes; bytes past the end of the file read as 0xFF.
void ReadPadded(ByteReader& in, char* dst, std::size_t n) {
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

std::size_t BinaryPointSize(const RawFileInfo& info) {
  std::size_t n = info.noVariables > 0 ? static_cast<std::size_t>(info.noVariables) : 0;
  if (n == 0) return 0;
  if (IsComplex(info)) return 16 * n;
  return 8 + (info.flagValDouble == 1 ? 8 : 4) * (n - 1);
}

std::size_t BinaryValuesSize(const RawFileInfo& info, int first) {
  const int n = info.noVariables;
  if (first >= n) return 0;
  const bool complex = IsComplex(info);
  const std::size_t x_size = first == 0 ? (complex ? 16 : 8) : 0;
  const std::size_t step = complex ? 16 : (info.flagValDouble == 1 ? 8 : 4);
  const int from = first == 0 ? 1 : first;
  return x_size + step * static_cast<std::size_t>(n - from);
}

char* EncodeBinaryValues(char* p, const RawFileInfo& info, const double* re, const double* im,
                         int first) {
  const int n = info.noVariables;
  if (first >= n) return p;
  if (first == 0) {
    EncodeBinaryPoint(p, MakeBinaryPointForm(info), re, im);
    return p + BinaryValuesSize(info, 0);
  }
  const bool complex = IsComplex(info);
  const std::size_t step = complex ? 16 : (info.flagValDouble == 1 ? 8 : 4);
  EncodeBinaryVariables(p, complex, step, re + first, im + first, n - first);
  return p + step * static_cast<std::size_t>(n - first);
}

void ReadValue(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
               ValueKind kind) {
  if (info.binary != 0) {
    char bytes[16];
    std::size_t n = BinaryValueSize(info, kind);
    ReadPadded(in, bytes, n);
    DecodeValue(bytes, info, kind, re, im);
    return;
  }
  static std::string line;
  bool at_end = false;
  do {
    at_end = ReadLine(in, line);
  } while (!at_end && IsBlankLine(line));
  ScanValueLine(line, kind, re, im, index);
}

void WriteValue(ByteWriter& out, const RawFileInfo& info, long long index, double re, double im,
                int binary, ValueKind kind) {
  if (binary != 0) {
    char* p = out.Reserve(16);
    out.Commit(EncodeValue(p, info, kind, re, im));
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
    std::size_t size = BinaryPointSize(info);
    const char* p;
    static std::vector<char> scratch;
    if (in.Available() >= size) {
      p = in.Data();
      in.Consume(size);
    } else {
      scratch.resize(size);
      ReadPadded(in, scratch.data(), size);
      p = scratch.data();
    }
    DecodeBinaryPoint(p, MakeBinaryPointForm(info), re, im);
    return previous + 1;
  }
  if (n > 0) {
    ReadValue(in, info, &re[0], &im[0], index, x_kind);
    for (int i = 1; i < n; ++i) ReadValue(in, info, &re[i], &im[i], nullptr, v_kind);
  }
  if (n > 0 && !complex && info.flagSimType == kSimTransient) re[0] = std::fabs(re[0]);
  return previous + 1;
}

BinaryPointForm MakeBinaryPointForm(const RawFileInfo& info) {
  BinaryPointForm form;
  form.size = BinaryPointSize(info);
  form.noVariables = info.noVariables > 0 ? info.noVariables : 0;
  form.complex = IsComplex(info);
  form.wide = info.flagValDouble == 1;
  form.absoluteX = !form.complex && info.flagSimType == kSimTransient;
  return form;
}

int WritePoint(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
               int number, int binary) {
  if (info.noVariables <= 0) return number + 1;
  if (binary != 0) {
    WriteBinaryValues(out, info, re, im, 0);
    return number + 1;
  }
  WriteTextValues(out, info, number, re, im, 0);
  return number + 1;
}

int WritePointValues(ByteWriter& out, const RawFileInfo& info, const double* re, const double* im,
                     int number, int binary) {
  if (binary != 0) {
    WriteBinaryValues(out, info, re, im, 1);
    return number + 1;
  }
  WriteTextValues(out, info, number, re, im, 1);
  return number + 1;
}

int CopyPoint(ByteReader& in, ByteWriter& out, const RawFileInfo& info, Point& p, int number) {
  const int binary = info.binary != 0 ? 1 : 0;
  const std::size_t size = BinaryPointSize(info);
  if (binary && size > 0 && in.Available(size) >= size && BinaryPointRoundTrips(in.Data(), info)) {
    out.Write(in.Data(), size);
    in.Consume(size);
    return number + 1;
  }
  ReadPoint(in, info, p, number);
  return WritePoint(out, info, p, number, binary);
}

}  // namespace tracemill
