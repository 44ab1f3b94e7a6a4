// The raw files ngspice made, kept under tests/fixtures/ngspice/: each
// netlist there (tran.cir, ac.cir, dc.cir, noise.cir) writes its analysis
// twice, as <name>_ascii.raw and <name>_binary.raw. Also: reading the numbers
// of an ngspice ASCII file independently of the program's reader, and
// running ngspice itself where it is installed.
#ifndef TRACEMILL_TESTS_NGSPICE_FIXTURE_H_
#define TRACEMILL_TESTS_NGSPICE_FIXTURE_H_

#include <complex>
#include <map>
#include <string>
#include <vector>

namespace tracemill::testing {

// The analyses of the fixture files.
inline const std::vector<std::string> kNgspiceAnalyses = {"tran", "ac", "dc", "noise"};

// Path of a fixture file, e.g. NgspiceFile("tran_ascii.raw").
std::string NgspiceFile(const std::string& name);

// The variables and points of an ASCII raw file; real data have imaginary
// parts 0.
struct RawNumbers {
  std::vector<std::string> names;
  bool complex = false;
  std::vector<std::vector<std::complex<double>>> points;
};
RawNumbers ReadAsciiNumbers(const std::string& path);

// True when a, b agree to 14 significant digits (the 16 that ASCII files
// hold, with room for the last digit's rounding).
bool Near(double a, double b);

// Whether the ngspice program can be run.
bool NgspiceInstalled();

// Loads `raw_name` (in `dir`) into ngspice in batch mode and returns what
// its `print all` shows: every vector by name, each value with its
// imaginary part (0 for real vectors and for the scale of a complex plot).
std::map<std::string, std::vector<std::complex<double>>> NgspicePrintAll(const std::string& dir,
                                                                         const std::string& raw_name);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_NGSPICE_FIXTURE_H_
