// Fuzz target: the number readers of the text table (ReadTableNumber,
// NextNumberStart, the ScanDouble under them) and ReadTextPoint, and the
// fields of text raw data.
//
// The bytes are first read as one row of numbers, from an exactly sized
// buffer (no terminator to lean on): every number read must convert as
// strtod converts the same text (with d or D read as e), and every step must
// stay inside the row. Then the same bytes are a table file, read row by row
// with ReadTextPoint for a point whose size and kind the first byte picks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/byte_io.h"
#include "numbers/format.h"
#include "numbers/number_text.h"
#include "numbers/raw_value_text.h"
#include "points/point_codec.h"
#include "text_to_raw/table_number.h"
#include "text_to_raw/text_to_raw_command.h"

using namespace tracemill;

namespace {

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// strtod of the number text [p, q), with a d or D exponent letter made e.
double ReferenceValue(const char* p, const char* q) {
  std::string text(p, q);
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtod(text.c_str(), nullptr);
}

void CheckRow(const char* begin, const char* end) {
  for (const char* p = begin; p < end;) {
    double value = -1.0;
    const char* q = ReadTableNumber(p, end, &value);
    if (q < p || q > end) fuzz::Fail("ReadTableNumber left the row");
    if (q == p) {
      if (value != 0.0) fuzz::Fail("no number, but a value other than 0.0");
      p = NextNumberStart(p + 1, end);
      continue;
    }
    const char* start = p;
    while (*start == ' ') ++start;
    if (!SameValue(value, ReferenceValue(start, q))) fuzz::Fail("a table number reads unlike strtod");
    const char* next = NextNumberStart(q, end);
    if (next < q || next > end) fuzz::Fail("NextNumberStart left the row");
    p = next;
  }
}

// ScanDouble and ScanLong read what strtod and strtoll read from the start.
void CheckScanners(const char* begin, const char* end) {
  if (begin == end || std::isspace(static_cast<unsigned char>(*begin))) return;
  std::string text(begin, end);
  if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
  const char* tb = text.data();
  const char* te = tb + text.size();
  char* stop = nullptr;
  const double ref = std::strtod(text.c_str(), &stop);
  double value = 0.0;
  const char* q = ScanDouble(tb, te, &value);
  if (stop == text.c_str()) {
    if (q != nullptr) fuzz::Fail("ScanDouble read a number strtod does not");
  } else {
    if (q != stop) fuzz::Fail("ScanDouble ends elsewhere than strtod");
    if (!SameValue(value, ref)) fuzz::Fail("ScanDouble reads unlike strtod");
  }
  long long n = 0;
  const char* r = ScanLong(tb, te, &n);
  if (r != nullptr && (r < tb || r > te)) fuzz::Fail("ScanLong left the text");
}

// Every 24 bytes of the input (and the same with the layout's characters
// put in place) as a field of text raw data: a field in the printer's
// layout reads as strtod reads it, and is stable exactly when printing that
// value gives the field again.
void CheckFields(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + kRawFieldSize <= size; at += kRawFieldSize) {
    for (int shaped = 0; shaped < 2; ++shaped) {
      char field[kRawFieldSize + 1] = {};
      std::memcpy(field, data + at, kRawFieldSize);
      if (shaped == 1) {
        field[0] = ' ';
        field[3] = '.';
        field[19] = 'e';
        for (int i : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23}) {
          field[i] = static_cast<char>('0' + static_cast<unsigned char>(field[i]) % 10);
        }
        field[1] = (field[1] & 1) ? '-' : ' ';
        field[20] = (field[20] & 1) ? '-' : '+';
      }
      RawField decoded;
      if (!DecodeRawField(field, &decoded)) continue;
      const double want = std::strtod(field, nullptr);
      const double got = RawFieldValue(decoded, field);
      if (std::memcmp(&want, &got, sizeof got) != 0) fuzz::Fail("a field reads unlike strtod");
      char printed[kMaxNumberChars];
      const bool same = FormatRawValue(printed, want) == kRawFieldSize &&
                        std::memcmp(printed, field, kRawFieldSize) == 0;
      if (RawFieldIsStable(decoded, field) != same) fuzz::Fail("a field's stability is wrong");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  // 1. One row, in a buffer of exactly its size.
  std::vector<char> row(data, data + size);
  CheckRow(row.data(), row.data() + row.size());
  CheckScanners(row.data(), row.data() + row.size());
  CheckFields(data, size);

  // 2. The bytes as a table file.
  if (size == 0) return 0;
  RawFileInfo info;
  info.flagValType = (data[0] & 1) ? kValComplex : kValReal;
  info.noVariables = 1 + (data[0] >> 1) % 16;
  fuzz::WriteInput("table.txt", data + 1, size - 1);
  ByteReader in;
  if (!in.Open("table.txt", "rb")) fuzz::Fail("cannot open the table");
  Point p(info.noVariables);
  int number = -1;
  for (std::size_t rows = 0; !in.AtEnd(); ++rows) {
    if (rows > size) fuzz::Fail("ReadTextPoint does not move on");
    const int next = ReadTextPoint(in, info, p.re.data(), p.im.data(), number);
    if (next != number + 1) fuzz::Fail("ReadTextPoint numbers rows wrongly");
    number = next;
  }
  return 0;
}
