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

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_INTERP_ASCII_POINTS_H_
