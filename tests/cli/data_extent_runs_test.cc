// Files ngspice writes every day that do not hold the points they declare:
// cut short, holding more points than declared, a plot of zeros before the
// next plot, small damage. Each is read at its true width and as far as its
// whole points go, and every command says so before its "OK". The values
// expected are decoded from the bytes here, or read from ngspice's ASCII
// twin of the same data, never from this program's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// The number after `key` in the header of `file`.
long long HeaderNumber(const std::string& file, const std::string& key) {
  const std::size_t at = file.find(key);
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? -1 : std::atoll(file.c_str() + at + key.size());
}

// The whole points of the binary real data of `file`, decoded here: x an
// 8-byte double, every other value `width` bytes.
std::vector<std::vector<double>> DecodeRealPoints(const std::string& file, int width) {
  const int vars = static_cast<int>(HeaderNumber(file, "No. Variables:"));
  const std::size_t start = file.find("Binary:\n") + 8;
  const std::size_t size = 8 + static_cast<std::size_t>(width) * (vars - 1);
  std::vector<std::vector<double>> points;
  for (std::size_t at = start; at + size <= file.size(); at += size) {
    std::vector<double> p;
    double x;
    std::memcpy(&x, file.data() + at, 8);
    p.push_back(x);
    for (int i = 1; i < vars; ++i) {
      const char* v = file.data() + at + 8 + static_cast<std::size_t>(width) * (i - 1);
      if (width == 8) {
        double d;
        std::memcpy(&d, v, 8);
        p.push_back(d);
      } else {
        float f;
        std::memcpy(&f, v, 4);
        p.push_back(f);
      }
    }
    points.push_back(p);
  }
  return points;
}

// The points of an ASCII raw file (of one plot) as real values.
std::vector<std::vector<double>> AsciiPoints(const std::string& text) {
  std::vector<std::vector<double>> points;
  for (const auto& p : testing::ParseAsciiNumbers(text).points) {
    std::vector<double> row;
    for (const auto& v : p) row.push_back(v.real());
    points.push_back(row);
  }
  return points;
}

// The rows of numbers of an export (lines that do not start with '#').
std::vector<std::vector<double>> ExportRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<double> row;
    std::string word;
    while (words >> word) row.push_back(std::strtod(word.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

// The warning line that a run ends with, directly before "OK".
std::string WarningTail(long long present, long long declared) {
  return "\n WARNING: the data section holds " + std::to_string(present) +
         " points; the header declares " + std::to_string(declared) + "\n\n OK\n";
}

// The x that info reports as the end value.
double ReportedEnd(const std::string& out) {
  const std::string key = " End   x-axis value    : ";
  const std::size_t at = out.find(key);
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

// Whether `a` and `b` agree to `digits` significant digits, or both are
// below 1e-30 in size.
bool Close(double a, double b, double rel) {
  return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b)) + 1e-30;
}

void ExpectSamePoints(const std::vector<std::vector<double>>& got,
                      const std::vector<std::vector<double>>& want, double rel,
                      const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(got[k].size(), want[k].size()) << what << " point " << k;
    for (std::size_t i = 0; i < got[k].size(); ++i) {
      EXPECT_TRUE(Close(got[k][i], want[k][i], rel))
          << what << " point " << k << " value " << i << ": " << got[k][i] << " vs "
          << want[k][i];
    }
  }
}

