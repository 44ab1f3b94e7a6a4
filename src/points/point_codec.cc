#include "points/point_codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/decimal_digits.h"
#include "numbers/fixed_precision_printer.h"
#include "numbers/format.h"
#include "numbers/little_endian.h"
#include "numbers/number_text.h"
#include "numbers/raw_value_text.h"

namespace tracemill {

namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

bool IsXKind(ValueKind kind) { return kind == ValueKind::kRealX || kind == ValueKind::kComplexX; }

// How a value of `kind` is stored in the binary points of `info`.
BinaryNumber BinaryNumberOf(const RawFileInfo& info, ValueKind kind) {
  const BinaryPointForm form = MakeBinaryPointForm(info);
  return IsXKind(kind) ? form.x() : form.values;
}

// Reads `n` bytes; bytes past the end of the file read as 0xFF.
void ReadPadded(ByteReader& in, char* dst, std::size_t n) {
  std::size_t got = in.Read(dst, n);
  if (got < n) std::memset(dst + got, 0xFF, n - got);
}

// ---- text ----

const NumberSpec kIndexSpec{'d', false, false, false, false, false, 0, -1};

// The text of a point index ("%ld") at `p`, a word of digits for one below
// 10^8; returns its length. Up to 8 bytes are overwritten.
std::size_t WriteIndex(char* p, long long index) {
  if (index < 0 || index >= static_cast<long long>(kPowersOfTenU64[8])) {
    return FormatInt(p, index, kIndexSpec);
  }
  int count = 1;
  while (count < 8 && static_cast<std::uint64_t>(index) >= kPowersOfTenU64[count]) ++count;
  StoreLittle(p, EightDigitsWord(static_cast<std::uint32_t>(index)) >> (8 * (8 - count)));
  return static_cast<std::size_t>(count);
}

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// Reads the line of the next text value: the next line that holds more than
// blanks, or the last line of the file. Returns true when the line read ended
// the file (a last line without its line feed, or nothing).
bool ReadValueLine(ByteReader& in, std::string& line) {
  bool at_end = false;
  do {
    at_end = ReadLine(in, line);
  } while (!at_end && IsBlankLine(line));
  return at_end;
}

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the text value line [p, end) has the words of its place in a
// point: an x line (`kind` an x kind) an index, a whole word of an optional
// sign and digits, and one value; every further line one value. A value is
// one word; in complex data blanks may follow its comma ("re, im"). What
// the words say is the scanner's matter (a value that does not scan reads
// as not a number): a line holding a value too few or too many shows that
// the lines have slipped against the points.
bool LineInStep(const char* p, const char* end, ValueKind kind) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto skip_blanks = [&] {
    while (p < end && blank(*p)) ++p;
  };
  const auto skip_word = [&] {
    while (p < end && !blank(*p)) ++p;
  };
  skip_blanks();
  if (IsXKind(kind)) {
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const digits = p;
    while (p < end && IsDigit(*p)) ++p;
    if (p == digits || p == end || !blank(*p)) return false;
    skip_blanks();
  }
  if (p == end) return false;
  skip_word();
  const bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  if (complex && p[-1] == ',') {
    skip_blanks();
    skip_word();
  }
  skip_blanks();
  return p == end;
}

// Scans one text value line [p, end) in the form of `kind`. Returns true
// when the line is plainly in step (LineInStep): each number of its kind
// read, the index followed by a blank, nothing but blanks behind; false
// leaves it to LineInStep.
bool ScanValueText(const char* p, const char* end, ValueKind kind, double* re, double* im,
                   long long* index) {
  bool is_x = kind == ValueKind::kRealX || kind == ValueKind::kComplexX;
  bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  *re = kNotANumber;
  *im = complex ? kNotANumber : 0.0;
  bool separated = true;
  if (is_x) {
    long long i;
    p = ScanLong(p, end, &i);
    if (p == nullptr) return false;
    if (index != nullptr) *index = i;
    separated = p < end && (*p == ' ' || *p == '\t');
  }
  p = ScanDouble(p, end, re);
  if (p == nullptr) {
    *re = kNotANumber;
    return false;
  }
  if (complex) {
    if (p == end || *p != ',') return false;
    p = ScanDouble(p + 1, end, im);
    if (p == nullptr) return false;
  }
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return separated && p == end;
}

// ---- text lines in the printer's form, matched in the reader's buffer ----
//   x line       index digits, tab, field [',' field], line feed
//   value line   tab, field [',' field], line feed
// (fields: numbers/raw_value_text.h). Such a line holds nothing the line rules
// change but its tab, and reads as its fields say.

