// The export command through the program: the layouts, the headers and the
// rules for what is never cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "c_reference.h"
#include "io/byte_io.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::CExp;
using testing::CFormat;
using testing::Exists;
using testing::RawSpec;
using testing::ReadTextFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// Every export that gets past the usage check prints this first, even one that then fails with an
// error. A usage error prints the banner and the usage text instead.
const std::string kLead = std::string(testing::kBanner) + "\n EXPORTING DATA FROM RAW FILE\n";
// The work files stay in the run's directory afterwards, so the tests can read them. This one
// holds the head text that each output starts with. It must not exist after a usage error.
constexpr const char* kWork0 = "tmp$x$y%z&_0.tmp";
constexpr const char* kWork3 = "tmp$x$y%z&_3.tmp";
constexpr const char* kWork4 = "tmp$x$y%z&_4.tmp";

// `columns` is the number of chosen signals with the x axis, not the fields of a row: the
// transposed run with 11 data columns still reports 4. `points` is the total over all sweeps, 3 x
// 201 = 603.
std::string Report(int sweeps, int columns, int points) {
  return kLead + CFormat("\n   X-axis sweeps: %d\n\n   %d variables with %d simulation points "
                         "exported.\n\n OK\n",
                         sweeps, columns, points);
}

// An automation row: the value and n - 1 zeros.
std::string AutoRow(long long value, int n, int width = 14, const std::string& delim = " ") {
  // `width` must match the field width of the value format in use: 14 for the default "%14.6e", 4
  // for "%4.1f". With n = 1 the row is the value alone, without a delimiter.
  std::string row = CFormat("%*lld", width, value);
  for (int k = 1; k < n; ++k) row += delim + CFormat("%*d", width, 0);
  return row + "\n";
}

// The text of the result is compared exactly. A zero magnitude would give minus infinity, but no
// caller here passes one.
double Decibels(double re, double im) { return std::log10(std::sqrt(re * re + im * im)) * 20; }

// ---- the worked examples: an AC file of three sweeps of 201 points ----

// Variables frequency, V(in), V(mid), V(out); the signals 0 1 V(out) 2 pick
// columns 0, 1, 3, 2.
struct AcSweeps {
  RawSpec spec;
  // The sweeps follow one another in one list. In a row, index 0 is the frequency, 1 and 2 are
  // V(in), 3 and 4 V(mid), 5 and 6 V(out).
  std::vector<std::vector<double>> rows;  // x, then re, im of each variable
};

AcSweeps ThreeSweeps() {
  AcSweeps ac;
  ac.spec.plotname = "AC Analysis";
  ac.spec.flags = "complex forward log stepped";
  ac.spec.variables = {{"frequency", "frequency"}, {"V(in)", "voltage"}, {"V(mid)", "voltage"},
                       {"V(out)", "voltage"}};
  ac.spec.binary = true;
  for (int s = 0; s < 3; ++s) {
    // Corner frequencies of 1000, 10000 and 100000, with f running from 1 to 10^6 in each sweep.
    // V(out) is the low pass 1 / (1 + jr): at r = 1 it is 0.5 - 0.5j, about -3.01 dB.
    const double fc = 1000.0 * std::pow(10.0, s);
    for (int k = 0; k < 201; ++k) {
      const double f = std::pow(10.0, k * 0.03);
      const double r = f / fc;
      // V(in) is 1, 2 and 3 in the three sweeps, so its dB value (0, 6.02, 9.54) shows at once if
      // rows of different sweeps get mixed. V(mid) keeps the magnitude 0.5 and turns only its
      // phase.
      ac.rows.push_back({f, 1.0 + s, 0.0, 0.5 * std::cos(f / 1e5), 0.5 * std::sin(f / 1e5),
                         1 / (1 + r * r), -r / (1 + r * r)});
    }
  }
  return ac;
}

