#include "equalize/equalize_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "cli/usage_page.h"
#include "intake/raw_input.h"
#include "interp/ascii_points.h"
#include "interp/interpolate_point.h"
#include "interp/random_raw.h"
#include "ngspice_fixture.h"
#include "raw/output_record.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::kBanner;
using testing::RawSpec;
using testing::ReadAsciiPoints;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;
using testing::Xs;

constexpr const char* kTitle = "\n EQUALIZE(INTERPOLATE) SIMULATION STEPS\n";

RawSpec Dc(const std::string& flags) {
  RawSpec spec;
  spec.plotname = "DC transfer characteristic";
  spec.flags = flags;
  spec.variables = {{"v-sweep", "voltage"}, {"V(out)", "voltage"}};
  return spec;
}

RawSpec Ac(const std::string& flags) {
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = flags;
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  return spec;
}

// The doubles of a binary output after its "Binary:" line.
std::vector<double> BinaryDoubles(const std::string& file) {
  std::size_t at = file.find("\nBinary:\n");
  std::vector<double> values;
  if (at == std::string::npos) return values;
  for (std::size_t p = at + 9; p + 8 <= file.size(); p += 8) {
    double v;
    std::memcpy(&v, file.data() + p, 8);
    values.push_back(v);
  }
  return values;
}

TEST(EqualizeCommand, HoldsExactHitsAndInterpolationInExactText) {
  // Points at 1, 2 and 4 on the grid 0 .. 5: 0 and 1 hold the first values,
  // 2 is a point, 3 lies between 2 and 4, 4 is reached inside the
  // interpolation, 5 holds the last values. Binary source, ASCII output.
  TempDir dir;
  RawSpec spec;
  spec.binary = true;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {{1, 10}, {2, 20}, {4, 40}}));
  auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "6", "0", "5"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kTitle +
                       "\n  X-axis     start: 1.000000e+000    X-axis     end: 4.000000e+000\n"
                       "  X-axis eq. start: 0.000000e+000    X-axis eq. end: 5.000000e+000\n"
                       "\n  X-axis    sweeps: 1\n"
                       "\n  3 points equalized(interpolated) to 6 points.\n\n OK\n");
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: * test circuit\nDate: Tue Dec 22 10:00:00 2026\nPlotname: Transient Analysis\n"
            "Flags: real forward\nNo. Variables: 2\nNo. Points: 6\nVariables:\n"
            "\t0\ttime\ttime\n\t1\tV(out)\tvoltage\nValues:\n"
            "0\t  0.000000000000000e+000\n\t  1.000000000000000e+001\n"
            "1\t  1.000000000000000e+000\n\t  1.000000000000000e+001\n"
            "2\t  2.000000000000000e+000\n\t  2.000000000000000e+001\n"
            "3\t  3.000000000000000e+000\n\t  3.000000000000000e+001\n"
            "4\t  4.000000000000000e+000\n\t  4.000000000000000e+001\n"
            "5\t  5.000000000000000e+000\n\t  4.000000000000000e+001\n");
}

TEST(EqualizeCommand, RangeInsideTheDataAndArgumentForms) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(RawSpec{}, {{0, 0}, {1, 10}, {2, 20}}));
  struct Form {
    std::vector<std::string> args;
    const char* name;  // the variable's name in the output
    std::vector<double> xs;
  };
  const Form forms[] = {
      {{"3"}, "V(out)", {0, 1, 2}},
      {{"3", "_x"}, "V(out_x)", {0, 1, 2}},
      {{"3", "0.25", "1.75"}, "V(out)", {0.25, 1, 1.75}},
      {{"3", "_x", "0.25", "1.75"}, "V(out_x)", {0.25, 1, 1.75}},
  };
  for (const Form& f : forms) {
    std::vector<std::string> args = {"-eoa", "in.raw", "out.raw"};
    args.insert(args.end(), f.args.begin(), f.args.end());
    auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2);
    EXPECT_NE(points.header.find(std::string("\t1\t") + f.name + "\tvoltage\n"), std::string::npos)
        << points.header;
    EXPECT_EQ(Xs(points), f.xs);  // first and last exactly at the range ends
    for (const auto& row : points.rows) EXPECT_DOUBLE_EQ(row[1], 10 * row[0]);
  }
  // Four and nine arguments are usage errors.
  for (auto args : {std::vector<std::string>{"-e", "in.raw", "out.raw"},
                    {"-e", "in.raw", "out.raw", "3", "_x", "0", "1", "2"},
                    {"-x", "in.raw", "out.raw", "3"}}) {
    auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_NE(r.out.find("Usage: "), std::string::npos);
  }
}

