#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/byte_io.h"
#include "plain_text_points.h"
#include "points/point_codec.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ComplexRawFile;
using testing::DoubleBytes;
using testing::Exists;
using testing::FloatBytes;
using testing::kBanner;
using testing::RawHeader;
using testing::RawSpec;
using testing::ReadFile;
using testing::RealRawFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kToAscii = "\n Convert to ASCII format\n";
constexpr const char* kToBinary = "\n Convert to Binary format\n";

std::string Statistics(int sweeps, int variables, int points) {
  return "\n  X-axis  sweeps: " + std::to_string(sweeps) + "\n\n  " + std::to_string(variables) +
         " variables and " + std::to_string(points) + " simulation steps converted.\n\n OK\n";
}

// One real point of two variables in text form, the values as printed.
std::string Point2(int n, const std::string& x, const std::string& y) {
  return std::to_string(n) + "\t  " + x + "\n\t  " + y + "\n";
}

std::string DataOf(const std::string& file, const std::string& marker) {
  std::size_t at = file.find(marker + "\n");
  return at == std::string::npos ? "(no marker)" : file.substr(at + marker.size() + 1);
}

// A stepped transient text file: two steps of 0, 1, 2, the second point
// repeated once (dropped by the clean-up), an offset of 0 in odd spacing and
// a variable line of four words, an empty line, and text behind the marker.
std::string SteppedSource() {
  RawSpec spec;
  spec.flags = "real forward stepped";
  spec.offset = "  0.0";
  std::string file = RealRawFile(spec, {{0, 1}, {1, 2}, {1, 2}, {2, 3}, {0, 4}, {1, 5}, {2, 6}});
  file.replace(file.find("\t1\tV(out)\tvoltage"), 17, " 1  V(out) voltage extra");
  file.replace(file.find("Variables:\n"), 11, "\nVariables:\n");
  file.replace(file.find("Values:\n"), 8, "Values: \tfollow\n");
  return file;
}

const std::string kSteppedHeader =
    "Title: * test circuit\nDate: Tue Dec 22 10:00:00 2026\nPlotname: Transient Analysis\n"
    "Flags: real forward stepped\nNo. Variables: 2\n";
const std::string kSteppedVariables =
    "Offset:   0.0000000000000000e+000\n\nVariables:\n\t0\ttime\ttime\n\t1\tV(out)\tvoltage\n"
    "Values:\n";

const std::string kZero = "0.000000000000000e+000";
const std::string kOne = "1.000000000000000e+000";
const std::string kTwo = "2.000000000000000e+000";

TEST(ConvertCommand, SteppedFileToAsciiInOneFile) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), SteppedSource());
  auto r = RunTool(dir.path(), {"-ca", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kToAscii + Statistics(2, 2, 6));
  // The point numbers run on across the sweeps.
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            kSteppedHeader + "No. Points: 6\n" + kSteppedVariables + Point2(0, kZero, kOne) +
                Point2(1, kOne, kTwo) + Point2(2, kTwo, "3.000000000000000e+000") +
                Point2(3, kZero, "4.000000000000000e+000") +
                Point2(4, kOne, "5.000000000000000e+000") +
                Point2(5, kTwo, "6.000000000000000e+000"));
}