// The dB fields of one point for the columns 1, 3, 2, each after a blank.
std::string DecibelFields(const std::vector<double>& row) {
  // V(out), at 5 and 6, comes before V(mid), at 3 and 4, because fields follow the order of the
  // signal arguments and not the order in the file.
  return " " + CExp(Decibels(row[1], row[2])) + " " + CExp(Decibels(row[5], row[6])) + " " +
         CExp(Decibels(row[3], row[4]));
}

// The text stops after "#InfoLines:" because the lines from "#DataRows:" on depend on the layout.
// `infoLines` counts all the '#' lines of the head, "#Values:" included: 11 plus one "#SweepDef:"
// per sweep, so 14 for three sweeps.
std::string AcHeadText(const std::string& arg, const std::string& forms, int columns, int infoLines) {
  return "#Title: * test circuit\n#Date: Tue Dec 22 10:00:00 2026\n#Plotname: AC Analysis\n"
         "#Variables(" + forms + "): frequency V(in) V(out) V(mid) \n#Tracemill: " + arg +
         "\n#DataColumns: " + std::to_string(columns) + "\n#InfoLines: " + std::to_string(infoLines) +
         "\n";
}

// A signal may be given by column number or by name. "V(out)" is column 3, so this list mixes both
// ways and also leaves the file's order.
const std::vector<std::string> kSignals = {"0", "1", "V(out)", "2"};

// An empty format string is passed on as an empty argument, and the program then uses its default:
// "%14.6e" for values and a blank as delimiter. The signals must come last, as their number is
// open.
std::vector<std::string> ExportArgs(const std::string& arg, const std::string& dest,
                                    const std::string& varfmt, const std::string& delimfmt,
                                    const std::string& infofmt,
                                    const std::vector<std::string>& signals) {
  std::vector<std::string> args = {arg, "in.raw", dest, varfmt, delimfmt, infofmt};
  args.insert(args.end(), signals.begin(), signals.end());
  return args;
}

TEST(ExportCommand, SequenceWithHeadLinesAndAutomationRows) {
  TempDir dir;
  AcSweeps ac = ThreeSweeps();
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(ac.spec, ac.rows));
  auto r = RunTool(dir.path(), ExportArgs("-x5d", "out.txt", "", "", "", kSignals));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(3, 4, 603));

  std::string expected = AcHeadText("-x5d", "d", 4, 14) +
                         "#DataRows: 603\n#SimSteps: 603\n#Sweeps: 3\n#SweepDef: 1 201\n"
                         "#SweepDef: 2 201\n#SweepDef: 3 201\n#Values:\n";
  // The automation rows repeat the numbers of the head: data columns, the count of these rows
  // themselves, data rows, simulation points, sweeps, then a number and a length for each sweep.
  // Three sweeps give 5 + 2 x 3 = 11 rows, each filled with zeros to the width of a data row.
  for (long long v : {4, 11, 603, 603, 3, 1, 201, 2, 201, 3, 201}) expected += AutoRow(v, 4);
  // The x field has no delimiter before it. DecibelFields brings its own leading blank for each
  // field.
  for (const auto& row : ac.rows) expected += CExp(row[0]) + DecibelFields(row) + "\n";
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")), expected);
  // The transposed work files are made in every layout.
  EXPECT_EQ(ReadTextFile(dir.File(kWork3)), " ");
  EXPECT_EQ(ReadTextFile(dir.File(kWork4)), " ");
}