// What the commands make of `source` with `points` as its whole points
// (`declared` its count): info, -ca, -x and -e. `width` is the width info
// must report; the -ca points are `points` (x repeats dropped), -x rows
// them to the six digits of its format, and every equalized value stays
// within the range of its variable in `points`.
void ExpectReadAsPoints(const std::string& source, const std::vector<std::vector<double>>& points,
                        long long declared, bool double_width, const std::string& what) {
  SCOPED_TRACE(what);
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  const long long present = static_cast<long long>(points.size());
  const std::string tail = present == declared ? "\n OK\n" : WarningTail(present, declared);
  // The points without a repeated time, as the program keeps them.
  std::vector<std::vector<double>> kept;
  for (const auto& p : points) {
    if (kept.empty() || p[0] > kept.back()[0]) kept.push_back(p);
  }

  const auto info = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_TRUE(info.out.ends_with(tail)) << info.out;
  EXPECT_EQ(info.out.find(" DOUBLE WIDTH DATA (detected)\n") != std::string::npos, double_width)
      << info.out;
  EXPECT_NE(info.out.find(" No. Points            : " + std::to_string(declared) + "\n"),
            std::string::npos);
  EXPECT_TRUE(Close(ReportedEnd(info.out), points.back()[0], 1e-13)) << info.out;

  const auto ascii = RunTool(dir.path(), {"-ca", "in.raw", "out.raw"});
  EXPECT_EQ(ascii.exit_code, 0);
  EXPECT_TRUE(ascii.out.ends_with(tail)) << ascii.out;
  ExpectSamePoints(AsciiPoints(ReadFile(dir.File("out.raw"))), kept, 1e-15, "-ca");

  const auto exported =
      RunTool(dir.path(), {"-x1", "in.raw", "out.txt", "", "", "", "0", "1", "2", "3"});
  EXPECT_EQ(exported.exit_code, 0);
  EXPECT_TRUE(exported.out.ends_with(tail)) << exported.out;
  ExpectSamePoints(ExportRows(ReadFile(dir.File("out.txt"))), kept, 1e-6, "-x");

  // Merged with itself: the line once for each source.
  for (const char* merge : {"-m", "-n"}) {
    const auto merged =
        RunTool(dir.path(), {std::string(merge) + "o", "in.raw", "in.raw", "m.raw", "_1", "_2"});
    EXPECT_EQ(merged.exit_code, 0);
    const std::string both =
        present == declared
            ? tail
            : "\n WARNING: the data section holds " + std::to_string(present) +
                  " points; the header declares " + std::to_string(declared) +
                  "\n\n WARNING: source 2: the data section holds " + std::to_string(present) +
                  " points; the header declares " + std::to_string(declared) + "\n\n OK\n";
    EXPECT_TRUE(merged.out.ends_with(both)) << merged.out;
  }

  const auto equalized = RunTool(dir.path(), {"-ea", "in.raw", "eq.raw", "40"});
  EXPECT_EQ(equalized.exit_code, 0);
  EXPECT_TRUE(equalized.out.ends_with(tail)) << equalized.out;
  const auto eq = AsciiPoints(ReadFile(dir.File("eq.raw")));
  EXPECT_EQ(eq.size(), 40u);
  for (std::size_t i = 0; i < points.front().size(); ++i) {
    double low = INFINITY, high = -INFINITY;
    for (const auto& p : kept) low = std::min(low, p[i]), high = std::max(high, p[i]);
    const double room = 1e-12 * std::max(std::fabs(low), std::fabs(high));
    for (const auto& p : eq) {
      EXPECT_TRUE(p[i] >= low - room && p[i] <= high + room) << "-e value " << i << ": " << p[i];
    }
  }
}

// The binary transient ngspice wrote (77 points of 4 values, 8 bytes each,
// under "Flags: real") and its ASCII twin.
struct Transient {
  std::string binary = ReadFile(NgspiceFile("tran_binary.raw"));
  std::string ascii = ReadFile(NgspiceFile("tran_ascii.raw"));
  std::size_t data_start = binary.find("Binary:\n") + 8;
  std::vector<std::vector<double>> twin = AsciiPoints(ascii);
};

std::vector<std::vector<double>> First(const std::vector<std::vector<double>>& points,
                                       std::size_t n) {
  return {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(DataExtentRuns, ADoubleWidthFileCutShortReadsItsWholePoints) {
  const Transient t;
  ASSERT_EQ(t.twin.size(), 77u);
  // On a point boundary, inside a point, one byte short of the end.
  for (std::size_t cut : {32u * 10, 32u * 10 + 17, 32u * 39 + 8, 32u * 76 + 31}) {
    const std::string source = t.binary.substr(0, t.data_start + cut);
    ExpectReadAsPoints(source, First(t.twin, cut / 32), 77, true,
                       "cut at " + std::to_string(cut));
    // The decoded doubles are the twin's.
    ExpectSamePoints(DecodeRealPoints(source, 8), First(t.twin, cut / 32), 1e-15, "decoded");
  }
}

TEST(DataExtentRuns, AnAsciiFileCutShortReadsItsWholePoints) {
  const Transient t;
  const std::size_t values = t.ascii.find("Values:\n") + 8;
  // The cut points: inside the last number ("7.584071016712218e" of
  // "7.584071016712218e-06"), at the end of a line, at a point's end.
  const std::size_t last_number = t.ascii.rfind("e-06");
  const std::size_t line_end = t.ascii.find('\n', values + 300) + 1;
  const std::size_t point_end = t.ascii.find("\n\n", values + 900) + 2;
  for (std::size_t cut : {last_number + 1, line_end, point_end}) {
    const std::string source = t.ascii.substr(0, cut);
    // The whole points: 4 value lines each, every one ended by its line feed.
    std::size_t lines = 0;
    for (std::size_t at = values; at < cut;) {
      const std::size_t lf = source.find('\n', at);
      if (lf == std::string::npos) break;
      if (source.find_first_not_of(" \t", at) < lf) ++lines;
      at = lf + 1;
    }
    ExpectReadAsPoints(source, First(t.twin, lines / 4), 77, false,
                       "cut at " + std::to_string(cut));
  }
}

TEST(DataExtentRuns, ASingleWidthFileOfOursCutShortStaysSingleWidth) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile("tran_ascii.raw")));
  ASSERT_EQ(RunTool(dir.path(), {"-c", "in.raw", "single.raw"}).exit_code, 0);
  const std::string single = ReadFile(dir.File("single.raw"));
  const std::size_t start = single.find("Binary:\n") + 8;
  ASSERT_EQ(single.size() - start, 77u * 20);
  for (std::size_t cut : {20u * 30, 20u * 30 + 9, 20u * 77 - 1}) {
    const std::string source = single.substr(0, start + cut);
    ExpectReadAsPoints(source, DecodeRealPoints(source, 4), 77, false,
                       "cut at " + std::to_string(cut));
    EXPECT_EQ(DecodeRealPoints(source, 4).size(), cut / 20);
  }
}