TEST(ConvertCommand, OneFilePerSweep) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), SteppedSource());
  auto r = RunTool(dir.path(), {"-cas", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kToAscii + Statistics(2, 2, 6));
  EXPECT_FALSE(Exists(dir.File("out.raw")));
  // Each file counts its own points and numbers them from 0; the stepped
  // flag stays.
  EXPECT_EQ(ReadFile(dir.File("out1.raw")),
            kSteppedHeader + "No. Points: 3\n" + kSteppedVariables + Point2(0, kZero, kOne) +
                Point2(1, kOne, kTwo) + Point2(2, kTwo, "3.000000000000000e+000"));
  EXPECT_EQ(ReadFile(dir.File("out2.raw")),
            kSteppedHeader + "No. Points: 3\n" + kSteppedVariables +
                Point2(0, kZero, "4.000000000000000e+000") +
                Point2(1, kOne, "5.000000000000000e+000") +
                Point2(2, kTwo, "6.000000000000000e+000"));
  EXPECT_FALSE(Exists(dir.File("out3.raw")));

  // Sweeps of unequal length; names without a '.' and with one in the
  // directory part.
  RawSpec spec;
  std::vector<std::vector<double>> rows;
  for (int n : {4, 4, 3}) {
    for (int k = 0; k < n; ++k) rows.push_back({double(k), double(10 * k)});
  }
  WriteFile(dir.File("three.raw"), RealRawFile(spec, rows));
  std::filesystem::create_directory(dir.File("dir1.v2"));
  std::filesystem::create_directory(dir.File("dir2.v2"));
  std::filesystem::create_directory(dir.File("dir3.v2"));
  for (const std::string dest : {"plain", "dir.v2/out"}) {
    r = RunTool(dir.path(), {"-cs", "three.raw", dest});
    EXPECT_EQ(r.exit_code, 0) << dest;
    EXPECT_EQ(r.out, std::string(kBanner) + kToBinary + Statistics(3, 2, 11));
  }
  const std::vector<std::pair<std::string, int>> files = {
      {"plain1", 4}, {"plain2", 4}, {"plain3", 3},
      {"dir1.v2/out", 4}, {"dir2.v2/out", 4}, {"dir3.v2/out", 3}};
  for (const auto& [name, count] : files) {
    std::string out = ReadFile(dir.File(name));
    EXPECT_NE(out.find("\nNo. Points: " + std::to_string(count) + "\n"), std::string::npos) << name;
    EXPECT_EQ(DataOf(out, "Binary:").size(), std::size_t(count) * 12) << name;
  }
  EXPECT_EQ(DataOf(ReadFile(dir.File("plain3")), "Binary:"),
            DoubleBytes(0) + FloatBytes(0) + DoubleBytes(1) + FloatBytes(10) + DoubleBytes(2) +
                FloatBytes(20));
  EXPECT_FALSE(Exists(dir.File("plain")));
}