TEST(ExportCommand, OneFilePerSweep) {
  TempDir dir;
  AcSweeps ac = ThreeSweeps();
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(ac.spec, ac.rows));
  auto r = RunTool(dir.path(), ExportArgs("-xs5d", "out.txt", "", "", "", kSignals));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(3, 4, 603));
  for (int s = 0; s < 3; ++s) {
    std::string expected = AcHeadText("-xs5d", "d", 4, 12) +
                           "#DataRows: 201\n#SimSteps: 201\n#Sweeps: 1\n#SweepDef: " +
                           std::to_string(s + 1) + " 201\n#Values:\n";
    // The file describes itself as one sweep, giving 5 + 2 = 7 rows, but keeps the sweep's number
    // from the source: the second file says sweep 2, not 1.
    for (long long v : {4, 7, 201, 201, 1, s + 1, 201}) expected += AutoRow(v, 4);
    for (int k = 0; k < 201; ++k) {
      const auto& row = ac.rows[s * 201 + k];
      expected += CExp(row[0]) + DecibelFields(row) + "\n";
    }
    EXPECT_EQ(ReadTextFile(dir.File("out" + std::to_string(s + 1) + ".txt")), expected) << s;
  }
  // With 's' the plain name serves only as a pattern for the numbered names and is not created
  // itself.
  EXPECT_FALSE(Exists(dir.File("out.txt")));
  EXPECT_TRUE(Exists(dir.File(kWork3)));
}

TEST(ExportCommand, TransposedWithIndex) {
  TempDir dir;
  AcSweeps ac = ThreeSweeps();
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(ac.spec, ac.rows));
  auto r = RunTool(dir.path(), ExportArgs("-xt7id", "out.txt", "", "", "Sweep:", kSignals));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(3, 4, 603));
  // (4 - 1) x 3 + 1 columns and the index.
  std::string expected = AcHeadText("-xt7id", "id", 11, 14) +
                         "#DataRows: 201\n#SimSteps: 603\n#Sweeps: 3\n#SweepDef: 1 201\n"
                         "#SweepDef: 2 201\n#SweepDef: 3 201\n#Values:\n";
  // The two leading 11s agree by chance: the first is the column count, the second the number of
  // automation rows.
  for (long long v : {11, 11, 201, 603, 3, 1, 201, 2, 201, 3, 201}) expected += AutoRow(v, 11);
  // After the text, an info line holds the sweep number, its points, the data columns, the number
  // of sweeps, and 1 for a transposed table or 0 otherwise. A transposed file is one table and so
  // has one such line.
  expected += "Sweep: 1 201 11 3 1\n";
  for (int k = 0; k < 201; ++k) {
    // The index starts at 0 and takes eight places. The x value is that of the first sweep; later
    // sweeps add only their signals.
    expected += CFormat("%8d", k) + " " + CExp(ac.rows[k][0]);
    // Point k of each sweep lies 201 rows after that of the sweep before, so one output line
    // gathers rows k, k + 201 and k + 402.
    for (int s = 0; s < 3; ++s) expected += DecibelFields(ac.rows[s * 201 + k]);
    expected += "\n";
  }
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")), expected);
}

// ---- small files ----

// A DC sweep of real data: x, I(out); each sweep runs x over `xs`.
std::string DcFile(const std::vector<int>& lengths, std::vector<std::vector<double>>* rows = nullptr) {
  RawSpec spec;
  spec.plotname = "DC transfer characteristic";
  spec.variables = {{"v-sweep", "voltage"}, {"I(out)", "device_current"}};
  spec.flags = "real forward double";
  spec.binary = true;
  std::vector<std::vector<double>> r;
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    // x starts again at 0 in each sweep, and the value tells sweep and point apart: the second
    // point of the second sweep is x = 0.5, value 201. A length list of {} gives a file without
    // points.
    for (int k = 0; k < lengths[s]; ++k) r.push_back({k * 0.5, 100.0 * (s + 1) + k});
  }
  if (rows != nullptr) *rows = r;
  return testing::RealRawFile(spec, r);
}

// The text ends before "#Variables", since the form letters and the signal list differ between the
// tests.
const std::string kDcHead =
    "#Title: * test circuit\n#Date: Tue Dec 22 10:00:00 2026\n"
    "#Plotname: DC transfer characteristic\n";

