/*
 * Builds a text point one value at a time, a line for each, the first line also carrying the
 * point's index; a number that does not scan becomes NaN and reading goes on with the next line.
 */
#include "plain_text_points.h"

#include <cmath>
#include <cstring>
#include <string>

#include "io/line_reader.h"
#include "numbers/number_text.h"

namespace tracemill::testing {

namespace {

void PlainValue(ByteReader& in, bool is_x, bool complex, double* re, double* im,
                long long* index) {
  std::string line;
  bool at_end = false;
  // Input that ends in blank lines must stop the loop too, so the end is tested before blankness.
  do {
    at_end = ReadLine(in, line);
  } while (!at_end && line.find_first_not_of(' ') == std::string::npos);
  const char* p = line.data();
  const char* end = p + line.size();
  *re = std::nan("");
  *im = complex ? std::nan("") : 0.0;
  if (is_x) {
    long long i;
    p = ScanLong(p, end, &i);
    // With no index the value is not tried: "x 1.5" leaves NaN, and *index as it was.
    if (p == nullptr) return;
    if (index != nullptr) *index = i;
  }
  p = ScanDoubleExact(p, end, re);
  if (p == nullptr) {
    *re = std::nan("");
    return;
  }
  if (complex && p < end && *p == ',') ScanDoubleExact(p + 1, end, im);
}

}  // namespace

void PlainTextPoint(ByteReader& in, const RawFileInfo& info, Point& p, long long* index) {
  const bool complex = IsComplex(info);
  for (int i = 0; i < info.noVariables; ++i) {
    PlainValue(in, i == 0, complex, &p.re[i], &p.im[i], i == 0 ? index : nullptr);
  }
  // A real transient x loses its sign: -2e-9 becomes 2e-9.
  if (info.noVariables > 0 && !complex && info.flagSimType == kSimTransient) {
    p.re[0] = std::fabs(p.re[0]);
  }
}

bool SameBits(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Bytes rather than ==, so 0.0 and -0.0 differ.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace tracemill::testing
