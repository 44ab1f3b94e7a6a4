// Files of several plots (the ngspice fixtures batch, sweep, noise2 and op3,
// and the hand-made tests/fixtures/plots/var_counts.raw): what -i reports of
// them, the note of the other commands, and -p, which splits them into one
// file per plot or joins the plots of a sweep into one file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::CutPlots;
using testing::NgspiceFile;
using testing::ParseAsciiNumbers;
using testing::RawNumbers;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kWork1 = "tmp$x$y%z&_1.tmp";
constexpr const char* kWork0 = "tmp$x$y%z&_0.tmp";

std::string VarCountsFile() {
  return std::string(TRACEMILL_SOURCE_DIR) + "/tests/fixtures/plots/var_counts.raw";
}

// A run of the program on `source` as "in.raw" in a directory of its own,
// and the files it leaves.
struct Run {
  int exit_code = -1;
  std::string out;
  TempDir dir;
  std::string File(const std::string& name) const { return ReadFile(dir.File(name)); }
};

std::unique_ptr<Run> RunOn(const std::string& source, const std::vector<std::string>& args) {
  auto run = std::make_unique<Run>();
  WriteFile(run->dir.File("in.raw"), source);
  const testing::RunResult r = RunTool(run->dir.path(), args);
  run->exit_code = r.exit_code;
  run->out = r.out;
  return run;
}

// `text` with `part` put in right after the first `after`.
std::string InsertedAfter(std::string text, const std::string& after, const std::string& part) {
  const std::size_t at = text.find(after);
  if (at != std::string::npos) text.insert(at + after.size(), part);
  return text;
}