// The digit is a sum of bits: 1 writes the head text, 2 an info line before each sweep, 4 the
// automation rows. So 6 gives automation and info lines, and 9 gives the same as 1.
TEST(ExportCommand, HeaderDigitBits) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), DcFile({2, 2}));
  const std::string rows1 = " 0.0 100.0\n 0.5 101.0\n", rows2 = " 0.0 200.0\n 0.5 201.0\n";
  // In order: 2 columns, 9 automation rows, 4 data rows, 4 points, 2 sweeps, then sweep 1 with 2
  // points and sweep 2 with 2 points.
  const std::string automation = AutoRow(2, 2, 4) + AutoRow(9, 2, 4) + AutoRow(4, 2, 4) +
                                 AutoRow(4, 2, 4) + AutoRow(2, 2, 4) + AutoRow(1, 2, 4) +
                                 AutoRow(2, 2, 4) + AutoRow(2, 2, 4) + AutoRow(2, 2, 4);
  const struct {
    const char* arg;
    const char* infofmt;
    // With an empty info format the info line is still written, but as an empty line without its
    // numbers.
    std::string content;
  } cases[] = {
      {"-xo0", "S", rows1 + rows2},
      {"-xo8", "S", rows1 + rows2},  // only the bits count
      {"-xo2", "", "\n" + rows1 + "\n" + rows2},
      {"-xo6", "S", automation + "S 1 2 2 2 0\n" + rows1 + "S 2 2 2 2 0\n" + rows2},
      {"-xo9", "S", kDcHead + "#Variables(rc): v-sweep I(out) \n#Tracemill: -xo9\n"
                    "#DataColumns: 2\n#InfoLines: 13\n#DataRows: 4\n#SimSteps: 4\n#Sweeps: 2\n"
                    "#SweepDef: 1 2\n#SweepDef: 2 2\n#Values:\n" + rows1 + rows2},
  };
  // Every case writes the same out.txt, so each argument needs the 'o'; without it the second run
  // would stop at the existing file.
  for (const auto& c : cases) {
    auto r = RunTool(dir.path(), {c.arg, "in.raw", "out.txt", "%4.1f", "", c.infofmt, "0", "1"});
    EXPECT_EQ(r.exit_code, 0) << c.arg;
    EXPECT_EQ(ReadTextFile(dir.File("out.txt")), c.content) << c.arg;
  }
}

TEST(ExportCommand, TransientDataHaveNoDataForms) {
  TempDir dir;
  RawSpec spec;  // time, V(out)
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {{0, 1.5}, {1e-3, -2}}));
  // Signal 1 is asked for twice and is written twice. The 'i' is kept while 'd' and 'p' drop out,
  // so the count is index + x + 2 signals = 4 columns.
  auto r = RunTool(dir.path(), {"-x1idp", "in.raw", "out.txt", "%.2e", "%%", "", "0", "1", "1"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")),
            "#Title: * test circuit\n#Date: Tue Dec 22 10:00:00 2026\n"
            "#Plotname: Transient Analysis\n#Variables(i): time V(out) V(out) \n"
            "#Tracemill: -x1idp\n#DataColumns: 4\n#InfoLines: 12\n#DataRows: 2\n#SimSteps: 2\n"
            "#Sweeps: 1\n#SweepDef: 1 2\n#Values:\n"
            "       0%0.00e+000%1.50e+000%1.50e+000\n"
            "       1%1.00e-003%-2.00e+000%-2.00e+000\n");
  // Without 'i' no letter is left, and the list in the brackets is empty.
  r = RunTool(dir.path(), {"-xo1dp", "in.raw", "out.txt", "", "", "", "1"});
  EXPECT_NE(ReadTextFile(dir.File("out.txt")).find("\n#Variables(): V(out) \n"), std::string::npos);
}

