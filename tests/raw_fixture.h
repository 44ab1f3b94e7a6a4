// Building small raw files for tests.
#ifndef TRACEMILL_TESTS_RAW_FIXTURE_H_
#define TRACEMILL_TESTS_RAW_FIXTURE_H_

#include <string>
#include <utility>
#include <vector>

namespace tracemill::testing {

struct RawSpec {
  std::string title = "* test circuit";
  std::string plotname = "Transient Analysis";
  std::string flags = "real forward";
  std::vector<std::pair<std::string, std::string>> variables = {{"time", "time"},
                                                                {"V(out)", "voltage"}};
  int points = 0;
  std::string offset;  // an "Offset:" line when not empty
  bool binary = false;
};

// The header text, each line ended by "\n", up to the data marker line.
std::string RawHeader(const RawSpec& spec);

// A whole real raw file: `rows` holds the values of each point, x first.
// Text form writes "index\tvalue" / "\tvalue" lines; binary form writes a
// double x and singles, or doubles when the flags say "double".
std::string RealRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows);

// A whole complex raw file; each row holds x, then re, im per variable.
std::string ComplexRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows);

// `file` with its header in the form the clean-up pass leaves it: every
// line as the line reader yields it, tabs turned into blanks.
std::string AsWorkCopy(std::string file, const RawSpec& spec);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_RAW_FIXTURE_H_