// Each refused range throws its message, exit code 3.
TEST(EqualizeCommand, RangeErrors) {
  struct Case {
    RawSpec spec;
    std::vector<std::vector<double>> rows;
    std::vector<double> range;  // none: the file's own
    const char* message;
  };
  const std::vector<std::vector<double>> up = {{1, 1}, {2, 2}, {3, 3}};
  const std::vector<std::vector<double>> down = {{5, 1}, {4, 2}, {3, 3}};
  const char* kStart = "\n ERROR: x-axis start must be >= 0\n";
  const char* kEnd = "\n ERROR: x-axis end must be > 0\n";
  const char* kForward = "\n ERROR: forward: x-axis end must be > x-axis start\n";
  const char* kBackward = "\n ERROR: backward: x-axis end must be < x-axis start\n";
  const char* kLog = "\n ERROR: log x-axis: start and end must be non-zero and of the same sign\n";
  const char* kCount = "\n ERROR: sweeps * stepnum must be < 2147483648\n";
  RawSpec stepped;
  stepped.flags = "real forward stepped";
  const Case cases[] = {
      {RawSpec{}, up, {-1e-3, 1e-3}, kStart},
      {RawSpec{}, up, {0, 0}, kEnd},
      {RawSpec{}, up, {2e-3, 1e-3}, kForward},
      {Dc("real forward"), up, {-1, -2}, kForward},  // below 0 is fine for DC
      {Dc("real reverse"), down, {1, 4}, kBackward},
      // No direction named: the data's direction decides.
      {Dc("real"), down, {1, 4}, kBackward},
      {Dc("real"), up, {4, 1}, kForward},
      {Ac("real forward log"), up, {0, 100}, kLog},
      {Ac("real forward log"), up, {-1, 100}, kLog},
      {Ac("real forward log"), {{0, 1}, {10, 2}}, {}, kLog},  // the file's own range
      // Two sweeps of 2^30 points: more than the header's 32-bit count.
      {stepped, {{0, 1}, {1, 2}, {0, 3}, {1, 4}}, {}, kCount},
  };
  for (const Case& c : cases) {
    testing::TakenInput input = testing::TakeInput(testing::RealRawFile(c.spec, c.rows));
    EqualizeOptions options;
    options.stepnum = c.message == kCount ? 1073741824 : 11;
    options.rangeGiven = !c.range.empty();
    if (options.rangeGiven) {
      options.rangeStart = c.range[0];
      options.rangeEnd = c.range[1];
    }
    const RunError error = testing::ErrorOf([&] { SetEqualizeRange(input.info, options); });
    EXPECT_EQ(error.exitCode, 3) << c.message;
    EXPECT_EQ(error.message, c.message);
  }
  // Through the program: the refusal after the file's range, before any
  // output.
  {
    TempDir dir;
    WriteFile(dir.File("in.raw"), testing::RealRawFile(stepped, {{0, 1}, {1, 2}, {0, 3}, {1, 4}}));
    auto r = RunTool(dir.path(), {"-eo", "in.raw", "out.raw", "1073741824"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, std::string(kBanner) + kTitle +
                         "\n  X-axis     start: 0.000000e+000    X-axis     end: 1.000000e+000\n"
                         "\n ERROR: sweeps * stepnum must be < 2147483648\n");
    EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
  }
  // The ascending file without a direction takes an ascending range.
  testing::TakenInput input = testing::TakeInput(testing::RealRawFile(Dc("real"), up));
  EqualizeOptions options;
  options.rangeGiven = true;
  options.rangeStart = 1;
  options.rangeEnd = 3;
  SetEqualizeRange(input.info, options);
  EXPECT_EQ(input.info.xAxisEqStart, 1);
  EXPECT_EQ(input.info.xAxisEqEnd, 3);
  TempDir dir;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(Dc("real"), up));
  EXPECT_EQ(RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "3", "1", "3"}).exit_code, 0);
}