constexpr std::size_t kMaxIndexDigits = 19;  // more go the plain way (they saturate)
constexpr std::size_t kMaxPrintedLine = kMaxIndexDigits + 3 + 2 * kRawFieldSize;

struct PrintedLine {
  std::size_t size = 0;        // bytes, the line feed included
  std::size_t index_size = 0;  // digits of an x line's index
  std::size_t re_at = 0, im_at = 0;
  RawField re, im;
};

// Matches the line at `p` (n bytes readable) in the printer's form of an x
// line (`is_x`) or a value line, real or `complex`.
inline bool MatchPrintedLine(const char* p, std::size_t n, bool is_x, bool complex,
                             PrintedLine* line) {
  std::size_t i = 0;
  if (is_x) {
    while (i < n && i < kMaxIndexDigits && IsDigit(p[i])) ++i;
    if (i == 0) return false;
  }
  const std::size_t end = i + 1 + kRawFieldSize + (complex ? 1 + kRawFieldSize : 0);
  if (n <= end || p[i] != '\t' || p[end] != '\n') return false;
  line->index_size = i;
  line->re_at = i + 1;
  if (!DecodeRawField(p + line->re_at, &line->re)) return false;
  if (complex) {
    line->im_at = line->re_at + kRawFieldSize + 1;
    if (p[line->im_at - 1] != ',' || !DecodeRawField(p + line->im_at, &line->im)) return false;
  }
  line->size = end + 1;
  return true;
}

// The value of at most kMaxIndexDigits digits, held at the largest long long
// as ScanLong holds it.
long long IndexValue(const char* p, std::size_t n) {
  unsigned long long v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v * 10 + static_cast<unsigned>(p[i] - '0');
  constexpr unsigned long long kMax = std::numeric_limits<long long>::max();
  return static_cast<long long>(v > kMax ? kMax : v);
}

// The bytes a point of `info`'s form may take in the printer's form, at
// most a buffer's worth.
std::size_t PrintedPointRoom(const RawFileInfo& info) {
  const std::size_t line = IsComplex(info) ? 3 + 2 * kRawFieldSize : 2 + kRawFieldSize;
  return std::min<std::size_t>(
      kIoBufferSize, kMaxIndexDigits + line * static_cast<std::size_t>(info.noVariables));
}

// Walks the n lines of one point in the printer's form at `p` (`avail`
// bytes readable), calling each(i, line, line_start) for value i, which
// may refuse the point by returning false. Returns the point's size, or 0
// when a line is not in the printer's form or the point does not lie whole
// in the bytes. Behind the x line every line has the same size: the room
// for them is looked at once, and the value lines matched at fixed places.
template <bool kComplex, typename Each>
[[gnu::always_inline]] inline std::size_t WalkPrintedPointOf(const char* p, std::size_t avail,
                                                             int n, Each each) {
  PrintedLine line;
  if (!MatchPrintedLine(p, avail, true, kComplex, &line) || !each(0, line, p)) return 0;
  constexpr std::size_t kLine = kComplex ? 3 + 2 * kRawFieldSize : 2 + kRawFieldSize;
  const std::size_t size = line.size + kLine * static_cast<std::size_t>(n - 1);
  if (size > avail) return 0;
  const char* q = p + line.size;
  line = PrintedLine{kLine, 0, 1, 2 + kRawFieldSize, {}, {}};
  for (int i = 1; i < n; ++i, q += kLine) {
    if (q[0] != '\t' || q[kLine - 1] != '\n' || !DecodeRawField(q + 1, &line.re)) return 0;
    if (kComplex && (q[1 + kRawFieldSize] != ',' || !DecodeRawField(q + line.im_at, &line.im))) {
      return 0;
    }
    if (!each(i, line, q)) return 0;
  }
  return size;
}

template <typename Each>
[[gnu::always_inline]] inline std::size_t WalkPrintedPoint(const char* p, std::size_t avail,
                                                           int n, bool complex, Each each) {
  return complex ? WalkPrintedPointOf<true>(p, avail, n, each)
                 : WalkPrintedPointOf<false>(p, avail, n, each);
}

