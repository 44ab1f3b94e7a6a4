/*
 * Parses ngspice's ASCII files with plain stream and strtod calls, splits files of several plots
 * at byte positions worked out from their headers, and runs ngspice through the shell to collect
 * what it prints. A file of several plots has to pass through CutPlots before ParseAsciiNumbers,
 * which takes each nonblank line after the first "Values:" for a value of the same plot. The
 * parsed and the printed values both end up as complex numbers, so real and complex data can be
 * compared alike.
 */
#include "ngspice_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "test_support.h"

namespace tracemill::testing {

std::string NgspiceFile(const std::string& name) {
  return std::string(TRACEMILL_SOURCE_DIR) + "/tests/fixtures/ngspice/" + name;
}

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// One value of a value line: "re" or "re,im", after an optional index.
std::complex<double> ParseValue(const std::string& text, bool with_index) {
  // Each conversion starts where the last one stopped, and strtod skips the blanks between. "3
  // 1.5,-2" with an index drops the 3 and gives (1.5, -2); without a comma the imaginary part
  // stays 0.
  const char* p = text.c_str();
  char* end = nullptr;
  if (with_index) {
    std::strtol(p, &end, 10);
    p = end;
  }
  double re = std::strtod(p, &end);
  double im = 0.0;
  if (*end == ',') im = std::strtod(end + 1, &end);
  return {re, im};
}

}  // namespace

RawNumbers ReadAsciiNumbers(const std::string& path) { return ParseAsciiNumbers(ReadFile(path)); }

RawNumbers ParseAsciiNumbers(const std::string& text) {
  std::istringstream in(text);
  RawNumbers r;
  std::string line;
  bool variables = false;
  while (std::getline(in, line)) {
    if (StartsWith(line, "Flags:")) r.complex = line.find("complex") != std::string::npos;
    if (StartsWith(line, "Values:")) break;
    if (variables) {
      std::istringstream words(line);
      std::string index, name;
      words >> index >> name;
      r.names.push_back(name);
    }
    // Set after the test above, so that the "Variables:" line itself is not taken for the first
    // name.
    if (StartsWith(line, "Variables:")) variables = true;
  }
  std::vector<std::complex<double>> point;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Only the first line of a point carries an index, and `point` is empty just then. A last
    // point with fewer values than there are names is dropped.
    point.push_back(ParseValue(line, point.empty()));
    if (point.size() == r.names.size()) {
      r.points.push_back(point);
      point.clear();
    }
  }
  return r;
}

namespace {

// The number after `label` in `header`; -1 when there is none.
long NumberAfter(const std::string& header, const std::string& label) {
  // Callers begin the label with "\n", so that it matches only at the start of a line and not
  // inside a title.
  const std::size_t at = header.find(label);
  if (at == std::string::npos) return -1;
  return std::strtol(header.c_str() + at + label.size(), nullptr, 10);
}

}  // namespace

std::vector<std::string> CutPlots(const std::string& file) {
  std::vector<std::string> plots;
  for (std::size_t begin = 0; begin < file.size();) {
    const std::size_t binary = file.find("\nBinary:\n", begin);
    const std::size_t values = file.find("\nValues:\n", begin);
    // A marker that is not found is npos, the largest value, so the minimum is the nearer marker,
    // or npos when neither is left.
    const std::size_t marker = std::min(binary, values);
    if (marker == std::string::npos) break;
    const std::size_t data = marker + 9;
    const std::string header = file.substr(begin, data - begin);
    std::size_t end = file.size();
    if (marker == binary) {
      // Binary data are measured, not searched, since their bytes may happen to spell a header
      // line. 10 points of 3 variables take 240 bytes when real and 480 when complex. The word
      // "complex" counts only before the end of the "Flags:" line.
      const std::size_t flags = header.find("\nFlags:");
      const bool complex = header.find("complex", flags) < header.find('\n', flags + 1);
      end = data + static_cast<std::size_t>(NumberAfter(header, "\nNo. Points:") *
                                            NumberAfter(header, "\nNo. Variables:")) *
                       (complex ? 16 : 8);
    } else {
      const std::size_t next = file.find("\nTitle:", data);
      // The newline before "Title:" stays with this plot, so the next one begins at its "T".
      if (next != std::string::npos) end = next + 1;
    }
    end = std::min(end, file.size());
    plots.push_back(file.substr(begin, end - begin));
    begin = end;
  }
  return plots;
}

bool Near(double a, double b) {
  // The tolerance grows with the larger value: 1 and 1 + 5e-15 are near, 0 and 1e-20 are not. The
  // tiny constant matters only next to zero, and a NaN is near nothing.
  return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b)) + 1e-300;
}

bool NgspiceInstalled() { return std::system("command -v ngspice >/dev/null 2>&1") == 0; }

std::map<std::string, std::vector<std::complex<double>>> NgspicePrintAll(const std::string& dir,
                                                                         const std::string& raw_name) {
  // The wide lines and "nobreak" keep each table row on one line, which the row parsing below
  // depends on.
  WriteFile(dir + "/print.cir", "* print the vectors of a raw file\n.control\nload " + raw_name +
                                    "\nset width=4000\nset nobreak\nset numdgt=16\nprint all\n"
                                    ".endc\n.end\n");
  std::string command =
      "cd '" + dir + "' && ngspice -b print.cir >print.out 2>/dev/null </dev/null";
  std::map<std::string, std::vector<std::complex<double>>> vectors;
  if (std::system(command.c_str()) < 0) return vectors;
  // A header row "Index name name ...", then rows "k value value ...", where
  // a complex value is "re, im"; a vector of one value is printed as
  // "name = value" instead.
  std::istringstream in(ReadFile(dir + "/print.out"));
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    std::string equals;
    if (words >> equals && equals == "=") {
      std::string value;
      std::getline(words, value);
      const char* p = value.c_str();
      char* end = nullptr;
      const double re = std::strtod(p, &end);
      const double im = *end == ',' ? std::strtod(end + 1, nullptr) : 0.0;
      // Text after the "=" that is no number leaves `end` at `p` and adds nothing.
      if (end != p) vectors[first].push_back({re, im});
      continue;
    }
    // The test for "=" has used up the second word or failed on a short line. The stream must be
    // cleared before seeking, because a failed stream does not move.
    words.clear();
    words.seekg(0);
    words >> first;
    if (first == "Index") {
      names.clear();
      for (std::string name; words >> name;) names.push_back(name);
      continue;
    }
    if (names.empty() || first.empty() || first.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::vector<std::string> tokens;
    for (std::string t; words >> t;) tokens.push_back(t);
    std::size_t t = 0;
    // A token that ends in a comma is a real part, and the next token is its imaginary part. With
    // the names f and v, the row "0 1e3 2, 3" gives f (1000, 0) and v (2, 3). A later table with
    // the same name appends to its vector.
    for (const std::string& name : names) {
      if (t >= tokens.size()) break;
      double re = std::strtod(tokens[t].c_str(), nullptr);
      double im = 0.0;
      if (tokens[t].back() == ',' && t + 1 < tokens.size()) im = std::strtod(tokens[++t].c_str(), nullptr);
      ++t;
      vectors[name].push_back({re, im});
    }
  }
  return vectors;
}

}  // namespace tracemill::testing