TEST(EqualizeCommand, ReverseDataWalkDownward) {
  // A falling sweep 5, 4, 2, 1, stated reverse or naming no direction.
  for (const char* flags : {"real reverse", "real"}) {
    TempDir dir;
    WriteFile(dir.File("in.raw"),
              testing::RealRawFile(Dc(flags), {{5, 50}, {4, 40}, {2, 20}, {1, 10}}));
    // Its own range on three points: 3 lies between 4 and 2.
    auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "3"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2);
    EXPECT_EQ(points.rows, (std::vector<std::vector<double>>{{5, 50}, {3, 30}, {1, 10}})) << flags;
    // A wider range 6 .. 0: held at both ends, exact hits at 4 and 2.
    r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "4", "6", "0"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2);
    EXPECT_EQ(points.rows, (std::vector<std::vector<double>>{{6, 50}, {4, 40}, {2, 20}, {0, 10}}))
        << flags;
  }
}

TEST(EqualizeCommand, ExactHitWritesThePointAsRead) {
  // Complex data, vector interpolation: the grid values 1 and 2 are met as
  // points 1 and 2 are read, and those points go out bit for bit; 0.6 lies
  // before grid value 1 and gives nothing.
  const double a_re = 0.3, a_im = -0.2, v_re = 0.1, v_im = 0.7;
  TempDir dir;
  RawSpec spec = Ac("complex forward linear");
  spec.binary = true;
  WriteFile(
      dir.File("in.raw"),
      testing::ComplexRawFile(spec, {{0, 1, 1}, {0.6, a_re, a_im}, {1, v_re, v_im}, {2, 2, -1}}));
  auto r = RunTool(dir.path(), {"-eo", "in.raw", "out.raw", "3"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Per point: x re, x im, value re, value im.
  EXPECT_EQ(BinaryDoubles(ReadFile(dir.File("out.raw"))),
            (std::vector<double>{0, 0, 1, 1, 1, 0, v_re, v_im, 2, 0, 2, -1}));
  // Interpolating at t = 1 would not have given the stored value exactly.
  EXPECT_TRUE(testing::VectorEndDiffersFromStored(0.6, a_re, a_im, 1, v_re, v_im));
}

TEST(EqualizeCommand, SteppedSweepsShareOneGrid) {
  // Three sweeps 0 .. 2 with values (j + 1) * x; 101 points each.
  TempDir dir;
  RawSpec spec;
  spec.flags = "real forward stepped";
  std::vector<std::vector<double>> rows;
  for (int j = 1; j <= 3; ++j) {
    for (double x : {0.0, 0.7, 2.0}) rows.push_back({x, j * x});
  }
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, rows));
  auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "101"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(
      r.out.find("\n  X-axis    sweeps: 3\n\n  9 points equalized(interpolated) to 303 points.\n"),
      std::string::npos)
      << r.out;
  auto points = ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2);
  EXPECT_NE(points.header.find("\nNo. Points: 303\n"), std::string::npos);
  ASSERT_EQ(points.rows.size(), 303u);
  for (int k = 0; k < 303; ++k) EXPECT_EQ(points.index[k], k);
  for (int k = 0; k < 101; ++k) {
    const double x = points.rows[k][0];
    if (k == 100)
      EXPECT_EQ(x, 2.0);  // the last exactly the range end
    else
      EXPECT_DOUBLE_EQ(x, k * 0.02);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(points.rows[101 * j + k][0], x);
      EXPECT_NEAR(points.rows[101 * j + k][1], (j + 1) * x, 1e-12);
    }
  }
}