// Reads one whole text point in the printer's form from the reader's
// buffer, as ReadPoint's values would read it (but for the absolute value
// of a transient x); false, nothing consumed, when it is not so.
bool ReadPrintedPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im,
                      long long* index) {
  const int n = info.noVariables;
  if (in.text_form() != TextForm::kSingleByte || n <= 0) return false;
  const bool complex = IsComplex(info);
  const std::size_t avail = in.Available(PrintedPointRoom(info));
  const char* p = in.Data();
  // (The callbacks are inlined into the walk: GCC's attribute for it.)
  auto read = [&](int i, const PrintedLine& line, const char* at) __attribute__((always_inline)) {
    re[i] = RawFieldValue(line.re, at + line.re_at);
    im[i] = complex ? RawFieldValue(line.im, at + line.im_at) : 0.0;
    if (i == 0 && index != nullptr) *index = IndexValue(at, line.index_size);
    return true;
  };
  const std::size_t size = WalkPrintedPoint(p, avail, n, complex, read);
  if (size == 0) return false;
  in.Consume(size);
  return true;
}

// Reads one text value of `kind`: a line in the printer's form, or a plain
// line, in place; any other line by ReadLine. Blank lines are skipped.
// `in_step`, when given, is cleared when the line is not in step
// (LineInStep); a line in the printer's form is, and a last line without its
// line feed, cut by the end of the file, is not looked at.
void ReadTextValue(ByteReader& in, ValueKind kind, double* re, double* im, long long* index,
                   bool* in_step) {
  const bool is_x = kind == ValueKind::kRealX || kind == ValueKind::kComplexX;
  const bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  if (in.text_form() == TextForm::kSingleByte) {
    for (;;) {
      const std::size_t n = in.Available(kMaxPrintedLine + 1);
      const char* p = in.Data();
      PrintedLine line;
      if (MatchPrintedLine(p, n, is_x, complex, &line)) {
        *re = RawFieldValue(line.re, p + line.re_at);
        *im = complex ? RawFieldValue(line.im, p + line.im_at) : 0.0;
        if (is_x && index != nullptr) *index = IndexValue(p, line.index_size);
        in.Consume(line.size);
        return;
      }
      std::string_view text;
      if (!PeekPlainLine(in, &text)) break;
      in.Consume(text.size() + 1);
      if (text.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank
      const bool plain = ScanValueText(text.data(), text.data() + text.size(), kind, re, im, index);
      if (in_step != nullptr && !plain &&
          !LineInStep(text.data(), text.data() + text.size(), kind)) {
        *in_step = false;
      }
      return;
    }
  }
  std::string& line = in.line_buffer();
  const bool cut = ReadValueLine(in, line);
  const bool plain = ScanValueText(line.data(), line.data() + line.size(), kind, re, im, index);
  if (in_step != nullptr && !cut && !plain &&
      !LineInStep(line.data(), line.data() + line.size(), kind)) {
    *in_step = false;
  }
}

// Reads one whole text point, value by value unless it is in the printer's
// form; `in_step` as for ReadTextValue.
void ReadTextPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im,
                   long long* index, bool* in_step) {
  const int n = info.noVariables;
  if (n <= 0 || ReadPrintedPoint(in, info, re, im, index)) return;
  const bool complex = IsComplex(info);
  const ValueKind x_kind = complex ? ValueKind::kComplexX : ValueKind::kRealX;
  const ValueKind v_kind = complex ? ValueKind::kComplexVariable : ValueKind::kRealVariable;
  ReadTextValue(in, x_kind, &re[0], &im[0], index, in_step);
  for (int i = 1; i < n; ++i) ReadTextValue(in, v_kind, &re[i], &im[i], nullptr, in_step);
}

// A field the printer wrote that does not read back as itself is one of
// 16 digits 1000000000000000: the field at `p` is then replaced by the
// field of the value it reads back as, which does.
void SettleField(char* p) {
  if (p[2] != '1' || std::memcmp(p + 3, ".000000000000000e", 17) != 0) return;
  RawField field;
  if (!DecodeRawField(p, &field) || RawFieldIsStable(field, p)) return;
  PrintRawValue(p, RawFieldValue(field, p));
}

// Values `first` to noVariables - 1 of a point in text form, a reserved
// stretch of the writer per kTextValuesPerStretch values instead of one per
// value: the fast path of WritePoint and WritePointValues, the same bytes as
// a WriteValue per value ("index\tx", then "\tv" or "\tre,im" per line).
constexpr int kTextValuesPerStretch = 256;
// Two numbers, a tab, a comma and a line feed.
constexpr std::size_t kTextValueRoom = 2 * kMaxRawValueRoom + 3;

