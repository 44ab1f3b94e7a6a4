// The commands on the raw files ngspice writes (tests/fixtures/ngspice/):
// an ngspice binary file gives the results of the same data written by this
// program in double width, a UTF-16 file those of its single-byte twin, and
// ngspice reads back what this program writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ngspice_fixture.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kWork1 = "tmp$x$y%z&_1.tmp";
constexpr const char* kWork0 = "tmp$x$y%z&_0.tmp";

// One run of a command on the source "in.raw", and the files it writes.
struct CommandRun {
  std::vector<std::string> args;
  std::vector<std::string> outputs;
};

// Every command that reads a raw file, once each way it is commonly run.
const std::vector<CommandRun> kRuns = {
    {{"-i", "in.raw"}, {}},
    {{"-c", "in.raw", "out.raw"}, {"out.raw"}},
    {{"-ca", "in.raw", "out.raw"}, {"out.raw"}},
    {{"-x1", "in.raw", "out.txt", "", "", "", "0", "1", "2"}, {"out.txt"}},
    {{"-e", "in.raw", "out.raw", "51"}, {"out.raw"}},
    {{"-ea", "in.raw", "out.raw", "51", "_e"}, {"out.raw"}},
    {{"-ma", "in.raw", "in.raw", "out.raw", "_1", "_2"}, {"out.raw"}},
    {{"-n", "in.raw", "in.raw", "out.raw", "_1", "_2"}, {"out.raw"}},
};

// What a run printed and left behind.
struct Outcome {
  int exit_code = -1;
  std::string out;
  std::vector<std::string> files;  // the outputs, then work files _1 and _0
};

Outcome RunOn(const std::string& source, const CommandRun& run) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  auto r = RunTool(dir.path(), run.args);
  Outcome o{r.exit_code, r.out, {}};
  for (const std::string& name : run.outputs) o.files.push_back(ReadFile(dir.File(name)));
  o.files.push_back(ReadFile(dir.File(kWork1)));
  o.files.push_back(ReadFile(dir.File(kWork0)));
  return o;
}

// The work copy _1 that an info run on `source` leaves: the cleaned source,
// a complete raw file written by this program.
std::string CleanedCopy(const std::string& source) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  EXPECT_EQ(RunTool(dir.path(), {"-i", "in.raw"}).exit_code, 0);
  return ReadFile(dir.File(kWork1));
}