TEST(EqualizeCommand, FewStepsAndOnePointSweeps) {
  // Sweeps 0, 1, 2 and a second one of the point 0 alone.
  TempDir dir;
  RawSpec spec;
  spec.flags = "real forward stepped";
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {{0, 1}, {1, 2}, {2, 3}, {0, 9}}));
  auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "3", "0", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2).rows,
            (std::vector<std::vector<double>>{{0, 1}, {1, 2}, {2, 3}, {0, 9}, {1, 9}, {2, 9}}));
  // A stepnum below 2 gives the two ends of every sweep.
  for (const char* steps : {"1", "0", "-7"}) {
    r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", steps, "0", "2"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("  4 points equalized(interpolated) to 4 points.\n"), std::string::npos)
        << steps << r.out;
    EXPECT_EQ(ReadAsciiPoints(ReadFile(dir.File("out.raw")), 2).rows,
              (std::vector<std::vector<double>>{{0, 1}, {2, 3}, {0, 9}, {2, 9}}));
  }
}

TEST(EqualizeCommand, OnlyTheSignOfTheLetterCodeCounts) {
  TempDir dir;
  RawSpec spec = Ac("complex forward linear");
  WriteFile(dir.File("in.raw"),
            testing::ComplexRawFile(spec, {{0, 1, 0}, {1, 0, 1}, {3, -1, 0.5}, {4, 0.2, -2}}));
  auto output = [&](const std::string& command) {
    EXPECT_EQ(RunTool(dir.path(), {command, "in.raw", "out.raw", "9"}).exit_code, 0);
    return ReadFile(dir.File("out.raw"));
  };
  const std::string vector = output("-eo"), linear = output("-eol"), two_point = output("-eom");
  EXPECT_EQ(output("-eov"), vector);
  EXPECT_EQ(output("-eoc"), two_point);
  EXPECT_EQ(output("-eos"), two_point);
  EXPECT_EQ(output("-eod"), linear);
  EXPECT_EQ(output("-eot"), linear);
  EXPECT_NE(vector, linear);
  // The last letter of l v m c d s t wins, whatever the order typed.
  EXPECT_EQ(output("-eovl"), vector);
}