TEST(DataExtentRuns, SmallDamageReadsTheWholePointsThere) {
  const Transient t;
  const auto edited = [](std::string file, const std::string& count) {
    const std::size_t at = file.find("No. Points: 77");
    file.replace(at, 14, "No. Points: " + count);
    return file;
  };
  const struct {
    std::string what;
    std::string source;
    bool double_width;
    long long declared;
  } cases[] = {
      {"a zero byte appended", t.binary + std::string(1, '\0'), true, 77},
      {"declares 50", edited(t.binary, "50"), true, 50},
      {"declares 10^15", edited(t.binary, "1000000000000000"), true, 2147483647},
      {"declares 0", edited(t.binary, "0"), true, 0},
      {"ASCII, declares 50", edited(t.ascii, "50"), false, 50},
      {"ASCII, declares 10^15", edited(t.ascii, "1000000000000000"), false, 2147483647},
      {"ASCII, declares 0", edited(t.ascii, "0"), false, 0},
  };
  for (const auto& c : cases) ExpectReadAsPoints(c.source, t.twin, c.declared, c.double_width, c.what);
}

// Runs `command` in `dir`, with the netlist `netlist` of the fixtures
// there when one is named; its output goes to ngspice.log. (ngspice's exit
// code says nothing of the files it wrote; the callers look at them.)
void RunNgspice(const TempDir& dir, const std::string& netlist, const std::string& command) {
  if (!netlist.empty()) WriteFile(dir.File(netlist), ReadFile(NgspiceFile(netlist)));
  const std::string line =
      "cd '" + dir.path() + "' && " + command + " >ngspice.log 2>&1 </dev/null";
  EXPECT_GE(std::system(line.c_str()), 0);
}

TEST(DataExtentRuns, MorePointsThanDeclaredAreReadWhole) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  TempDir dir;
  RunNgspice(dir, "interp.cir", "ngspice -b -r interp_binary.raw interp.cir");
  RunNgspice(dir, "interp.cir", "SPICE_ASCIIRAWFILE=1 ngspice -b -r interp_ascii.raw interp.cir");
  const std::string binary = ReadFile(dir.File("interp_binary.raw"));
  const std::string ascii = ReadFile(dir.File("interp_ascii.raw"));
  ASSERT_FALSE(binary.empty() || ascii.empty()) << ReadFile(dir.File("ngspice.log"));
  const long long declared = HeaderNumber(binary, "No. Points:");
  ASSERT_EQ(declared, 10001);
  const auto decoded = DecodeRealPoints(binary, 8);
  ASSERT_GT(static_cast<long long>(decoded.size()), declared);
  EXPECT_TRUE(Close(decoded.back()[0], 1e-4, 1e-12));  // the stop time
  EXPECT_EQ((binary.size() - binary.find("Binary:\n") - 8) % 32, 0u);
  ExpectReadAsPoints(binary, decoded, declared, true, "binary");
  // The twin holds the declared points, without the repeated times; the
  // binary file's points, kept, are the twin's.
  const auto twin = AsciiPoints(ascii);
  ASSERT_EQ(static_cast<long long>(twin.size()), declared);
  ExpectReadAsPoints(ascii, twin, declared, false, "ascii");
  WriteFile(dir.File("in.raw"), binary);
  ASSERT_EQ(RunTool(dir.path(), {"-ca", "in.raw", "out.raw"}).exit_code, 0);
  ExpectSamePoints(AsciiPoints(ReadFile(dir.File("out.raw"))), twin, 1e-15, "-ca and the twin");
}