// "%%" as delimiter: one '%' where it is a format (between real values, in
// the automation rows), both characters between the data-form fields. The
// column counts are the fields of a row: index, x, dB and phase.
TEST(ExportCommand, PercentDelimiterAndColumnCounts) {
  TempDir dir;
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = "complex forward log";
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(spec, {{10, 0.6, 0.8}, {20, 0, -0.5}}));
  auto r = RunTool(dir.path(), {"-x6idp", "in.raw", "out.txt", "", "%%", "a%%b", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  std::string expected;
  // The values are 4 columns, 7 automation rows, 2 data rows, 2 points, 1 sweep, then sweep 1 with
  // 2 points.
  for (long long v : {4, 7, 2, 2, 1, 1, 2}) expected += AutoRow(v, 4, 14, "%");
  expected += "a%b 1 2 4 1 0\n";
  // 0.6 + 0.8j has magnitude 1, so 0 dB, and a phase of about 53.13 degrees. The single '%'
  // follows the index, the double ones stand before the form fields.
  expected += "       0%" + CExp(10) + "%%" + CExp(Decibels(0.6, 0.8)) + "%%" +
              CExp(std::atan2(0.8, 0.6) * 180 / (4 * std::atan(1.0))) + "\n";
  expected += "       1%" + CExp(20) + "%%" + CExp(Decibels(0, -0.5)) + "%%" + CExp(-90) + "\n";
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")), expected);
}

// The column counts of every layout are the fields a data row holds: with
// several data-form letters a complex signal gives one field per letter.
// Each output's "#DataColumns:" line, the width of its automation rows and
// its info lines' third number must equal the fields of every data row.
TEST(ExportCommand, ColumnCountsAreTheFieldsOfADataRow) {
  TempDir dir;
  AcSweeps ac = ThreeSweeps();
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(ac.spec, ac.rows));
  // A row has one field more than delimiters. This works because ';' occurs in none of the numbers
  // written with "%g".
  auto fields = [](const std::string& line) {
    return static_cast<long long>(std::count(line.begin(), line.end(), ';')) + 1;
  };
  const struct {
    const char* arg;
    long long columns;  // worked out by hand: the fields of one row
    std::vector<std::string> files;
    int automationRows;  // per file
  } cases[] = {
      {"-x7d", 4, {"out.txt"}, 11},               // x + 3 signals x 1 letter
      {"-x7dp", 7, {"out.txt"}, 11},              // x + 3 signals x 2 letters
      {"-x7idpq", 11, {"out.txt"}, 11},           // index + x + 3 x 3
      {"-xs7dp", 7, {"out1.txt", "out2.txt", "out3.txt"}, 7},
      {"-xt7d", 10, {"out.txt"}, 11},             // x + 3 sweeps x 3 signals
      {"-xt7dp", 19, {"out.txt"}, 11},            // x + 3 sweeps x 3 x 2
      {"-xt7idp", 20, {"out.txt"}, 11},           // index + x + 3 x 3 x 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string arg = c.arg;
    // Only the copy gets the 'o'. The table's own text must stay as it is, because the row count
    // below looks for the 't' at its third character.
    arg.insert(2, "o");  // the outputs of the case before are overwritten
    auto r = RunTool(dir.path(), ExportArgs(arg, "out.txt", "%g", ";", "#I", kSignals));
    ASSERT_EQ(r.exit_code, 0) << r.out;
    for (const std::string& file : c.files) {
      std::istringstream in(ReadTextFile(dir.File(file)));
      std::string line;
      // The counter goes from -1 to the expected number at "#Values:" and then down to 0. The
      // check for 0 after the loop therefore fails both when "#Values:" is absent and when the
      // file ends too early.
      int automation = -1;  // rows still to come after "#Values:"
      int infoLines = 0, dataRows = 0;
      while (std::getline(in, line)) {
        if (line.rfind("#DataColumns: ", 0) == 0) {
          EXPECT_EQ(line, "#DataColumns: " + std::to_string(c.columns));
        } else if (line == "#Values:") {
          automation = c.automationRows;
        } else if (automation > 0) {
          // This branch has to come before the one for data rows, since automation rows do not
          // start with '#' either and would be counted as data.
          --automation;
          EXPECT_EQ(fields(line), c.columns) << line;
        } else if (line.rfind("#I ", 0) == 0) {
          ++infoLines;
          std::istringstream words(line.substr(3));
          long long sweep, points, columns;
          words >> sweep >> points >> columns;
          EXPECT_EQ(columns, c.columns) << line;
        } else if (line[0] != '#') {
          // An empty line would land here too, as line[0] is then the terminating zero, and it
          // would fail the field count.
          ++dataRows;
          EXPECT_EQ(fields(line), c.columns) << line;
        }
      }
      EXPECT_EQ(automation, 0) << file;
      EXPECT_GT(infoLines, 0) << file;
      // One file per sweep and the transposed table both hold 201 rows per file; the plain
      // sequence holds all 603.
      EXPECT_EQ(dataRows, c.files.size() == 3 || c.arg[2] == 't' ? 201 : 603) << file;
    }
  }
}