TEST(EqualizeCommand, LogGrid) {
  EqualizeGrid grid;
  RawFileInfo info;
  info.flagValXAxis = kAxisLog;
  info.xAxisEqStart = 1;
  info.xAxisEqEnd = 1000;
  grid = MakeEqualizeGrid(info, 4);
  EXPECT_EQ(grid.At(0), 1.0);
  EXPECT_DOUBLE_EQ(grid.At(1), 10.0);
  EXPECT_DOUBLE_EQ(grid.At(2), 100.0);
  EXPECT_EQ(grid.At(3), 1000.0);
  // A linear grid comes from the index, never from summed steps.
  info.flagValXAxis = kAxisLinear;
  info.xAxisEqStart = 0;
  info.xAxisEqEnd = 1;
  grid = MakeEqualizeGrid(info, 1000001);
  double summed = 0;
  for (int k = 1; k <= 999999; ++k) summed += grid.step;
  EXPECT_EQ(grid.At(999999), 999999 * grid.step);
  EXPECT_NE(grid.At(999999), summed);
  EXPECT_EQ(grid.At(1000000), 1.0);

  // Through the program: a log AC file from 1 to 1000 Hz, binary output.
  TempDir dir;
  RawSpec spec = Ac("complex forward log");
  spec.binary = true;
  WriteFile(dir.File("in.raw"),
            testing::ComplexRawFile(spec, {{1, 1, 0}, {30, 0.5, 0.5}, {1000, 0, 1}}));
  auto r = RunTool(dir.path(), {"-eol", "in.raw", "out.raw", "4"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<double> values = BinaryDoubles(ReadFile(dir.File("out.raw")));
  ASSERT_EQ(values.size(), 16u);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_DOUBLE_EQ(values[4], 10.0);
  EXPECT_DOUBLE_EQ(values[8], 100.0);
  EXPECT_EQ(values[12], 1000.0);
  // Linear in f itself between 1 and 30 Hz: at 10 Hz, 9/29 of the way.
  EXPECT_NEAR(values[6], 1 - 0.5 * 9 / 29, 1e-9);
}

// ngspice says a log x axis with "grid=3" on the frequency's line, not in
// its Flags line: equalize puts the grid on a log scale all the same. The
// grid worked out from its definition: x(k) = start * (end / start)^(k / 4).
TEST(EqualizeCommand, LogGridOfAnNgspiceAcFile) {
  TempDir dir;
  const std::string ac = ReadFile(testing::NgspiceFile("ac_ascii.raw"));
  ASSERT_NE(ac.find("frequency grid=3\n"), std::string::npos);
  ASSERT_EQ(ac.find("log"), std::string::npos);
  const auto numbers = testing::ReadAsciiNumbers(testing::NgspiceFile("ac_ascii.raw"));
  const double start = numbers.points.front()[0].real(), end = numbers.points.back()[0].real();
  std::string linear = ac;
  linear.erase(linear.find(" grid=3"), 7);
  const struct {
    const std::string* file;
    bool log;
  } cases[] = {{&ac, true}, {&linear, false}};
  for (const auto& c : cases) {
    WriteFile(dir.File("in.raw"), *c.file);
    auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "5"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::vector<double> xs = Xs(ReadAsciiPoints(ReadFile(dir.File("out.raw")), 4, true));
    ASSERT_EQ(xs.size(), 5u);
    for (int k = 0; k < 5; ++k) {
      const double want = c.log ? start * std::pow(end / start, k / 4.0)
                                : start + (end - start) * k / 4.0;
      EXPECT_NEAR(xs[k], want, 1e-13 * want) << k << (c.log ? " log" : " linear");
    }
  }
  // The output drops the fourth word, as every rebuilt variable line does.
  EXPECT_EQ(ReadFile(dir.File("out.raw")).find("grid="), std::string::npos);
}

// A number argument that is no number stops the run before any file is
// written, with its message and the usage page.
TEST(EqualizeCommand, NotANumberBeforeAnyFile) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(Dc("real forward"), {{0, 1}, {1, 2}}));
  const std::vector<std::vector<std::string>> lines = {
      {"-e", "in.raw", "out.raw", "abc"},
      {"-e", "in.raw", "out.raw", "2.5", "_x"},
      {"-e", "in.raw", "out.raw", "11", "0", "1e-3x"},
      {"-e", "in.raw", "out.raw", "11", "_x", "", "1"},
  };
  const std::string named[] = {"abc", "2.5", "1e-3x", ""};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto r = RunTool(dir.path(), lines[i]);
    EXPECT_EQ(r.exit_code, 4) << named[i];
    EXPECT_EQ(r.out, std::string(kBanner) + "\nERROR: Not a number:>>>" + named[i] + "<<<\n" +
                         UsagePageText());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u) << named[i];  // in.raw alone
  }
}

TEST(EqualizeCommand, HeaderWithoutPointCount) {
  // No "No. Points:" line: no points, and the header copy still ends at the
  // data marker, which names the output's form.
  TempDir dir;
  WriteFile(dir.File("in.raw"),
            "Title: t\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: 2\n"
            "Variables:\n 0 time time\n 1 V(out) voltage\nBinary:\n");
  auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "5"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("  0 points equalized(interpolated) to 0 points.\n"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: t\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: 2\n"
            "Variables:\n 0 time time\n 1 V(out) voltage\nValues:\n");
}

