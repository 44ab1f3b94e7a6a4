// Reading the points of an ASCII raw file written by the program, for tests.
#ifndef TRACEMILL_TESTS_INTERP_ASCII_POINTS_H_
#define TRACEMILL_TESTS_INTERP_ASCII_POINTS_H_

#include <string>
#include <vector>

namespace tracemill::testing {

struct AsciiPoints {
  std::string header;                     // up to and including "Values:\n"
  std::vector<long> index;                // the index on each x line
  std::vector<std::vector<double>> rows;  // per point: every value; complex: re, im each
};

// Splits `file` after its "Values:" line and reads `noVariables` value lines
// per point ("index\tvalue" then "\tvalue", complex values as "re,im").
AsciiPoints ReadAsciiPoints(const std::string& file, int noVariables, bool complex = false);

// The x values of the rows.
std::vector<double> Xs(const AsciiPoints& points);

// True when vector interpolation between (xa; a) and (xb; b) at xb, t = 1,
// does not give b's stored value bit for bit: an exact hit written as read is
// then visible in an output.
bool VectorEndDiffersFromStored(double xa, double a_re, double a_im, double xb, double b_re,
                                double b_im);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_INTERP_ASCII_POINTS_H_