// The total phase turns with the data and starts from the raw phase in
// every sweep.
TEST(ExportCommand, TotalPhasePerSweep) {
  TempDir dir;
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = "complex forward linear stepped";
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  const double degree = 4 * std::atan(1.0) / 180;
  // A step between neighbours is folded into half a turn either way. From 179 to -179 is +2,
  // giving 181. In the second sweep -179 to 179 is -2, giving -181, then -89 gives -270, and the
  // last step of +91 gives -179.
  const double phases[2][4] = {{0, 179, -179, -90}, {-179, 179, 90, -179}};
  std::vector<std::vector<double>> rows;
  for (const auto& sweep : phases) {
    for (int k = 0; k < 4; ++k) {
      // The magnitude is 1 throughout, so only the phase changes. x runs from 1 to 4 in both
      // sweeps.
      rows.push_back({k + 1.0, std::cos(sweep[k] * degree), std::sin(sweep[k] * degree)});
    }
  }
  WriteFile(dir.File("in.raw"), testing::ComplexRawFile(spec, rows));
  auto r = RunTool(dir.path(), {"-x0pq", "in.raw", "out.txt", "%.3f", "", "", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")),
            "1.000 0.000 0.000\n2.000 179.000 179.000\n3.000 181.000 -179.000\n"
            "4.000 270.000 -90.000\n"
            "1.000 -179.000 -179.000\n2.000 -181.000 179.000\n3.000 -270.000 90.000\n"
            "4.000 -179.000 -179.000\n");
}

TEST(ExportCommand, UsageErrors) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), DcFile({2}));
  const std::vector<std::vector<std::string>> bad = {
      {"-x", "in.raw", "out.txt", "", "", ""},  // no signal
      {"/x", "in.raw", "out.txt", "", "", "", "1"},
  };
  for (const auto& args : bad) {
    auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 4) << args[0];
    EXPECT_EQ(r.out.rfind(std::string(testing::kBanner) + "\nUsage: \n", 0), 0u) << r.out;
    // The arguments are judged before any work file is created.
    EXPECT_FALSE(Exists(dir.File(kWork0)));
  }
}