// The output header: lines without a word stay as they are, also in the
// variables section; a "Variables:" line before the "No. Points:" line leaves
// the variable lines as the cleaned header has them.
TEST(EqualizeCommand, HeaderLinesAroundTheCount) {
  TempDir dir;
  WriteFile(dir.File("in.raw"),
            "Title: t\nFlags: real forward\nNo. Variables: 2\nNo. Points: 2\n\nVariables:\n"
            " 0 time time\n\n 1 V(out) voltage  extra\n  \nValues:\n0 0\n 1\n1 1\n 2\n");
  auto r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: t\nFlags: real forward\nNo. Variables: 2\nNo. Points: 2\n\nVariables:\n"
            "\t0\ttime\ttime\n\n\t1\tV(out)\tvoltage\n  \nValues:\n"
            "0\t  0.000000000000000e+000\n\t  1.000000000000000e+000\n"
            "1\t  1.000000000000000e+000\n\t  2.000000000000000e+000\n");

  WriteFile(dir.File("in.raw"),
            "Title: t\nFlags: real forward\nNo. Variables: 4\nVariables:\n 0   time time\n"
            " 1 V(out)   voltage\nNo. Points: 2\n 2 x y\nValues:\n"
            "0 0\n 1\n 2\n 3\n1 1\n 2\n 3\n 4\n");
  r = RunTool(dir.path(), {"-eoa", "in.raw", "out.raw", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The header declares no points (its "No. Points:" is a variable line,
  // the third of four), so the points that follow are read on as the last
  // plot's (with the warning), and equalize gives that line the new count,
  // while every variable line stays as the work copy has it.
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: t\nFlags: real forward\nNo. Variables: 4\nVariables:\n 0   time time\n"
            " 1 V(out) voltage\nNo. Points: 2\n 2 x y\nValues:\n"
            "0\t  0.000000000000000e+000\n\t  1.000000000000000e+000\n"
            "\t  2.000000000000000e+000\n\t  3.000000000000000e+000\n"
            "1\t  1.000000000000000e+000\n\t  2.000000000000000e+000\n"
            "\t  3.000000000000000e+000\n\t  4.000000000000000e+000\n");
  EXPECT_TRUE(r.out.ends_with(
      "\n WARNING: the data section holds 2 points; the header declares 0\n\n OK\n"))
      << r.out;
}

// A source whose marker stands on line 2,000,000 and whose variable lines
// grow past 2047 characters with the extension: the work files read those
// lines as two each, so they hold more than 2,000,000 lines, and their
// header is still read up to its marker.
TEST(EqualizeCommand, WorkHeaderBeyondTheSourceLineLimit) {
  TempDir dir;
  const std::string name(2042, 'V');  // " 1 <name> v": 2047 characters
  std::string filler(2 * (2000000 - 8), '\0');
  for (std::size_t i = 0; i < filler.size(); i += 2) std::memcpy(&filler[i], "*\n", 2);
  WriteFile(dir.File("in.raw"), "Plotname: DC\nNo. Variables: 3\nNo. Points: 1\n" + filler +
                                    "Variables:\n 0 v voltage\n 1 " + name + " v\n 2 " + name +
                                    " w\nValues:\n0 7\n 1\n 2\n");
  auto r = RunTool(dir.path(), {"-ea", "in.raw", "out.raw", "2", "_e"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_EQ(out.rfind("Plotname: DC\nNo. Variables: 3\nNo. Points: 2\n*\n", 0), 0u);
  const std::string points =
      "\tw\t\t\nValues:\n"
      "0\t  7.000000000000000e+000\n\t  1.000000000000000e+000\n\t  2.000000000000000e+000\n"
      "1\t  7.000000000000000e+000\n\t  1.000000000000000e+000\n\t  2.000000000000000e+000\n";
  ASSERT_GT(out.size(), points.size());
  EXPECT_EQ(out.substr(out.size() - points.size()), points);
}

TEST(EqualizeCommand, ExistingOutput) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(RawSpec{}, {{0, 0}, {1, 1}}));
  WriteFile(dir.File("out.raw"), "old");
  auto r = RunTool(dir.path(), {"-e", "in.raw", "out.raw", "3"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("\n        Example:  tracemill.exe -eo in.raw out.raw 2001 .\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(dir.File("out.raw")), "old");
  EXPECT_EQ(RunTool(dir.path(), {"-eo", "in.raw", "out.raw", "3"}).exit_code, 0);
  EXPECT_NE(ReadFile(dir.File("out.raw")), "old");
}

// The fastest way (points copied as bytes, values interpolated from the
// bytes) against the plain way (every point decoded and encoded) on random
// files of every number form and direction, linear and log axes, stepped
// ones too, by every interpolation mode, with the file's own range, one
// inside it, one beyond it, a grid that meets the points' lattice and grids
// of no numbers and of infinities, in the source's number width and widened
// (w): the same bytes.
TEST(EqualizeCommand, FastestWayWritesThePlainBytes) {
  using testing::RandomRawSpec;
  RandomRawSpec single, dbl, dc, ac, stepped, noise, text;
  dbl.dbl = true;
  dbl.variables = 3;
  dc.sim = kSimDc;
  dc.reverse = true;
  dc.dbl = true;
  ac.type = kValComplex;
  ac.sim = kSimAc;
  ac.log = true;
  ac.variables = 3;
  stepped.sweeps = 3;
  stepped.variables = 6;
  noise.sim = kSimNoise;
  noise.variables = 1;
  text.binary = false;
  RandomRawSpec ac_linear = ac;
  ac_linear.log = false;
  std::mt19937_64 rng(31);
  int compared = 0, form = 0;
  for (const RandomRawSpec& spec : {single, dbl, dc, ac, ac_linear, stepped, noise, text}) {
    ++form;
    TempDir dir;
    WriteFile(dir.File("in.raw"), testing::RandomRawFile(spec, rng));
    RawInput input = TakeRawInput(testing::OutsideRun(), dir.File("in.raw"),
                                  {dir.File("w1"), dir.File("w0")}, "");
    RawFileInfo& info = input.info;
    const double lo = info.xAxisStart, hi = info.xAxisEnd;
    const double span = hi - lo;
    struct Range {
      double start, end;
      int stepnum;
    };
    const Range ranges[] = {{lo, hi, 250},
                            {lo + span / 4, hi - span / 3, 77},
                            {lo - span / 5, hi + span / 5, 1000},
                            {lo, lo + (spec.reverse ? -16.0 : 16.0), 65},  // quarters: hits
                            {lo, hi, 2},
                            {lo, std::nan(""), 9},  // every grid x no number
                            {lo, HUGE_VAL, 9}};     // infinite or no number
    for (const Range& range : ranges) {
      if (spec.log && (range.start <= 0 || range.end <= 0)) continue;
      info.xAxisEqStart = range.start;
      info.xAxisEqEnd = range.end;
      for (const Interpolation mode :
           {Interpolation::kVector, Interpolation::kLinear, Interpolation::kTwoPoint}) {
        for (const bool wide : {false, true}) {
          const RawFileInfo out_info = OutputRecord(info, DataForm::kBinary, wide);
          for (const PointPath path : {PointPath::kPlain, PointPath::kFastest}) {
            EqualizeRawFile(
                testing::OutsideRun(),
                {input.workFile, dir.File("w0"),
                 dir.File(path == PointPath::kPlain ? "plain" : "fast"), range.stepnum, mode, path},
                info, out_info, input.sweeps);
          }
          const std::string plain = ReadFile(dir.File("plain"));
          EXPECT_EQ(ReadFile(dir.File("fast")), plain) << "form " << form << " range "
                                                       << range.start << " " << range.end
                                                       << " wide " << wide;
          EXPECT_NE(plain.find("\nBinary:\n"), std::string::npos);
          ++compared;
        }
      }
    }
  }
  EXPECT_GE(compared, 250);
}

}  // namespace
}  // namespace tracemill
