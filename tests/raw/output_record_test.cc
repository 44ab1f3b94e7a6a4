#include "raw/output_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "export/c_reference.h"
#include "interp/ascii_points.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::FormInfo;

// w widens binary real values that are not doubles, and nothing else.
TEST(OutputRecord, WideBinaryRealValuesAreDoubles) {
  const struct {
    int type;
    int dbl;
    DataForm form;
    bool wide;
    int outDouble;  // the output's flagValDouble
    bool flag;      // " double" to add to the Flags line
  } cases[] = {
      {kValReal, 0, DataForm::kBinary, true, 1, true},
      {kValReal, 0, DataForm::kBinary, false, 0, false},
      {kValReal, 0, DataForm::kAscii, true, 0, false},
      {kValReal, 1, DataForm::kBinary, true, 1, false},  // doubles already say so
      {kValReal, 1, DataForm::kAscii, false, 1, false},
      {kValComplex, 0, DataForm::kBinary, true, 0, false},
      {kValUnstated, 0, DataForm::kBinary, true, 1, true},  // read as real data
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.dbl << " " << c.wide);
    const RawFileInfo data = FormInfo(c.type, 3, 0, c.dbl, kSimTransient);
    EXPECT_EQ(Widens(data, c.form, c.wide), c.flag);
    const RawFileInfo out = OutputRecord(data, c.form, c.wide);
    EXPECT_EQ(out.flagValDouble, c.outDouble);
    EXPECT_EQ(out.binary, BinaryField(c.form));
    EXPECT_EQ(NeedsDoubleFlag(data, out), c.flag);
    // Everything else is the data's.
    RawFileInfo same = out;
    same.flagValDouble = data.flagValDouble;
    same.binary = data.binary;
    EXPECT_EQ(testing::RecordText(same), testing::RecordText(data));
  }
}

// ---- through the program ----

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// A binary raw file split at its marker line.
struct BinaryFile {
  std::string header;  // up to and including "Binary:\n"
  std::string data;
};
BinaryFile Split(const std::string& file) {
  const std::size_t at = file.find("Binary:\n");
  if (at == std::string::npos) return {file, ""};
  return {file.substr(0, at + 8), file.substr(at + 8)};
}

double DoubleAt(const std::string& data, std::size_t offset) {
  double v = 0;
  std::memcpy(&v, data.data() + offset, 8);
  return v;
}
float FloatAt(const std::string& data, std::size_t offset) {
  float v = 0;
  std::memcpy(&v, data.data() + offset, 4);
  return v;
}

// The line with the letter of each command: what w changes in it.
struct WideCase {
  std::vector<std::string> wide, plain, ascii;  // with w, without, in ASCII
  int variables;                                // of the output
  bool table;                                   // the source is a text table
};

std::vector<std::string> Line(const std::string& command, const std::vector<std::string>& rest) {
  std::vector<std::string> line = {command};
  line.insert(line.end(), rest.begin(), rest.end());
  return line;
}

WideCase Case(const std::string& letter, const std::vector<std::string>& rest, int variables,
              bool table = false) {
  return {Line("-" + letter + "w", rest), Line("-" + letter, rest), Line("-" + letter + "a", rest),
          variables, table};
}

const std::vector<WideCase>& WideCases() {
  static const std::vector<WideCase> cases = {
      Case("c", {"in.raw", "out.raw"}, 3),
      Case("cs", {"in.raw", "out.raw"}, 3),  // the sweep files: out1.raw checked
      Case("e", {"in.raw", "out.raw", "9"}, 3),
      Case("m", {"in.raw", "in.raw", "out.raw", "_1", "_2"}, 5),
      Case("n", {"in.raw", "in.raw", "out.raw", "_1", "_2"}, 5),
      Case("t", {"in.txt", "out.raw", "2"}, 3, true),
  };
  return cases;
}

std::string OutputOf(const WideCase& c) {
  return c.wide[0] == "-csw" ? "out1.raw" : "out.raw";
}