TEST(ExportCommand, TransposedNeedsEqualSweeps) {
  TempDir dir;
  // The last sweep is one point short, so its rows could not fill the third row of a transposed
  // table.
  WriteFile(dir.File("in.raw"), DcFile({3, 3, 2}));
  auto r = RunTool(dir.path(), {"-xt", "in.raw", "out.txt", "", "", "", "0", "1"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, kLead + "\nERROR: Different number of points per sweep.\n\n");
  EXPECT_FALSE(Exists(dir.File("out.txt")));
  // The other layouts take such a file.
  r = RunTool(dir.path(), {"-x", "in.raw", "out.txt", "", "", "", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
}

TEST(ExportCommand, OutputCheckAndNumberedNames) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), DcFile({2, 2}));
  WriteFile(dir.File("out2.txt"), "old");
  // With 's' the numbered names are tested.
  auto r = RunTool(dir.path(), {"-xs", "in.raw", "out.txt", "", "", "", "1"});
  // The existing out2.txt stops the run before the first sweep is written, so out1.txt must not
  // appear either.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, kLead + "\n ERROR: Output file already exist.\n"
                           "\n        Use the option 'o' to overwrite it automatically.\n"
                           "\n        Example:  tracemill.exe -xo. ...  .\n");
  EXPECT_FALSE(Exists(dir.File("out1.txt")));
  // With 't' only the plain name is.
  r = RunTool(dir.path(), {"-xt0", "in.raw", "out.txt", "%.1f", "", "", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  // The old out2.txt is still there, yet this run succeeds. Each line holds x once and then the
  // value of each sweep.
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")), "0.0 100.0 200.0\n0.5 101.0 201.0\n");
  r = RunTool(dir.path(), {"-xso0", "in.raw", "out.txt", "%.1f", "", "", "1"});
  EXPECT_EQ(r.exit_code, 0);
  // The 'o' lets this run replace the "old" text. Only signal 1 was chosen, so the lines carry no
  // x.
  EXPECT_EQ(ReadTextFile(dir.File("out2.txt")), "200.0\n201.0\n");
  // A name without '.' gets the number appended.
  r = RunTool(dir.path(), {"-xs0", "in.raw", "out", "%.1f", "", "", "1"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadTextFile(dir.File("out1")), "100.0\n101.0\n");
  EXPECT_EQ(ReadTextFile(dir.File("out2")), "200.0\n201.0\n");
}

TEST(ExportCommand, SourceWithoutPoints) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), DcFile({}));
  const std::string head = kDcHead + "#Variables(rc): v-sweep I(out) \n";
  const std::string empty = "#DataRows: 0\n#SimSteps: 0\n#Sweeps: 0\n#Values:\n";
  auto r = RunTool(dir.path(), {"-x5", "in.raw", "out.txt", "", "", "I", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Report(0, 2, 0));
  std::string expected = head + "#Tracemill: -x5\n#DataColumns: 2\n#InfoLines: 11\n" + empty;
  // Without sweeps there are no number and length pairs, leaving the five fixed rows.
  for (long long v : {2, 5, 0, 0, 0}) expected += AutoRow(v, 2);
  EXPECT_EQ(ReadTextFile(dir.File("out.txt")), expected);

  r = RunTool(dir.path(), {"-xt7", "in.raw", "t.txt", "", "", "I", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  // The transposed count is x plus one signal for each of 0 sweeps, so 1 column, where the
  // sequence layout reports 2.
  expected = head + "#Tracemill: -xt7\n#DataColumns: 1\n#InfoLines: 11\n" + empty;
  for (long long v : {1, 5, 0, 0, 0}) expected += AutoRow(v, 1);
  // The single info line of a transposed table is written even without data: sweep 1, 0 points, 1
  // column, 0 sweeps, transposed.
  EXPECT_EQ(ReadTextFile(dir.File("t.txt")), expected + "I 1 0 1 0 1\n");

  r = RunTool(dir.path(), {"-xs7", "in.raw", "s.txt", "", "", "I", "0", "1"});
  EXPECT_EQ(r.exit_code, 0);
  // No sweep means no numbered file, and the run still counts as a success.
  EXPECT_FALSE(Exists(dir.File("s1.txt")));
}

// The head text reaches every output whole, however long it is.
TEST(ExportCommand, HeadTextIsNeverCut) {
  TempDir dir;
  RawSpec spec;
  spec.plotname = "DC transfer characteristic";
  spec.flags = "real forward double";
  spec.binary = true;
  spec.variables = {{"v-sweep", "voltage"}};
  std::string names = "v-sweep ";
  for (int v = 1; v < 1100; ++v) {
    // 1099 names of a little over 1900 characters each make a "#Variables" line of more than two
    // million characters.
    std::string name = "V(" + std::to_string(v) + std::string(1900, 'n') + ")";
    spec.variables.push_back({name, "voltage"});
    names += name + " ";
  }
  std::vector<double> row(1100, 1.0);
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {row}));
  for (const std::string arg : {"-x1", "-xs1", "-xt1"}) {
    const std::string dest = arg == "-xs1" ? "out1.txt" : "out.txt";
    auto r = RunTool(dir.path(), {arg + "o", "in.raw", "out.txt", "", "", "", "*"});
    ASSERT_EQ(r.exit_code, 0) << arg;
    // Each run replaces this work file, so it has to be read before the next argument is tried.
    const std::string head = ReadTextFile(dir.File(kWork0));
    EXPECT_GT(head.size(), 2000000u);
    EXPECT_NE(head.find("\n#Variables(rc): " + names + "\n"), std::string::npos) << arg;
    const std::string out = ReadTextFile(dir.File(dest));
    EXPECT_EQ(out.substr(0, head.size()), head) << arg;
    // The 13 characters are the length of "#DataRows: 1" with its line end. They show that the
    // output goes on directly after the head text, with nothing lost or added between.
    EXPECT_EQ(out.substr(head.size(), 13), "#DataRows: 1\n") << arg;
  }
}

