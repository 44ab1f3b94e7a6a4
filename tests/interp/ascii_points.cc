/*
 * Turns ASCII raw output back into numbers that tests can compare, and finds end values that
 * vector interpolation does not reproduce exactly.
 */
#include "interp/ascii_points.h"

#include <cstdlib>
#include <sstream>

#include "interp/interpolate_point.h"
#include "points/point_codec.h"

namespace tracemill::testing {

AsciiPoints ReadAsciiPoints(const std::string& file, int noVariables, bool complex) {
  AsciiPoints result;
  std::size_t at = file.find("\nValues:\n");
  if (at == std::string::npos) return result;
  // 9 is the length of the marker with both its line ends.
  result.header = file.substr(0, at + 9);
  std::istringstream in(file.substr(at + 9));
  std::string line;
  std::vector<double> row;
  int v = 0;
  while (std::getline(in, line)) {
    const char* p = line.c_str();
    char* end;
    if (v == 0) result.index.push_back(std::strtol(p, &end, 10)), p = end;
    row.push_back(std::strtod(p, &end));
    // A complex value without a comma gets -999.0 as its imaginary part.
    if (complex) row.push_back(*end == ',' ? std::strtod(end + 1, &end) : -999.0);
    // v counts lines, not numbers: two complex variables take 2 lines and fill 4 entries. A point
    // cut short adds no row.
    if (++v == noVariables) {
      result.rows.push_back(row);
      row.clear();
      v = 0;
    }
  }
  return result;
}

std::vector<double> Xs(const AsciiPoints& points) {
  std::vector<double> xs;
  for (const auto& row : points.rows) xs.push_back(row[0]);
  return xs;
}

bool VectorEndDiffersFromStored(double xa, double a_re, double a_im, double xb, double b_re,
                                double b_im) {
  Point a(2), b(2), at(2);
  a.re = {xa, a_re};
  a.im = {0, a_im};
  b.re = {xb, b_re};
  b.im = {0, b_im};
  at.re[0] = xb;
  RawFileInfo info;
  info.noVariables = 2;
  info.flagValType = kValComplex;
  // Mode 0 on complex data is the vector mode. xa must differ from xb, since equal x values simply
  // give b.
  InterpolatePoint(at, 0, a, b, info);
  return at.re[1] != b_re || at.im[1] != b_im;
}

}  // namespace tracemill::testing