// With `settle`, each field goes through SettleField.
void WriteTextValues(ByteWriter& out, const RawFileInfo& info, long long index, const double* re,
                     const double* im, int first, bool settle = false) {
  const int n = info.noVariables;
  const bool complex = IsComplex(info);
  const FixedPrecisionPrinter& printer = RawValuePrinter();
  for (int i = first; i < n;) {
    const int stop = std::min(n, i + kTextValuesPerStretch);
    char* const start = out.Reserve(32 + kTextValueRoom * static_cast<std::size_t>(stop - i));
    char* p = start;
    for (; i < stop; ++i) {
      if (i == 0) p += WriteIndex(p, index);
      *p++ = '\t';
      const std::size_t re_size = printer.Print(p, re[i]);
      if (settle && re_size == kRawFieldSize) SettleField(p);
      p += re_size;
      if (complex) {
        *p++ = ',';
        const std::size_t im_size = printer.Print(p, im[i]);
        if (settle && im_size == kRawFieldSize) SettleField(p);
        p += im_size;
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
  ReadTextValue(in, kind, re, im, index, nullptr);
}

void WriteValue(ByteWriter& out, const RawFileInfo& info, long long index, double re, double im,
                int binary, ValueKind kind) {
  if (binary != 0) {
    const BinaryNumber number = BinaryNumberOf(info, kind);
    EncodeBinaryNumber(out.Reserve(16), number, re, im);
    out.Commit(BinaryNumberSize(number));
    return;
  }
  char* start = out.Reserve(32 + kTextValueRoom);
  char* p = start;
  bool is_x = kind == ValueKind::kRealX || kind == ValueKind::kComplexX;
  bool complex = kind == ValueKind::kComplexX || kind == ValueKind::kComplexVariable;
  if (is_x) p += WriteIndex(p, index);
  *p++ = '\t';
  p += PrintRawValue(p, re);
  if (complex) {
    *p++ = ',';
    p += PrintRawValue(p, im);
  }
  *p++ = '\n';
  out.Commit(p - start);
}

namespace {

// ReadPoint, with `in_step` as for ReadTextValue.
void ReadAnyPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im,
                  long long* index, bool* in_step) {
  const int n = info.noVariables;
  if (info.binary != 0 && n > 0) {
    ReadBinaryPoint(in, MakeBinaryPointForm(info), re, im);
    return;
  }
  ReadTextPoint(in, info, re, im, index, in_step);
  if (n > 0 && !IsComplex(info) && info.flagSimType == kSimTransient) re[0] = std::fabs(re[0]);
}

}  // namespace

int ReadPoint(ByteReader& in, const RawFileInfo& info, double* re, double* im, long long* index,
              int previous) {
  ReadAnyPoint(in, info, re, im, index, nullptr);
  return previous + 1;
}

bool ReadPointInStep(ByteReader& in, const RawFileInfo& info, Point& p) {
  bool in_step = true;
  ReadAnyPoint(in, info, p.re.data(), p.im.data(), nullptr, &in_step);
  return in_step;
}

void FailOutOfStep(const std::string& name, long long point) {
  Fail(kExitInputError,
       Format("\nERROR: The text data are out of step at point %ld:>>>%s<<<\n", point, name));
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
  WriteTextValues(out, info, number, re, im, 1);
  return number + 1;
}

std::uint64_t LeastPointSize(const RawFileInfo& info, int binary) {
  if (info.noVariables <= 0) return 0;
  if (binary != 0) return BinaryPointSize(info);
  constexpr std::uint64_t kNumber = 24;
  // A tab, the number or two joined by a comma, a line feed.
  const std::uint64_t line = 1 + kNumber + (IsComplex(info) ? 1 + kNumber : 0) + 1;
  return 1 + line * static_cast<std::uint64_t>(info.noVariables);
}

double ReadPointX(ByteReader& in, const RawFileInfo& info) {
  if (info.noVariables <= 0) return kNotANumber;
  const bool complex = IsComplex(info);
  const std::uint64_t start = in.Position();
  double re = kNotANumber, im = 0.0;
  ReadValue(in, info, &re, &im, nullptr, complex ? ValueKind::kComplexX : ValueKind::kRealX);
  if (info.binary != 0) {
    in.Seek(start + BinaryPointSize(info));
  } else {
    std::string line;
    for (int i = 1; i < info.noVariables && !in.AtEnd(); ++i) ReadValueLine(in, line);
  }
  return !complex && info.flagSimType == kSimTransient ? std::fabs(re) : re;
}

void SkipPoints(ByteReader& in, const RawFileInfo& info, std::int64_t count) {
  if (count <= 0 || info.noVariables <= 0) return;
  if (info.binary != 0) {
    in.Seek(in.Position() + static_cast<std::uint64_t>(count) * BinaryPointSize(info));
    return;
  }
  std::string line;
  const std::int64_t values = count * info.noVariables;
  for (std::int64_t k = 0; k < values && !in.AtEnd(); ++k) ReadValueLine(in, line);
}

int CopyPoint(ByteReader& in, ByteWriter& out, const RawFileInfo& info, Point& p, int number) {
  if (info.binary != 0) {
    CopyBinaryPoint(in, out, MakeBinaryPointForm(info), p.re.data(), p.im.data());
    return number + 1;
  }
  StableTextPoint stable;
  if (MatchStableTextPoint(in, info, &stable)) {
    WriteStableTextPoint(out, in.Data(), stable, number);
    in.Consume(stable.size);
    return number + 1;
  }
  ReadPoint(in, info, p, number);
  return WritePoint(out, info, p, number, 0);
}

bool MatchStableTextPoint(ByteReader& in, const RawFileInfo& info, StableTextPoint* point) {
  const int n = info.noVariables;
  if (in.text_form() != TextForm::kSingleByte || n <= 0) return false;
  const bool complex = IsComplex(info);
  // A real transient x is read as its absolute value: a minus sign would go.
  const bool absolute_x = !complex && info.flagSimType == kSimTransient;
  const std::size_t avail = in.Available(PrintedPointRoom(info));
  const char* p = in.Data();
  auto check = [&](int i, const PrintedLine& line, const char* at) __attribute__((always_inline)) {
    if (i == 0) {
      if (absolute_x && line.re.negative) return false;
      point->x = RawFieldValue(line.re, at + line.re_at);
      point->index_size = line.index_size;
    }
    return RawFieldIsStable(line.re, at + line.re_at) &&
           (!complex || RawFieldIsStable(line.im, at + line.im_at));
  };
  const std::size_t size = WalkPrintedPoint(p, avail, n, complex, check);
  if (size == 0) return false;
  point->size = size;
  return true;
}

void WriteStableTextPoint(ByteWriter& out, const char* bytes, const StableTextPoint& point,
                          long long number) {
  // The index stays when it is the number's own text: no leading zero.
  const bool same = (point.index_size == 1 || bytes[0] != '0') &&
                    IndexValue(bytes, point.index_size) == number;
  if (same) {
    out.Write(bytes, point.size);
    return;
  }
  const std::size_t rest = point.size - point.index_size;
  char* const start = out.Reserve(32 + rest);
  const std::size_t index_size = FormatInt(start, number, kIndexSpec);
  std::memcpy(start + index_size, bytes + point.index_size, rest);
  out.Commit(index_size + rest);
}

int WriteSettledTextPoint(ByteWriter& out, const RawFileInfo& info, const double* re,
                          const double* im, int number) {
  if (info.noVariables <= 0) return number + 1;
  WriteTextValues(out, info, number, re, im, 0, true);
  return number + 1;
}

bool SkipTextPoint(ByteReader& in, const RawFileInfo& info) {
  const int n = info.noVariables;
  int i = 0;
  if (in.text_form() == TextForm::kSingleByte && n > 0) {
    // The lines that end in the buffer, within the line limit, as SkipLine
    // takes them; the rest as SkipLine takes them. A value line of the
    // printer's length whose fourth character (a digit in the printer's
    // form) is no blank is taken at once.
    const std::size_t avail = in.Available(PrintedPointRoom(info));
    const std::size_t value_line = IsComplex(info) ? 3 + 2 * kRawFieldSize : 2 + kRawFieldSize;
    const char* const start = in.Data();
    const char* const end = start + avail;
    const char* p = start;
    while (i < n) {
      const std::size_t left = static_cast<std::size_t>(end - p);
      if (i > 0 && left >= value_line && (static_cast<unsigned char>(p[3]) & 0x7F) > ' ' &&
          IsLineOfLength(p, value_line)) {
        p += value_line;
        ++i;
        continue;
      }
      bool has_text = false;
      const char* lf = FindLineEnd(p, left > kLineLimit ? p + kLineLimit + 1 : end, &has_text);
      if (lf == nullptr) break;
      if (has_text) ++i;  // not blank: one value
      p = lf + 1;
    }
    in.Consume(static_cast<std::size_t>(p - start));
  }
  bool whole = true;
  for (; i < n; ++i) {
    bool blank = false;
    bool at_end = false;
    do {
      at_end = SkipLine(in, &blank);
    } while (!at_end && blank);
    if (at_end) whole = false;  // no line feed: a cut line, or none at all
  }
  return whole;
}

}  // namespace tracemill