// Transposed lines come back byte for byte: a tab delimiter stays a tab, and
// lines far beyond 100000 characters are not split.
TEST(ExportCommand, TransposedLinesComeBackWhole) {
  TempDir dir;
  std::vector<std::vector<double>> rows;
  WriteFile(dir.File("in.raw"), DcFile({2, 2, 2}, &rows));
  // One x and seven copies of signal 1 for each of three sweeps make 22 fields of 9000 characters
  // and 21 tabs, 198021 characters a line.
  auto r = RunTool(dir.path(), {"-xt0", "in.raw", "out.txt", "%9000.1f", "\t", "", "0", "1", "1",
                                "1", "1", "1", "1", "1"});
  EXPECT_EQ(r.exit_code, 0);
  std::string expected;
  for (int k = 0; k < 2; ++k) {
    expected += CFormat("%9000.1f", rows[k][0]);
    for (int s = 0; s < 3; ++s) {
      for (int n = 0; n < 7; ++n) expected += "\t" + CFormat("%9000.1f", rows[s * 2 + k][1]);
    }
    expected += "\n";
  }
  const std::string out = ReadTextFile(dir.File("out.txt"));
  EXPECT_GT(out.find('\n'), 100000u);
  EXPECT_EQ(out, expected);
}

// A transposed line continued across the end of the reader's buffer: with
// "\r\n" the rows of the first sweep take 17 bytes, which puts the carriage
// return of line 61681 at the last byte of the first megabyte read
// (2^20 + 1 = 17 x 61681) and its line feed after it. Every line comes back
// whole, its line end neither kept nor doubled.
TEST(ExportCommand, TransposedLineEndAcrossTheReadersBuffer) {
  // The ten extra points carry the first sweep's rows past the end of the buffer, so that lines
  // after the split one are checked as well.
  const int points = static_cast<int>((kIoBufferSize + 1) / 17) + 10;
  TempDir dir;
  WriteFile(dir.File("in.raw"), DcFile({points, points}));
  // A value format without a conversion prints the same text for every value, which gives all rows
  // the same length and so fixes where the buffer ends.
  auto r = RunTool(dir.path(), {"-xt0", "in.raw", "out.txt", "abcdefg", "", "", "0", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::string expected;
  for (int k = 0; k < points; ++k) expected += "abcdefg abcdefg abcdefg\n";
  const std::string out = ReadTextFile(dir.File("out.txt"));
  EXPECT_EQ(out.size(), expected.size());
  // The comparison is made outside the macro, so a failure does not print two texts of over a
  // megabyte. The size check before it gives the first hint of what differs.
  EXPECT_TRUE(out == expected);
}

}  // namespace
}  // namespace tracemill