// `text` without the first occurrence of `part` (unchanged when it has none).
std::string Without(std::string text, const std::string& part) {
  std::size_t at = text.find(part);
  if (at != std::string::npos) text.erase(at, part.size());
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(NgspiceCommands, InfoReportsWhatNgspiceWrote) {
  for (const std::string& analysis : testing::kNgspiceAnalyses) {
    SCOPED_TRACE(analysis);
    const auto numbers = testing::ReadAsciiNumbers(NgspiceFile(analysis + "_ascii.raw"));
    Outcome ascii = RunOn(ReadFile(NgspiceFile(analysis + "_ascii.raw")), kRuns[0]);
    Outcome binary = RunOn(ReadFile(NgspiceFile(analysis + "_binary.raw")), kRuns[0]);
    EXPECT_EQ(ascii.exit_code, 0);
    EXPECT_EQ(binary.exit_code, 0);
    const std::string& out = ascii.out;
    EXPECT_NE(out.find(" No. Variables         : " + std::to_string(numbers.names.size()) + "\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find(" No. Points            : " + std::to_string(numbers.points.size()) + "\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find(" Num. of x-axis sweeps : 1\n ASCII DATA\n\n OK\n"), std::string::npos) << out;
    auto value_after = [&](const std::string& label) {
      std::size_t at = out.find(label);
      return at == std::string::npos ? -1.0 : std::strtod(out.c_str() + at + label.size(), nullptr);
    };
    EXPECT_TRUE(testing::Near(value_after(" Start x-axis value    : "), numbers.points.front()[0].real()));
    EXPECT_TRUE(testing::Near(value_after(" End   x-axis value    : "), numbers.points.back()[0].real()));
    // The binary file says the same; real data tell that they were detected.
    const std::string detected = numbers.complex ? "" : " DOUBLE WIDTH DATA (detected)\n";
    EXPECT_EQ(binary.out, Replaced(out, " ASCII DATA\n", " BINARY DATA\n" + detected));
  }
}

TEST(NgspiceCommands, BinaryFileGivesTheResultsOfItsDoubleWidthTwin) {
  for (const char* analysis : {"tran", "dc", "noise"}) {
    const std::string ngspice = ReadFile(NgspiceFile(std::string(analysis) + "_binary.raw"));
    // The same data written by this program in double width: the cleaned
    // work copy, whose flags say "double".
    const std::string twin = CleanedCopy(ngspice);
    ASSERT_NE(twin.find("\nFlags: real double\n"), std::string::npos);
    for (const CommandRun& run : kRuns) {
      SCOPED_TRACE(std::string(analysis) + " " + run.args[0]);
      Outcome from_ngspice = RunOn(ngspice, run);
      Outcome from_twin = RunOn(twin, run);
      EXPECT_EQ(from_ngspice.exit_code, 0) << from_ngspice.out;
      EXPECT_EQ(from_twin.exit_code, 0) << from_twin.out;
      // Only the info report shows the source's own flags and the detection.
      EXPECT_EQ(Without(from_ngspice.out, " DOUBLE WIDTH DATA (detected)\n"),
                Replaced(from_twin.out, " Flags: real double\n", " Flags: real\n"));
      EXPECT_EQ(from_ngspice.files, from_twin.files);
    }
  }
}

TEST(NgspiceCommands, Utf16FileGivesTheResultsOfItsSingleByteTwin) {
  for (const std::string& analysis : testing::kNgspiceAnalyses) {
    for (const char* form : {"ascii", "binary"}) {
      const std::string single = ReadFile(NgspiceFile(analysis + "_" + form + ".raw"));
      for (bool bom : {false, true}) {
        for (const CommandRun& run : kRuns) {
          SCOPED_TRACE(analysis + "_" + form + (bom ? " with mark " : " ") + run.args[0]);
          Outcome from_single = RunOn(single, run);
          Outcome from_twin = RunOn(testing::Utf16Twin(single, bom), run);
          EXPECT_EQ(from_single.exit_code, 0) << from_single.out;
          EXPECT_EQ(from_twin.exit_code, 0) << from_twin.out;
          EXPECT_EQ(Without(from_twin.out, " UTF-16 HEADER\n"), from_single.out);
          EXPECT_EQ(from_twin.files, from_single.files);
        }
      }
    }
  }
}

TEST(NgspiceCommands, NgspiceReadsWhatThisProgramWrites) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  // A run on one of the ngspice files, and the file it writes that ngspice
  // loads: the cleaned work copies (in the source's form) and the outputs
  // in ASCII and in double width.
  struct Written {
    const char* form;
    std::vector<std::string> args;
    const char* file;
  };
  const Written written[] = {
      {"ascii", {"-i", "in.raw"}, kWork1},
      {"binary", {"-i", "in.raw"}, kWork1},
      {"binary", {"-ca", "in.raw", "out.raw"}, "out.raw"},
      {"binary", {"-c", "in.raw", "out.raw"}, "out.raw"},
      {"ascii", {"-cw", "in.raw", "out.raw"}, "out.raw"},  // binary output of text: w
      {"binary", {"-cw", "in.raw", "out.raw"}, "out.raw"},
  };
  for (const std::string& analysis : testing::kNgspiceAnalyses) {
    const auto numbers = testing::ReadAsciiNumbers(NgspiceFile(analysis + "_ascii.raw"));
    for (const Written& w : written) {
      SCOPED_TRACE(analysis + "_" + w.form + " " + w.args[0]);
      TempDir dir;
      WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(analysis + "_" + w.form + ".raw")));
      ASSERT_EQ(RunTool(dir.path(), w.args).exit_code, 0);
      // ngspice would take the '$' of a work file's name for a variable.
      WriteFile(dir.File("load.raw"), ReadFile(dir.File(w.file)));
      auto vectors = testing::NgspicePrintAll(dir.path(), "load.raw");
      ASSERT_EQ(vectors.size(), numbers.names.size()) << ReadFile(dir.File("print.out"));
      for (std::size_t v = 0; v < numbers.names.size(); ++v) {
        const auto& printed = vectors[numbers.names[v]];
        ASSERT_EQ(printed.size(), numbers.points.size()) << numbers.names[v];
        int mismatches = 0;
        for (std::size_t k = 0; k < printed.size(); ++k) {
          std::complex<double> want = numbers.points[k][v];
          if (v == 0) want = want.real();  // ngspice prints a complex scale by its real part
          if (!testing::Near(printed[k].real(), want.real()) ||
              !testing::Near(printed[k].imag(), want.imag())) {
            if (++mismatches <= 3) {
              ADD_FAILURE() << numbers.names[v] << "[" << k << "]: " << printed[k] << " vs " << want;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tracemill
