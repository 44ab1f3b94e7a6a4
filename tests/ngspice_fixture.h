// The raw files ngspice made, kept under tests/fixtures/ngspice/: each
// netlist there (tran.cir, ac.cir, dc.cir, noise.cir) writes its analysis
// twice, as <name>_ascii.raw and <name>_binary.raw; so do the netlists of
// files of several plots (batch.cir: an AC, a DC and a transient analysis in
// one batch run; sweep.cir: three transient runs of one loop; noise2.cir: a
// noise spectrum and its integrated noise; op3.cir: three operating points).
// Also: reading the numbers of an ngspice ASCII file independently of the
// program's reader, cutting a file of several plots into its plots, and
// running ngspice itself where it is installed.
#ifndef TRACEMILL_TESTS_NGSPICE_FIXTURE_H_
#define TRACEMILL_TESTS_NGSPICE_FIXTURE_H_

#include <complex>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tracemill::testing {

// The analyses of the fixture files.
inline const std::vector<std::string> kNgspiceAnalyses = {"tran", "ac", "dc", "noise"};

// The files of several plots and their number of plots.
inline const std::vector<std::pair<std::string, int>> kNgspicePlotFiles = {
    {"batch", 3}, {"sweep", 3}, {"noise2", 2}, {"op3", 3}};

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
// The same of the text of one ASCII raw file (of one plot).
RawNumbers ParseAsciiNumbers(const std::string& text);

// The plots of a file that holds several, each cut out as a file of its
// own, found from the header lines alone: the binary points of ngspice take
// 8 bytes a real value and 16 a complex one, text points run up to the next
// line that starts with "Title:". The blank lines after a plot's points go
// with it.
std::vector<std::string> CutPlots(const std::string& file);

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