// With w a binary real output holds doubles, and its Flags line says so:
// the header of the output without w but for " double" after the Flags
// line; x as it is, every other value the double whose single the output
// without w holds, and near the value its ASCII twin prints.
TEST(OutputRecord, EveryCommandWritesDoublesWithW) {
  testing::RawSpec spec;
  spec.flags = "real forward stepped";
  spec.binary = true;
  spec.variables.push_back({"I(R1)", "device_current"});
  std::vector<std::vector<double>> rows;
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < 12; ++k) {
      rows.push_back({k * 1e-4, std::sin(k * 0.37 + s) / 3, std::exp(-k * 0.2) * 1e-3});
    }
  }
  const std::string source = testing::RealRawFile(spec, rows);
  std::string table = "Title: t\nPlotname: Transient Analysis\nFlags: real forward\n"
                      "No. Variables: 3\nNo. Points: 12\nVariables:\n 0 time time\n"
                      " 1 V(out) voltage\n 2 I(R1) device_current\nValues:\n";
  for (int k = 0; k < 12; ++k) {
    table += testing::CFormat("%.17g %.17g %.17g\n", rows[k][0], rows[k][1], rows[k][2]);
  }
  for (const WideCase& c : WideCases()) {
    SCOPED_TRACE(c.wide[0]);
    TempDir dir;
    WriteFile(dir.File("in.raw"), source);
    WriteFile(dir.File("in.txt"), table);
    const std::string out = OutputOf(c);
    std::string files[3], stdouts[3];
    const std::vector<std::string>* lines[3] = {&c.wide, &c.plain, &c.ascii};
    for (int i = 0; i < 3; ++i) {
      const auto r = RunTool(dir.path(), *lines[i]);
      ASSERT_EQ(r.exit_code, 0) << r.out;
      stdouts[i] = r.out;
      files[i] = ReadFile(dir.File(out));
      std::remove(dir.File(out).c_str());
      std::remove(dir.File("out2.raw").c_str());
    }
    EXPECT_EQ(stdouts[0], stdouts[1]);
    const BinaryFile wide = Split(files[0]), plain = Split(files[1]);
    std::string flagged = plain.header;
    const std::size_t flags_end = flagged.find('\n', flagged.find("\nFlags: ") + 1);
    flagged.insert(flags_end, " double");
    EXPECT_EQ(wide.header, flagged);
    const int n = c.variables;
    const std::size_t wide_size = 8 * n, plain_size = 8 + 4 * (n - 1);
    ASSERT_EQ(wide.data.size() % wide_size, 0u);
    const std::size_t points = wide.data.size() / wide_size;
    ASSERT_EQ(plain.data.size(), points * plain_size);
    const auto ascii = testing::ReadAsciiPoints(files[2], n);
    ASSERT_EQ(ascii.rows.size(), points);
    for (std::size_t k = 0; k < points; ++k) {
      EXPECT_EQ(DoubleAt(wide.data, k * wide_size), DoubleAt(plain.data, k * plain_size)) << k;
      for (int v = 0; v < n; ++v) {
        const double value = DoubleAt(wide.data, k * wide_size + 8 * v);
        // Sixteen digits in ASCII.
        EXPECT_NEAR(value, ascii.rows[k][v], 1e-15 * std::fabs(value) + 1e-300) << k << " " << v;
      }
      for (int v = 1; v < n; ++v) {
        const double value = DoubleAt(wide.data, k * wide_size + 8 * v);
        EXPECT_EQ(static_cast<float>(value), FloatAt(plain.data, k * plain_size + 8 + 4 * (v - 1)))
            << k << " " << v;
      }
    }
  }
}

// Outputs that w does not change: of doubles already, of complex data, in
// ASCII; but for the equalized log grid, whose x variable says so with
// ngspice's "grid=3".
TEST(OutputRecord, WChangesNothingElse) {
  testing::RawSpec doubles;
  doubles.flags = "real forward double";
  doubles.binary = true;
  const std::string double_file =
      testing::RealRawFile(doubles, {{0, 0.1}, {1e-3, 0.2}, {2e-3, 0.3}});
  testing::RawSpec ac;
  ac.plotname = "AC Analysis";
  ac.flags = "complex forward log";
  ac.binary = true;
  ac.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  const std::string complex_file =
      testing::ComplexRawFile(ac, {{1, 0.1, 0.2}, {10, 0.3, -0.4}, {100, 0.5, 0.6}});
  for (const std::string& source : {double_file, complex_file}) {
    for (const WideCase& c : WideCases()) {
      if (c.table) continue;
      SCOPED_TRACE(c.wide[0]);
      for (const bool ascii : {false, true}) {
        TempDir dir;
        WriteFile(dir.File("in.raw"), source);
        std::vector<std::string> wide = ascii ? c.ascii : c.wide;
        if (ascii) wide[0] += "w";
        const auto with = RunTool(dir.path(), wide);
        const std::string with_file = ReadFile(dir.File(OutputOf(c)));
        std::remove(dir.File(OutputOf(c)).c_str());
        const auto without = RunTool(dir.path(), ascii ? c.ascii : c.plain);
        EXPECT_EQ(with.exit_code, 0);
        EXPECT_EQ(with.out, without.out);
        std::string expected = ReadFile(dir.File(OutputOf(c)));
        if (source == complex_file && c.wide[0] == "-ew") {
          const std::string x_line = "\n\t0\tfrequency\tfrequency";
          ASSERT_NE(expected.find(x_line + "\n"), std::string::npos);
          expected.insert(expected.find(x_line) + x_line.size(), " grid=3");
        }
        EXPECT_EQ(with_file, expected);
      }
    }
  }
}

// A header without a Flags line gets one that says the width, so that the
// output reads back as it was written.
TEST(OutputRecord, WAddsAFlagsLineWhereThereIsNone) {
  TempDir dir;
  testing::RawSpec spec;
  spec.binary = true;
  std::string file = testing::RealRawFile(spec, {{0, 0.1}, {1e-3, 0.2}});
  file.erase(file.find("Flags: real forward\n"), 20);
  WriteFile(dir.File("in.raw"), file);
  ASSERT_EQ(RunTool(dir.path(), {"-cw", "in.raw", "wide.raw"}).exit_code, 0);
  const std::string wide = ReadFile(dir.File("wide.raw"));
  EXPECT_NE(wide.find("\nNo. Points: 2\nFlags: real double\nVariables:\n"), std::string::npos)
      << wide;
  EXPECT_EQ(Split(wide).data, testing::DoubleBytes(0) + testing::DoubleBytes(0.1f) +
                                  testing::DoubleBytes(1e-3) + testing::DoubleBytes(0.2f));
  ASSERT_EQ(RunTool(dir.path(), {"-ca", "wide.raw", "a.raw"}).exit_code, 0);
  ASSERT_EQ(RunTool(dir.path(), {"-ca", "in.raw", "b.raw"}).exit_code, 0);
  EXPECT_EQ(testing::ReadAsciiPoints(ReadFile(dir.File("a.raw")), 2).rows,
            testing::ReadAsciiPoints(ReadFile(dir.File("b.raw")), 2).rows);
}

}  // namespace
}  // namespace tracemill