// The values of `numbers`' points [first, first + count) next to those of
// `want`: equal to 14 significant digits.
void ExpectPointsNear(const RawNumbers& numbers, std::size_t first, const RawNumbers& want) {
  ASSERT_GE(numbers.points.size(), first + want.points.size());
  int mismatches = 0;
  for (std::size_t k = 0; k < want.points.size(); ++k) {
    ASSERT_EQ(numbers.points[first + k].size(), want.points[k].size());
    for (std::size_t v = 0; v < want.points[k].size(); ++v) {
      const auto got = numbers.points[first + k][v];
      const auto expected = want.points[k][v];
      if (v == 0 && !testing::Near(got.real(), expected.real())) ++mismatches;
      if (v > 0 && !(testing::Near(got.real(), expected.real()) &&
                     testing::Near(got.imag(), expected.imag()))) {
        ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

const std::string kBanner = testing::kBanner;

// ---- -i ----

// The report of plot 1 (what -i says of the plot cut out alone), then the
// count and one line per further plot.
TEST(PlotsInfo, ListsTheFurtherPlotsAfterThePlot1Report) {
  const struct {
    std::string file;
    std::string lines;
  } cases[] = {
      {NgspiceFile("batch_binary.raw"),
       " PLOTS IN FILE: 3 (this report: plot 1)\n"
       "  plot 2: DC transfer characteristic; 4 variables, 5 points, real, binary\n"
       "  plot 3: Transient Analysis; 4 variables, 77 points, real, binary\n"},
      {NgspiceFile("batch_ascii.raw"),
       " PLOTS IN FILE: 3 (this report: plot 1)\n"
       "  plot 2: DC transfer characteristic; 4 variables, 5 points, real, ASCII\n"
       "  plot 3: Transient Analysis; 4 variables, 77 points, real, ASCII\n"},
      {NgspiceFile("sweep_binary.raw"),
       " PLOTS IN FILE: 3 (this report: plot 1)\n"
       "  plot 2: Transient Analysis; 3 variables, 77 points, real, binary\n"
       "  plot 3: Transient Analysis; 3 variables, 77 points, real, binary\n"},
      {NgspiceFile("noise2_binary.raw"),
       " PLOTS IN FILE: 2 (this report: plot 1)\n"
       "  plot 2: Integrated Noise; 14 variables, 1 points, real, binary\n"},
      {NgspiceFile("op3_ascii.raw"),
       " PLOTS IN FILE: 3 (this report: plot 1)\n"
       "  plot 2: Operating Point; 3 variables, 1 points, real, ASCII\n"
       "  plot 3: Operating Point; 3 variables, 1 points, real, ASCII\n"},
      {VarCountsFile(),
       " PLOTS IN FILE: 4 (this report: plot 1)\n"
       "  plot 2: Transient Analysis; 2 variables, 3 points, real, ASCII\n"
       "  plot 3: Transient Analysis; 3 variables, 2 points, real, ASCII\n"
       "  plot 4: Transient Analysis; 2 variables, 2 points, real, ASCII\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = ReadFile(c.file);
    const auto whole = RunOn(file, {"-i", "in.raw"});
    const auto alone = RunOn(CutPlots(file)[0], {"-i", "in.raw"});
    EXPECT_EQ(whole->exit_code, 0);
    ASSERT_TRUE(alone->out.ends_with(" DATA\n\n OK\n") ||
                alone->out.ends_with(" DATA (detected)\n\n OK\n"))
        << alone->out;
    EXPECT_EQ(whole->out, alone->out.substr(0, alone->out.size() - 5) + c.lines + "\n OK\n");
    // The work files are plot 1's.
    EXPECT_EQ(whole->File(kWork1), alone->File(kWork1));
  }
}

// ---- the note of the other commands ----

// Convert, equalize, merge, n-merge and export read plot 1 as before, as if
// the file held it alone, and say so after their title lines.
TEST(PlotsNote, OtherCommandsReadPlot1AndSaySo) {
  const struct {
    std::vector<std::string> args;
    std::string title;
    std::vector<std::string> outputs;
    int notes;
  } runs[] = {
      {{"-c", "in.raw", "out.raw"}, "\n Convert to Binary format\n", {"out.raw"}, 1},
      {{"-ca", "in.raw", "out.raw"}, "\n Convert to ASCII format\n", {"out.raw"}, 1},
      {{"-e", "in.raw", "out.raw", "11"}, "\n EQUALIZE(INTERPOLATE) SIMULATION STEPS\n",
       {"out.raw"}, 1},
      {{"-ma", "in.raw", "in.raw", "out.raw", "_1", "_2"},
       "\n MERGING RAW FILES, CROSS INTERPOLATION\n", {"out.raw"}, 2},
      {{"-n", "in.raw", "in.raw", "out.raw", "_1", "_2"},
       "\n N-Merge RAW FILES, SINGLE INTREPOLATION\n", {"out.raw"}, 2},
      {{"-xs1", "in.raw", "out.txt", "", "", "", "*"}, "\n EXPORTING DATA FROM RAW FILE\n",
       {"out1.txt"}, 1},
  };
  for (const auto& [name, count] : testing::kNgspicePlotFiles) {
    const std::string file = ReadFile(NgspiceFile(name + "_binary.raw"));
    const std::string plot1 = CutPlots(file)[0];
    const std::string note = "\n NOTE: in.raw holds " + std::to_string(count) +
                             " plots; this run reads plot 1 (-p splits them).\n";
    for (const auto& run : runs) {
      SCOPED_TRACE(name + " " + run.args[0]);
      const auto whole = RunOn(file, run.args);
      const auto alone = RunOn(plot1, run.args);
      EXPECT_EQ(whole->exit_code, 0) << whole->out;
      std::string notes;
      for (int i = 0; i < run.notes; ++i) notes += note;
      EXPECT_EQ(whole->out, InsertedAfter(alone->out, kBanner + run.title, notes));
      for (const std::string& output : run.outputs) {
        EXPECT_EQ(whole->File(output), alone->File(output)) << output;
      }
      EXPECT_EQ(whole->File(kWork1), alone->File(kWork1));
      EXPECT_EQ(whole->File(kWork0), alone->File(kWork0));
    }
  }
  // A file of one plot gets no note.
  const auto single = RunOn(ReadFile(NgspiceFile("tran_binary.raw")), {"-c", "in.raw", "out.raw"});
  EXPECT_EQ(single->out.find("NOTE"), std::string::npos);
}

// ---- split ----

// Every plot into the numbered name of its number, each file byte for byte
// what -c (with the same letters) writes for the plot cut out alone; the
// work files end as -c leaves them for the last plot.
TEST(PlotsSplit, EachPlotIsWhatConvertWritesOfItAlone) {
  std::vector<std::string> files = {VarCountsFile()};
  for (const auto& [name, count] : testing::kNgspicePlotFiles) {
    files.push_back(NgspiceFile(name + "_binary.raw"));
    files.push_back(NgspiceFile(name + "_ascii.raw"));
  }
  for (const std::string& path : files) {
    const std::string file = ReadFile(path);
    const std::vector<std::string> plots = CutPlots(file);
    for (const std::string letters : {"", "a", "b"}) {
      SCOPED_TRACE(path + " -p" + letters);
      const auto split = RunOn(file, {"-p" + letters, "in.raw", "out.raw"});
      const std::string n = std::to_string(plots.size());
      EXPECT_EQ(split->out,
                kBanner + "\n  " + n + " plots read, " + n + " files written.\n\n OK\n");
      EXPECT_EQ(split->exit_code, 0);
      for (std::size_t k = 0; k < plots.size(); ++k) {
        const auto alone = RunOn(plots[k], {"-c" + letters, "in.raw", "out.raw"});
        ASSERT_EQ(alone->exit_code, 0);
        EXPECT_EQ(split->File("out" + std::to_string(k + 1) + ".raw"), alone->File("out.raw"))
            << "plot " << k + 1;
        if (k + 1 == plots.size()) {
          EXPECT_EQ(split->File(kWork1), alone->File(kWork1));
          EXPECT_EQ(split->File(kWork0), alone->File(kWork0));
        }
      }
      const std::string after_last = "out" + std::to_string(plots.size() + 1) + ".raw";
      EXPECT_FALSE(testing::Exists(split->dir.File(after_last)));
      EXPECT_FALSE(testing::Exists(split->dir.File("out.raw")));
    }
  }
}

// A file of one plot is split into one file, -c's output.
TEST(PlotsSplit, AFileOfOnePlotGivesOneFile) {
  const std::string file = ReadFile(NgspiceFile("tran_binary.raw"));
  const auto split = RunOn(file, {"-p", "in.raw", "out"});
  EXPECT_EQ(split->exit_code, 0);
  EXPECT_EQ(split->out, kBanner + "\n  1 plots read, 1 files written.\n\n OK\n");
  EXPECT_EQ(split->File("out1"), RunOn(file, {"-c", "in.raw", "out"})->File("out"));
}

// ---- the output check, usage ----

TEST(PlotsOutputs, EveryOutputIsCheckedBeforeAnyIsWritten) {
  const std::string refusal =
      "\n ERROR: Output file already exist.\n"
      "\n        Use the option 'o' to overwrite it automatically.\n"
      "\n        Example:  tracemill.exe -po in.raw out.raw  .\n";
  const std::string file = ReadFile(NgspiceFile("sweep_binary.raw"));
  // Split: the third name exists; no file is written without o.
  {
    TempDir dir;
    WriteFile(dir.File("in.raw"), file);
    WriteFile(dir.File("out3.raw"), "old");
    const auto refused = RunTool(dir.path(), {"-p", "in.raw", "out.raw"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, kBanner + refusal);
    EXPECT_FALSE(testing::Exists(dir.File("out1.raw")));
    EXPECT_EQ(ReadFile(dir.File("out3.raw")), "old");
    const auto overwritten = RunTool(dir.path(), {"-po", "in.raw", "out.raw"});
    EXPECT_EQ(overwritten.exit_code, 0);
    EXPECT_NE(ReadFile(dir.File("out3.raw")), "old");
  }
  // Join: the destination exists.
  {
    TempDir dir;
    WriteFile(dir.File("in.raw"), file);
    WriteFile(dir.File("joined.raw"), "old");
    const auto refused = RunTool(dir.path(), {"-pj", "in.raw", "joined.raw"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, kBanner + refusal);
    EXPECT_EQ(ReadFile(dir.File("joined.raw")), "old");
    EXPECT_EQ(RunTool(dir.path(), {"-pjo", "in.raw", "joined.raw"}).exit_code, 0);
    EXPECT_NE(ReadFile(dir.File("joined.raw")), "old");
  }
  // A split whose numbered name is the source would read its later plots
  // from what it wrote over them: refused, o or not.
  {
    TempDir dir;
    WriteFile(dir.File("out2.raw"), file);
    const auto refused = RunTool(dir.path(), {"-po", "out2.raw", "out.raw"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.out, kBanner + "\nERROR: An output file is the source:>>>out2.raw<<<\n");
    EXPECT_FALSE(testing::Exists(dir.File("out1.raw")));
    EXPECT_EQ(ReadFile(dir.File("out2.raw")), file);
  }
  // A join into its source reads the source whole first.
  {
    TempDir dir;
    WriteFile(dir.File("in.raw"), file);
    EXPECT_EQ(RunTool(dir.path(), {"-pjo", "in.raw", "in.raw"}).exit_code, 0);
    EXPECT_EQ(RunTool(dir.path(), {"-i", "in.raw"}).out.find("PLOTS"), std::string::npos);
  }
}

TEST(PlotsOutputs, SourcesThatAreRefusedAndUsageErrors) {
  const auto usage = RunOn("", {"-p", "in.raw"});
  EXPECT_EQ(usage->exit_code, 4);
  EXPECT_NE(usage->out.find("\nUsage: \n"), std::string::npos);
  for (const char* letters : {"-p", "-pj"}) {
    const auto invalid = RunOn("Title: no marker\n", {letters, "in.raw", "out.raw"});
    EXPECT_EQ(invalid->exit_code, 1) << letters;
    EXPECT_EQ(invalid->out, kBanner + "\nERROR 1: Not a vaild raw file\n") << letters;
    const auto missing = RunTool(invalid->dir.path(), {letters, "none.raw", "out.raw"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.out, kBanner + "\nERROR: Couldn't open file:>>>none.raw<<<\n");
  }
}

// ---- join ----

// The three runs of a sweep become the three sweeps of one file: plot 1's
// header with the total count, each sweep the plot it came from; equalize
// and a per-sweep export then take them sweep by sweep, as they take each
// plot alone.
TEST(PlotsJoin, TheRunsOfASweepBecomeSweepsOfOneFile) {
  const std::vector<std::string> twins = CutPlots(ReadFile(NgspiceFile("sweep_ascii.raw")));
  for (const char* form : {"binary", "ascii"}) {
    SCOPED_TRACE(form);
    const std::string file = ReadFile(NgspiceFile(std::string("sweep_") + form + ".raw"));
    const std::vector<std::string> plots = CutPlots(file);
    const auto joined = RunOn(file, {"-pja", "in.raw", "joined.raw"});
    EXPECT_EQ(joined->exit_code, 0);
    EXPECT_EQ(joined->out, kBanner + "\n  3 of 3 plots joined, 231 points.\n\n OK\n");
    const std::string text = joined->File("joined.raw");

    // Plot 1's header as -ca writes it, with the count of all three.
    const std::string plot1 = RunOn(plots[0], {"-ca", "in.raw", "out.raw"})->File("out.raw");
    const std::string header1 = plot1.substr(0, plot1.find("Values:\n") + 8);
    const std::string count1 = "\nNo. Points: 77\n";
    ASSERT_NE(header1.find(count1), std::string::npos);
    const std::string header = header1.substr(0, header1.find(count1)) + "\nNo. Points: 231\n" +
                               header1.substr(header1.find(count1) + count1.size());
    EXPECT_EQ(text.substr(0, header.size()), header);

    // Each sweep the plot it came from, as its ASCII twin has it.
    const RawNumbers numbers = ParseAsciiNumbers(text);
    ASSERT_EQ(numbers.points.size(), 231u);
    for (std::size_t k = 0; k < 3; ++k) {
      ExpectPointsNear(numbers, 77 * k, ParseAsciiNumbers(twins[k]));
    }
    const auto info = RunOn(text, {"-i", "in.raw"});
    EXPECT_NE(info->out.find(" Num. of x-axis sweeps : 3\n"), std::string::npos) << info->out;

    // From the binary source, the binary join is the same file in binary form.
    const auto binary = RunOn(file, {"-pj", "in.raw", "joined.raw"});
    EXPECT_EQ(binary->exit_code, 0);
    if (std::string(form) == "binary") {
      EXPECT_EQ(RunOn(binary->File("joined.raw"), {"-ca", "in.raw", "out.raw"})->File("out.raw"),
                text);
    }

    // Equalize and the per-sweep export take the binary joined file sweep by
    // sweep as they take what -c writes of each plot alone.
    const std::string joined_binary = binary->File("joined.raw");
    const auto equalized = RunOn(joined_binary, {"-ea", "in.raw", "eq.raw", "11"});
    const RawNumbers grid = ParseAsciiNumbers(equalized->File("eq.raw"));
    ASSERT_EQ(grid.points.size(), 33u);
    const auto exported = RunOn(joined_binary, {"-xs0", "in.raw", "out.txt", "", "", "", "*"});
    EXPECT_EQ(exported->exit_code, 0);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string alone = RunOn(plots[k], {"-c", "in.raw", "out.raw"})->File("out.raw");
      const RawNumbers alone_grid =
          ParseAsciiNumbers(RunOn(alone, {"-ea", "in.raw", "eq.raw", "11"})->File("eq.raw"));
      ASSERT_EQ(alone_grid.points.size(), 11u);
      for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(grid.points[11 * k + i], alone_grid.points[i]);
      const std::string txt = "out" + std::to_string(k + 1) + ".txt";
      EXPECT_EQ(exported->File(txt),
                RunOn(alone, {"-x0", "in.raw", "out.txt", "", "", "", "*"})->File("out.txt"))
          << txt;
    }
  }
}

// A plot whose variables differ from plot 1's, or whose x axis starts
// elsewhere, is skipped with a line; the others are joined.
// A source read from a pipe is copied once into its own work file; the join
// writes the joined plots into another, so neither overwrites the other.
TEST(PlotsJoin, SplitAndJoinOfAPipedSourceAreThoseOfTheFile) {
  const std::string file = ReadFile(NgspiceFile("sweep_binary.raw"));
  for (const char* command : {"-pj", "-pa"}) {
    SCOPED_TRACE(command);
    const auto plain = RunOn(file, {command, "in.raw", "out.raw"});
    TempDir piped;
    const testing::RunResult r = testing::RunToolFed(piped.path(), {command, "-", "out.raw"}, file);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, plain->out);
    for (const char* name : {"out.raw", "out1.raw", "out3.raw"}) {
      EXPECT_EQ(testing::Exists(piped.File(name)), testing::Exists(plain->dir.File(name))) << name;
      if (testing::Exists(plain->dir.File(name))) {
        EXPECT_EQ(ReadFile(piped.File(name)), plain->File(name)) << name;
      }
    }
    EXPECT_EQ(ReadFile(piped.File("tmp$x$y%z&_5.tmp")), file);
  }
}

TEST(PlotsJoin, PlotsThatCannotFollowPlot1AreSkipped) {
  const auto four = RunOn(ReadFile(VarCountsFile()), {"-pja", "in.raw", "joined.raw"});
  EXPECT_EQ(four->exit_code, 0);
  EXPECT_EQ(four->out, kBanner +
                           "  plot 3 skipped: its variables differ from plot 1's.\n"
                           "  plot 4 skipped: its x axis starts elsewhere.\n"
                           "\n  2 of 4 plots joined, 6 points.\n\n OK\n");
  const RawNumbers numbers = ParseAsciiNumbers(four->File("joined.raw"));
  const std::vector<std::vector<double>> want = {{0, 0},  {1e-3, 1},  {2e-3, 2},
                                                 {0, 10}, {1e-3, 11}, {2e-3, 12}};
  ASSERT_EQ(numbers.points.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(numbers.points[k][0].real(), want[k][0]);
    EXPECT_EQ(numbers.points[k][1].real(), want[k][1]);
  }
  EXPECT_NE(four->File("joined.raw").find("\nNo. Points: 6\n"), std::string::npos);

  // The batch run's three analyses have three sets of variables: plot 1
  // alone is joined, which is what -c writes of it.
  const std::string batch = ReadFile(NgspiceFile("batch_binary.raw"));
  const auto joined = RunOn(batch, {"-pj", "in.raw", "joined.raw"});
  EXPECT_EQ(joined->out, kBanner +
                             "  plot 2 skipped: its variables differ from plot 1's.\n"
                             "  plot 3 skipped: its variables differ from plot 1's.\n"
                             "\n  1 of 3 plots joined, 21 points.\n\n OK\n");
  EXPECT_EQ(joined->File("joined.raw"),
            RunOn(CutPlots(batch)[0], {"-c", "in.raw", "out.raw"})->File("out.raw"));
  // The operating points start at three supply values.
  const auto op = RunOn(ReadFile(NgspiceFile("op3_binary.raw")), {"-pj", "in.raw", "joined.raw"});
  EXPECT_EQ(op->out, kBanner +
                         "  plot 2 skipped: its x axis starts elsewhere.\n"
                         "  plot 3 skipped: its x axis starts elsewhere.\n"
                         "\n  1 of 3 plots joined, 1 points.\n\n OK\n");
}

// ---- the values of binary files with more after their points ----

// ngspice's binary files of several plots, and a binary file with a text
// block after its points, hold double-width values that the flags do not
// announce: converted to ASCII they give their ASCII twins' values, plot 1
// by -ca, every plot by -pa.
TEST(PlotsValues, BinaryFilesWithMoreAfterTheirPointsGiveTheirAsciiTwinsValues) {
  const struct {
    std::string binary;
    std::string ascii;
  } twins[] = {
      {ReadFile(NgspiceFile("noise2_binary.raw")), ReadFile(NgspiceFile("noise2_ascii.raw"))},
      {ReadFile(NgspiceFile("op3_binary.raw")), ReadFile(NgspiceFile("op3_ascii.raw"))},
      {ReadFile(NgspiceFile("tran_binary.raw")) +
           "\nSensitivity of v(out):\n  r1   -4.72e-04\n  c1   -1.11e+03\n",
       ReadFile(NgspiceFile("tran_ascii.raw"))},
  };
  for (const auto& twin : twins) {
    const std::vector<std::string> plots = CutPlots(twin.ascii);
    SCOPED_TRACE(plots[0].substr(0, plots[0].find('\n')));
    const auto converted = RunOn(twin.binary, {"-ca", "in.raw", "out.raw"});
    EXPECT_EQ(converted->exit_code, 0);
    const RawNumbers first = ParseAsciiNumbers(converted->File("out.raw"));
    const RawNumbers want = ParseAsciiNumbers(plots[0]);
    EXPECT_EQ(first.points.size(), want.points.size());
    ExpectPointsNear(first, 0, want);
    const auto split = RunOn(twin.binary, {"-pa", "in.raw", "out.raw"});
    for (std::size_t k = 0; k < plots.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const RawNumbers got = ParseAsciiNumbers(split->File("out" + std::to_string(k + 1) + ".raw"));
      const RawNumbers plot = ParseAsciiNumbers(plots[k]);
      EXPECT_EQ(got.names, plot.names);
      EXPECT_EQ(got.points.size(), plot.points.size());
      ExpectPointsNear(got, 0, plot);
    }
  }
}

// ---- ngspice reads what -p writes ----

TEST(PlotsNgspice, NgspiceLoadsEverySplitAndJoinedOutput) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  // The output and the ASCII twin numbers it must hold.
  struct Loaded {
    std::string what;
    std::string output;
    RawNumbers want;
  };
  std::vector<Loaded> loads;
  for (const auto& [name, count] : testing::kNgspicePlotFiles) {
    const std::vector<std::string> twins = CutPlots(ReadFile(NgspiceFile(name + "_ascii.raw")));
    // Binary outputs of the binary file (in double width) and ASCII outputs
    // of either.
    const std::pair<const char*, const char*> runs[] = {
        {"_binary.raw", "-p"}, {"_binary.raw", "-pa"}, {"_ascii.raw", "-pa"}};
    for (const auto& [form, letters] : runs) {
      const auto split = RunOn(ReadFile(NgspiceFile(name + form)), {letters, "in.raw", "out.raw"});
      for (int k = 0; k < count; ++k) {
        const std::string out = "out" + std::to_string(k + 1) + ".raw";
        loads.push_back({name + form + " " + letters + " " + out, split->File(out),
                         ParseAsciiNumbers(twins[k])});
      }
    }
  }
  const std::vector<std::string> sweeps = CutPlots(ReadFile(NgspiceFile("sweep_ascii.raw")));
  RawNumbers all = ParseAsciiNumbers(sweeps[0]);
  for (std::size_t k = 1; k < sweeps.size(); ++k) {
    const RawNumbers more = ParseAsciiNumbers(sweeps[k]);
    all.points.insert(all.points.end(), more.points.begin(), more.points.end());
  }
  const std::pair<const char*, const char*> joins[] = {
      {"sweep_binary.raw", "-pj"}, {"sweep_binary.raw", "-pja"}, {"sweep_ascii.raw", "-pja"}};
  for (const auto& [file, letters] : joins) {
    const auto joined = RunOn(ReadFile(NgspiceFile(file)), {letters, "in.raw", "j.raw"});
    loads.push_back({std::string(file) + " " + letters, joined->File("j.raw"), all});
  }

  for (const Loaded& load : loads) {
    SCOPED_TRACE(load.what);
    TempDir dir;
    WriteFile(dir.File("load.raw"), load.output);
    auto vectors = testing::NgspicePrintAll(dir.path(), "load.raw");
    ASSERT_EQ(vectors.size(), load.want.names.size()) << ReadFile(dir.File("print.out"));
    int mismatches = 0;
    for (std::size_t v = 0; v < load.want.names.size(); ++v) {
      // The heads of ngspice's table hold 15 characters of a name.
      const std::string& name = load.want.names[v];
      auto found = vectors.find(name);
      if (found == vectors.end()) found = vectors.find(name.substr(0, 15));
      ASSERT_NE(found, vectors.end()) << name;
      const auto& printed = found->second;
      ASSERT_EQ(printed.size(), load.want.points.size()) << name;
      for (std::size_t k = 0; k < printed.size(); ++k) {
        const std::complex<double> want = load.want.points[k][v];
        // The scale is compared by its real part: ngspice leaves the
        // imaginary part of an AC frequency undefined.
        if (!testing::Near(printed[k].real(), want.real()) ||
            (v > 0 && !testing::Near(printed[k].imag(), want.imag()))) {
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
}  // namespace tracemill