TEST(ConvertCommand, OffsetLine) {
  struct Case {
    const char* letters;
    const char* offset;  // empty: no "Offset:" line
    const char* line;    // the output's offset line, empty: none
    const char* x1;      // the x of the second point as printed
  } cases[] = {
      {"-ca", "1e-3", "Offset:    1.0000000000000000e-003\n", "1.000000000000000e+000"},
      {"-ca", "-2.5", "Offset:   -2.5000000000000000e+000\n", "1.000000000000000e+000"},
      {"-caz", "1.5e-3", "Offset:   0.0000000000000000e+000\n", "1.001500000000000e+000"},
      {"-ca", "0e5", "Offset:   0.0000000000000000e+000\n", "1.000000000000000e+000"},
      {"-caz", "", "", "1.000000000000000e+000"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RawSpec spec;
    spec.offset = c.offset;
    WriteFile(dir.File("in.raw"), RealRawFile(spec, {{0, 5}, {1, 6}}));
    auto r = RunTool(dir.path(), {c.letters, "in.raw", "out.raw"});
    EXPECT_EQ(r.exit_code, 0);
    std::string out = ReadFile(dir.File("out.raw"));
    EXPECT_NE(out.find("No. Points: 2\n" + std::string(c.line) + "Variables:\n"),
              std::string::npos)
        << c.letters << " " << c.offset << "\n" << out;
    EXPECT_NE(out.find("\n1\t  " + std::string(c.x1) + "\n"), std::string::npos)
        << c.letters << " " << c.offset << "\n" << out;
  }
}

TEST(ConvertCommand, BinarySinglePrecisionRoundTrip) {
  TempDir dir;
  RawSpec spec;
  spec.binary = true;
  spec.offset = "0";
  spec.variables.push_back({"I(R1)", "device_current"});
  std::string source = RealRawFile(spec, {{0, 0.1, -3}, {1e-3, 0.2, 1e-7}});
  WriteFile(dir.File("in.raw"), source);

  // Binary to binary: the same bytes, the header rewritten.
  auto r = RunTool(dir.path(), {"-c", "in.raw", "b.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kToBinary + Statistics(1, 3, 2));
  spec.points = 2;
  std::string expected_header = RawHeader(spec);
  expected_header.replace(expected_header.find("Offset: 0"), 9,
                          "Offset:   0.0000000000000000e+000");
  EXPECT_EQ(ReadFile(dir.File("b.raw")), expected_header + DataOf(source, "Binary:"));

  // To ASCII: singles widened to doubles.
  r = RunTool(dir.path(), {"-ca", "in.raw", "a.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(DataOf(ReadFile(dir.File("a.raw")), "Values:"),
            "0\t  0.000000000000000e+000\n\t  1.000000014901161e-001\n"
            "\t -3.000000000000000e+000\n"
            "1\t  1.000000000000000e-003\n\t  2.000000029802322e-001\n"
            "\t  1.000000011686097e-007\n");
  // And back: singles again, the very bytes of the source.
  r = RunTool(dir.path(), {"-c", "a.raw", "back.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("back.raw")), ReadFile(dir.File("b.raw")));

  // A Flags line with neither real nor complex is real data; z moves x.
  spec.flags = "forward";
  spec.offset = "0.5";
  WriteFile(dir.File("in.raw"), RealRawFile(spec, {{0, 0.1, -3}, {1, 0.2, 1e-7}}));
  r = RunTool(dir.path(), {"-cz", "in.raw", "z.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(DataOf(ReadFile(dir.File("z.raw")), "Binary:"),
            DoubleBytes(0.5) + FloatBytes(0.1f) + FloatBytes(-3) + DoubleBytes(1.5) +
                FloatBytes(0.2f) + FloatBytes(1e-7f));
}

TEST(ConvertCommand, ComplexBinaryToAscii) {
  TempDir dir;
  RawSpec spec;
  spec.plotname = "AC Analysis";
  spec.flags = "complex forward log";
  spec.binary = true;
  spec.offset = "10";
  spec.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  WriteFile(dir.File("in.raw"), ComplexRawFile(spec, {{1, 0.5, -0.25}, {10, 0.125, -2}}));
  auto r = RunTool(dir.path(), {"-caz", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  std::string out = ReadFile(dir.File("out.raw"));
  EXPECT_NE(out.find("Variables:\n\t0\tfrequency\tfrequency\n\t1\tV(out)\tvoltage\nValues:\n"),
            std::string::npos)
      << out;
  // Only the real part of x takes the offset.
  EXPECT_EQ(DataOf(out, "Values:"),
            "0\t  1.100000000000000e+001,  0.000000000000000e+000\n"
            "\t  5.000000000000000e-001, -2.500000000000000e-001\n"
            "1\t  2.000000000000000e+001,  0.000000000000000e+000\n"
            "\t  1.250000000000000e-001, -2.000000000000000e+000\n");
}

TEST(ConvertCommand, SourceWithoutPoints) {
  TempDir dir;
  RawSpec spec;
  spec.offset = "0";
  WriteFile(dir.File("in.raw"), RawHeader(spec));
  // Without s: a valid raw file of no points.
  auto r = RunTool(dir.path(), {"-ca", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kToAscii + Statistics(0, 2, 0));
  EXPECT_EQ(ReadFile(dir.File("out.raw")),
            "Title: * test circuit\nDate: Tue Dec 22 10:00:00 2026\nPlotname: Transient Analysis\n"
            "Flags: real forward\nNo. Variables: 2\nNo. Points: 0\n"
            "Offset:   0.0000000000000000e+000\nVariables:\n\t0\ttime\ttime\n"
            "\t1\tV(out)\tvoltage\nValues:\n");
  // With s: no sweep, so no file.
  r = RunTool(dir.path(), {"-cs", "in.raw", "sw.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kToBinary + Statistics(0, 2, 0));
  EXPECT_FALSE(Exists(dir.File("sw.raw")));
  EXPECT_FALSE(Exists(dir.File("sw1.raw")));
}

// A binary copy into a new file takes its points in the clean-up pass; it
// must give the very file the plain way gives (forced here by an existing
// output and o), whatever the kept count does to the header.
TEST(ConvertCommand, BinaryCopyInOnePassMatchesThePlainWay) {
  struct Case {
    const char* flags;
    int declared;
    std::vector<double> xs;  // stored x values in ns
  };
  const Case cases[] = {
      {"real", 3, {0, 1, 2}},                       // all kept
      {"real", 10, {0, 1, 1, 2, 3, 3, 4, 5, 6, 7}},  // 10 -> 8: fewer digits
      {"real double", 12, {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // 12 -> 11: in place
      {"real", 7, {0, -1, 2, 0, 1, 2}},              // short data, a second sweep
      {"complex", 4, {1, 2, 2, 3}},
  };
  for (const Case& c : cases) {
    RawSpec spec;
    spec.binary = true;
    spec.flags = c.flags;
    spec.points = c.declared;
    std::vector<std::vector<double>> rows;
    for (double x : c.xs) {
      rows.push_back({x * 1e-9, x + 0.25, -x});
      if (std::string(c.flags) == "complex") rows.back() = {x, 0, x + 0.25, -x};
    }
    spec.variables = {{"time", "time"}, {"V(a)", "voltage"}};
    const std::string source = std::string(c.flags) == "complex"
                                   ? ComplexRawFile(spec, rows)
                                   : RealRawFile(spec, rows);
    TempDir direct, plain;
    WriteFile(direct.File("in.raw"), source);
    WriteFile(plain.File("in.raw"), source);
    WriteFile(plain.File("out.raw"), "old");
    auto a = RunTool(direct.path(), {"-c", "in.raw", "out.raw"});
    auto b = RunTool(plain.path(), {"-co", "in.raw", "out.raw"});
    EXPECT_EQ(a.exit_code, 0) << c.flags << " " << c.declared;
    EXPECT_EQ(a.out, b.out) << c.flags << " " << c.declared;
    EXPECT_EQ(ReadFile(direct.File("out.raw")), ReadFile(plain.File("out.raw")))
        << c.flags << " " << c.declared;
    EXPECT_EQ(ReadFile(direct.File("tmp$x$y%z&_1.tmp")), ReadFile(plain.File("tmp$x$y%z&_1.tmp")));
    EXPECT_EQ(ReadFile(direct.File("tmp$x$y%z&_0.tmp")), ReadFile(plain.File("tmp$x$y%z&_0.tmp")));
  }
  // A large random file: points dropped, negative times and signalling NaNs
  // (which the codec rewrites), across several buffers of the reader.
  {
    RawSpec spec;
    spec.binary = true;
    spec.points = 100000;
    spec.variables = {{"time", "time"}, {"V(a)", "voltage"}, {"V(b)", "voltage"}};
    std::mt19937_64 rng(9);
    std::string data;
    double x = 0;
    for (int k = 0; k < spec.points; ++k) {
      if (rng() % 20 != 0) x += 1e-9;  // else a repeat, dropped
      data += DoubleBytes(rng() % 50 == 0 ? -x : x);
      for (int v = 0; v < 2; ++v) {
        std::uint32_t bits = static_cast<std::uint32_t>(rng()) >> 1;
        if (rng() % 100 == 0) bits = 0x7F800001u;
        std::string four(4, '\0');
        std::memcpy(four.data(), &bits, 4);
        data += four;
      }
    }
    TempDir direct, plain;
    WriteFile(direct.File("in.raw"), RawHeader(spec) + data);
    WriteFile(plain.File("in.raw"), RawHeader(spec) + data);
    WriteFile(plain.File("out.raw"), "old");
    auto a = RunTool(direct.path(), {"-c", "in.raw", "out.raw"});
    auto b = RunTool(plain.path(), {"-co", "in.raw", "out.raw"});
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(ReadFile(direct.File("out.raw")) == ReadFile(plain.File("out.raw")));
  }
  // An output named as a work file is not written in the same pass: it is
  // refused, with o or without.
  TempDir dir;
  RawSpec spec;
  spec.binary = true;
  spec.points = 2;
  WriteFile(dir.File("in.raw"), RealRawFile(spec, {{0, 1}, {1, 2}}));
  for (const char* letters : {"-c", "-co"}) {
    auto r = RunTool(dir.path(), {letters, "in.raw", "./tmp$x$y%z&_0.tmp"});
    EXPECT_EQ(r.exit_code, 1) << letters;
  }
}

// A text source to text (its points copied from the cleaned work file as
// bytes, or renumbered per sweep) and to binary (read in place): every
// output holds what the codec's plain way gives for the cleaned file's
// points. The source is stepped, drops points and holds values whose text
// does not read back as itself.
TEST(ConvertCommand, TextSourceConvertsAsThePlainCodec) {
  const int variables = 3;
  RawSpec spec;
  spec.flags = "real stepped";
  spec.variables = {{"time", "time"}, {"V(a)", "voltage"}, {"I(b)", "current"}};
  std::mt19937_64 rng(17);
  std::string data;
  int points = 0;
  for (int sweep = 0; sweep < 3; ++sweep) {
    for (int k = 0; k < 4000; ++k) {
      const double x = k * 1e-9;
      const int copies = rng() % 50 == 0 ? 2 : 1;  // a repeat, dropped
      for (int c = 0; c < copies; ++c, ++points) {
        char field[80];
        std::snprintf(field, sizeof field, "%d\t%.17g\n", points, x);
        data += field;
        for (int v = 1; v < variables; ++v) {
          const std::uint64_t bits = rng();
          double value;
          std::memcpy(&value, &bits, sizeof value);
          if (rng() % 10 == 0) value = std::nextafter(1e23, 1e300);
          if (rng() % 2 == 0) {
            std::snprintf(field, sizeof field, "\t%.17g\n", value);
          } else {
            const unsigned long long m = 1000000000000000ULL + rng() % 9000000000000000ULL;
            std::snprintf(field, sizeof field, "\t  %llu.%015llue%+04d\n", m / 1000000000000000ULL,
                          m % 1000000000000000ULL, static_cast<int>(rng() % 40) - 20);
          }
          data += field;
        }
      }
    }
  }
  spec.points = points;
  TempDir dir;
  WriteFile(dir.File("in.raw"), RawHeader(spec) + data);
  ASSERT_EQ(RunTool(dir.path(), {"-ca", "in.raw", "ascii.raw"}).exit_code, 0);
  const std::string cleaned = ReadFile(dir.File("tmp$x$y%z&_1.tmp"));
  ASSERT_EQ(RunTool(dir.path(), {"-cas", "in.raw", "sweep.raw"}).exit_code, 0);
  ASSERT_EQ(RunTool(dir.path(), {"-c", "in.raw", "binary.raw"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("tmp$x$y%z&_1.tmp")), cleaned);

  // The plain way over the cleaned points.
  WriteFile(dir.File("points"), DataOf(cleaned, "Values:"));
  RawFileInfo info = testing::FormInfo(kValReal, variables, 0, 0, kSimTransient);
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("points")));
  ByteWriter ascii, binary;
  std::vector<ByteWriter> sweeps(3);
  ASSERT_TRUE(ascii.Open(dir.File("ascii")));
  ASSERT_TRUE(binary.Open(dir.File("binary")));
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(sweeps[s].Open(dir.File("sweep" + std::to_string(s))));
  Point p(variables);
  int kept = 0, in_sweep = 0, sweep = -1;
  while (!in.AtEnd()) {
    testing::PlainTextPoint(in, info, p, nullptr);
    if (p.re[0] == 0.0) {
      ++sweep;
      in_sweep = 0;
    }
    ASSERT_GE(sweep, 0);
    WritePoint(ascii, info, p, kept, 0);
    WritePoint(binary, info, p, kept, 1);
    WritePoint(sweeps[sweep], info, p, in_sweep++, 0);
    ++kept;
  }
  ascii.Close();
  binary.Close();
  for (ByteWriter& w : sweeps) w.Close();
  EXPECT_EQ(sweep, 2);
  EXPECT_LT(kept, points);
  EXPECT_TRUE(DataOf(ReadFile(dir.File("ascii.raw")), "Values:") == ReadFile(dir.File("ascii")));
  EXPECT_TRUE(DataOf(ReadFile(dir.File("binary.raw")), "Binary:") == ReadFile(dir.File("binary")));
  for (int s = 0; s < 3; ++s) {
    EXPECT_TRUE(DataOf(ReadFile(dir.File("sweep" + std::to_string(s + 1) + ".raw")), "Values:") ==
                ReadFile(dir.File("sweep" + std::to_string(s))))
        << "sweep " << s;
  }
}

// A file that cannot take the output (a full disk) ends the run with a
// message and code 1 instead of OK.
TEST(ConvertCommand, AFullDiskEndsTheRun) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  RawSpec spec;
  spec.binary = true;
  spec.points = 2;
  WriteFile(dir.File("in.raw"), RealRawFile(spec, {{0, 1}, {1, 2}}));
  for (const char* letters : {"-co", "-coa"}) {
    auto r = RunTool(dir.path(), {letters, "in.raw", "/dev/full"});
    EXPECT_EQ(r.exit_code, 1) << letters;
    EXPECT_NE(r.out.find("\nERROR: Couldn't write file:>>>/dev/full<<<\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("OK"), std::string::npos) << letters;
  }
  EXPECT_TRUE(Exists("/dev/full"));
}

// A destination that cannot be opened (its directory does not exist) is
// reported after the title on every way: the one-pass copy of a binary
// source ("-c") as the plain ways.
TEST(ConvertCommand, TitleComesBeforeAnOpenFailureOnEveryWay) {
  TempDir dir;
  RawSpec spec;
  spec.binary = true;
  spec.points = 2;
  WriteFile(dir.File("in.raw"), RealRawFile(spec, {{0, 1}, {1, 2}}));
  const std::string failure = "\nERROR: Couldn't open file:>>>no/such.raw<<<\n";
  const struct {
    const char* letters;
    const char* title;
  } cases[] = {{"-c", kToBinary}, {"-cz", kToBinary}, {"-ca", kToAscii}};
  for (const auto& c : cases) {
    auto r = RunTool(dir.path(), {c.letters, "in.raw", "no/such.raw"});
    EXPECT_EQ(r.exit_code, 1) << c.letters;
    EXPECT_EQ(r.out, std::string(kBanner) + c.title + failure) << c.letters;
  }
}

TEST(ConvertCommand, RefusalsAndFailures) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), SteppedSource());
  const std::string refusal =
      "\n ERROR: Output file already exist.\n"
      "\n        Use the option 'o' to overwrite it automatically.\n"
      "\n        Example:  tracemill.exe -moa in.raw out.raw  .\n";
  // An existing output, plain or numbered, without o.
  WriteFile(dir.File("out.raw"), "keep");
  auto r = RunTool(dir.path(), {"-ca", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string(kBanner) + kToAscii + refusal);
  EXPECT_EQ(ReadFile(dir.File("out.raw")), "keep");
  EXPECT_TRUE(Exists(dir.File("tmp$x$y%z&_1.tmp")));  // the work files were written first
  WriteFile(dir.File("s2.raw"), "keep");
  r = RunTool(dir.path(), {"-cs", "in.raw", "s.raw"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_FALSE(Exists(dir.File("s1.raw")));
  // With o they are overwritten.
  r = RunTool(dir.path(), {"-coa", "in.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(ReadFile(dir.File("out.raw")).find("No. Points: 6\n"), std::string::npos);

  // A sweep file that cannot be created ends the run; the ones before stay.
  std::filesystem::create_directory(dir.File("d2.raw"));
  r = RunTool(dir.path(), {"-cso", "in.raw", "d.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + kToBinary + "\nERROR: Couldn't open file:>>>d2.raw<<<\n");
  EXPECT_NE(ReadFile(dir.File("d1.raw")).find("No. Points: 3\n"), std::string::npos);

  // Other open failures.
  r = RunTool(dir.path(), {"-c", "in.raw", "no/such.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            std::string(kBanner) + kToBinary + "\nERROR: Couldn't open file:>>>no/such.raw<<<\n");
  r = RunTool(dir.path(), {"-c", "missing.raw", "x.raw"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + "\nERROR: Couldn't open file:>>>missing.raw<<<\n");
  EXPECT_FALSE(Exists(dir.File("x.raw")));

  // Usage errors: argument count, command letter.
  const std::vector<std::vector<std::string>> bad = {
      {"-c", "in.raw"}, {"-c", "in.raw", "x.raw", "extra"}, {"c-", "in.raw", "x.raw"}};
  for (const auto& args : bad) {
    r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 4) << args.size();
    EXPECT_EQ(r.out.rfind(std::string(kBanner) + "\nUsage: \n", 0), 0u);
  }
  EXPECT_FALSE(Exists(dir.File("x.raw")));
}

}  // namespace
}  // namespace tracemill