TEST(DataExtentRuns, APlotOfZerosBeforeTheNextPlotSplitsIntoPlotsNgspiceLoads) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  TempDir dir;
  RunNgspice(dir, "op_ac.cir", "ngspice -b op_ac.cir");
  const std::string binary = ReadFile(dir.File("op_ac_binary.raw"));
  ASSERT_FALSE(binary.empty()) << ReadFile(dir.File("ngspice.log"));
  const std::vector<std::string> twins = testing::CutPlots(ReadFile(dir.File("op_ac_ascii.raw")));
  ASSERT_EQ(twins.size(), 4u);
  WriteFile(dir.File("in.raw"), binary);
  const auto info = RunTool(dir.path(), {"-iv", "in.raw"});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_NE(info.out.find(" DOUBLE WIDTH DATA (detected)\n PLOTS IN FILE: 4 (this report: plot 1)\n"
                          "  plot 2: AC Analysis; 4 variables, 5 points, complex, binary\n"
                          "  plot 3: Operating Point; 3 variables, 1 points, real, binary\n"
                          "  plot 4: AC Analysis; 4 variables, 5 points, complex, binary\n"),
            std::string::npos)
      << info.out;
  const auto split = RunTool(dir.path(), {"-pa", "in.raw", "part.raw"});
  ASSERT_EQ(split.exit_code, 0) << split.out;
  EXPECT_TRUE(split.out.ends_with("\n  4 plots read, 4 files written.\n\n OK\n")) << split.out;
  const char* names[] = {"Operating Point", "AC Analysis", "Operating Point", "AC Analysis"};
  std::string load = "* load the parts\n.control\n";
  for (int k = 1; k <= 4; ++k) {
    const std::string part = "part" + std::to_string(k) + ".raw";
    // Each part holds the points of its twin.
    const auto got = testing::ParseAsciiNumbers(ReadFile(dir.File(part))).points;
    const auto want = testing::ParseAsciiNumbers(twins[k - 1]).points;
    ASSERT_EQ(got.size(), want.size()) << part;
    for (std::size_t p = 0; p < got.size(); ++p) {
      for (std::size_t i = 0; i < got[p].size(); ++i) {
        EXPECT_TRUE(testing::Near(got[p][i].real(), want[p][i].real()) &&
                    testing::Near(got[p][i].imag(), want[p][i].imag()))
            << part << " point " << p << " value " << i;
      }
    }
    load += "load " + part + "\n";
  }
  WriteFile(dir.File("load.cir"), load + ".endc\n.end\n");
  RunNgspice(dir, "", "ngspice -b load.cir");
  const std::string log = ReadFile(dir.File("ngspice.log"));
  EXPECT_EQ(log.find("bad"), std::string::npos) << log;
  std::size_t at = 0;
  for (const char* name : names) {
    at = log.find(std::string("\nName: ") + name + "\n", at);
    ASSERT_NE(at, std::string::npos) << name << " in\n" << log;
    ++at;
  }
}

}  // namespace
}  // namespace tracemill

namespace tracemill {
namespace {

TEST(DataExtentRuns, ALastPlotCutShortIsNamedByItsNumber) {
  // ngspice's three transient runs of 77 points, 3 values of 8 bytes each;
  // the last one cut inside its 41st point.
  const std::string file = ReadFile(NgspiceFile("sweep_binary.raw"));
  const std::size_t third = file.rfind("Binary:\n") + 8;
  ASSERT_EQ(file.size() - third, 77u * 24);
  const std::string source = file.substr(0, third + 40 * 24 + 10);
  const auto points = DecodeRealPoints(source.substr(source.rfind("Title:")), 8);
  ASSERT_EQ(points.size(), 40u);
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  const auto info = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_NE(info.out.find("  plot 2: Transient Analysis; 3 variables, 77 points, real, binary\n"
                          "  plot 3: Transient Analysis; 3 variables, 77 points (the data "
                          "section holds 40), real, binary\n\n OK\n"),
            std::string::npos)
      << info.out;
  const auto split = RunTool(dir.path(), {"-pa", "in.raw", "part.raw"});
  EXPECT_EQ(split.exit_code, 0);
  EXPECT_TRUE(split.out.ends_with("\n  3 plots read, 3 files written.\n\n WARNING: plot 3: the "
                                  "data section holds 40 points; the header declares 77\n\n OK\n"))
      << split.out;
  ExpectSamePoints(AsciiPoints(ReadFile(dir.File("part3.raw"))), points, 1e-15, "plot 3");
  EXPECT_EQ(AsciiPoints(ReadFile(dir.File("part2.raw"))).size(), 77u);
  // Joined, the runs give their whole points.
  const auto joined = RunTool(dir.path(), {"-pj", "in.raw", "joined.raw"});
  EXPECT_EQ(joined.exit_code, 0);
  EXPECT_TRUE(joined.out.ends_with("\n  3 of 3 plots joined, 194 points.\n\n WARNING: plot 3: "
                                   "the data section holds 40 points; the header declares 77\n"
                                   "\n OK\n"))
      << joined.out;
}

}  // namespace
}  // namespace tracemill
