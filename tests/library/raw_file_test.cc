// The library's reader: plots, variables and values of the files ngspice
// made (binary and ASCII twins against the numbers of the ASCII text read
// apart from the program), blocks against one whole read, the cleaned view
// and sweeps against the commands' clean-up pass, data sections cut short,
// refusals with the program's message and exit code, and a reading that
// leaves no file behind.
#include <gtest/gtest.h>
#include <tracemill/raw_file.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ngspice_fixture.h"
#include "numbers/format.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::RawNumbers;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Every value of `plot` in `view`, point after point, read in one block.
std::vector<double> ReadAll(const Plot& plot, View view = View::kStored) {
  std::vector<std::size_t> all(plot.variables().size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  PointReader reader(plot, all, view);
  const std::int64_t count = plot.points(view);
  std::vector<double> values(static_cast<std::size_t>(count) * reader.stride() + 1);
  const std::size_t got = reader.read(values.data(), static_cast<std::size_t>(count) + 1);
  EXPECT_EQ(static_cast<std::int64_t>(got), count);
  values.resize(got * reader.stride());
  return values;
}

// The numbers of an ASCII file's points as ReadAll lays them out.
std::vector<double> Flatten(const RawNumbers& numbers) {
  std::vector<double> values;
  for (const auto& point : numbers.points) {
    for (const auto& value : point) {
      values.push_back(value.real());
      if (numbers.complex) values.push_back(value.imag());
    }
  }
  return values;
}

// The values agree; `skip_every`, when not 0, leaves out the second value of
// every stretch of that many (the imaginary part of a complex plot's x, which
// ngspice fills with whatever its memory holds, in each file another).
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want,
                const std::string& what, std::size_t skip_every = 0) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (skip_every != 0 && i % skip_every == 1) continue;
    ASSERT_TRUE(testing::Near(got[i], want[i]))
        << what << ": value " << i << " is " << got[i] << ", the text says " << want[i];
  }
}

// The files of ngspice by name, and the plots each holds.
std::vector<std::pair<std::string, int>> NgspiceNames() {
  std::vector<std::pair<std::string, int>> names;
  for (const std::string& analysis : testing::kNgspiceAnalyses) names.push_back({analysis, 1});
  for (const auto& file : testing::kNgspicePlotFiles) names.push_back(file);
  return names;
}

TEST(RawFileReader, NgspiceTwinsGiveTheValuesOfTheText) {
  for (const auto& [name, plots] : NgspiceNames()) {
    const std::string ascii_path = NgspiceFile(name + "_ascii.raw");
    const std::vector<std::string> cut = testing::CutPlots(ReadFile(ascii_path));
    ASSERT_EQ(static_cast<int>(cut.size()), plots) << name;
    const RawFile ascii(ascii_path);
    const RawFile binary(NgspiceFile(name + "_binary.raw"));
    ASSERT_EQ(ascii.plot_count(), static_cast<std::size_t>(plots)) << name;
    ASSERT_EQ(binary.plot_count(), static_cast<std::size_t>(plots)) << name;
    for (int k = 0; k < plots; ++k) {
      const RawNumbers numbers = testing::ParseAsciiNumbers(cut[k]);
      const std::string what = name + " plot " + std::to_string(k + 1);
      for (const RawFile* file : {&ascii, &binary}) {
        const Plot plot = file->plot(static_cast<std::size_t>(k));
        EXPECT_EQ(plot.number(), k + 1);
        EXPECT_EQ(plot.complex(), numbers.complex) << what;
        EXPECT_EQ(plot.binary(), file == &binary) << what;
        ASSERT_EQ(plot.variables().size(), numbers.names.size()) << what;
        for (std::size_t v = 0; v < numbers.names.size(); ++v) {
          EXPECT_EQ(plot.variables()[v].index, v);
          EXPECT_EQ(plot.variables()[v].name, numbers.names[v]) << what;
        }
        EXPECT_EQ(plot.declared_points(), static_cast<std::int64_t>(numbers.points.size()));
        EXPECT_EQ(plot.present_points(), plot.declared_points()) << what;
        EXPECT_TRUE(plot.warnings().empty()) << what;
        ExpectNear(ReadAll(plot), Flatten(numbers), what,
                   numbers.complex ? 2 * numbers.names.size() : 0);
      }
      // ngspice writes real binary values as doubles and says only "real".
      const Plot plot = binary.plot(static_cast<std::size_t>(k));
      EXPECT_EQ(plot.value_bytes(), numbers.complex ? 16 : 8) << what;
      EXPECT_EQ(plot.double_width_detected(), !numbers.complex) << what;
      EXPECT_EQ(ascii.plot(static_cast<std::size_t>(k)).value_bytes(), 0);
    }
  }
}

TEST(RawFileReader, HeaderFacts) {
  const RawFile file(NgspiceFile("ac_binary.raw"));
  const Plot plot = file.plot(0);
  const std::string text = ReadFile(NgspiceFile("ac_binary.raw"));
  const auto after = [&](const std::string& keyword) {
    const std::size_t at = text.find(keyword) + keyword.size() + 1;
    return text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_EQ(plot.title(), after("Title:"));
  EXPECT_EQ(plot.date(), after("Date:"));
  EXPECT_EQ(plot.plot_name(), after("Plotname:"));
  EXPECT_EQ(plot.flags(), after("Flags:"));
  EXPECT_EQ(plot.variables()[0].name, "frequency");
  EXPECT_EQ(plot.variables()[0].type, "frequency");
  EXPECT_EQ(plot.variables()[0].further, "grid=3");
  EXPECT_FALSE(file.utf16());
  EXPECT_THROW(file.plot(1), std::out_of_range);
}

TEST(RawFileReader, FindsVariablesAsTheExportFindsSignals) {
  testing::RawSpec spec;
  spec.variables = {{"time", "time"}, {"v(out)", "voltage"}, {"V(in)", "voltage"},
                    {"v(IN)", "voltage"}};
  TempDir dir;
  WriteFile(dir.File("a.raw"), testing::RealRawFile(spec, {{0, 1, 2, 3}}));
  const Plot plot = RawFile(dir.File("a.raw")).plot(0);
  EXPECT_EQ(plot.find("v(out)"), 1u);
  EXPECT_EQ(plot.find("V(OUT)"), 1u);       // the one name but for case
  EXPECT_EQ(plot.find("V(in)"), 2u);        // exact before alike
  EXPECT_EQ(plot.find("v(in)"), std::nullopt);  // two alike
  EXPECT_EQ(plot.find("v(x)"), std::nullopt);
  EXPECT_EQ(plot.find("3"), 3u);  // a number, as for the export
  EXPECT_EQ(plot.find("4"), std::nullopt);
}

TEST(RawFileReader, BlocksAndSeeksGiveTheWholeRead) {
  for (const std::string name : {"tran_binary.raw", "tran_ascii.raw", "ac_binary.raw"}) {
    const Plot plot = RawFile(NgspiceFile(name)).plot(0);
    for (const View view : {View::kStored, View::kCleaned}) {
      const std::vector<double> whole = ReadAll(plot, view);
      const std::vector<std::size_t> columns = {2, 0, 2};
      PointReader reader(plot, columns, view);
      const std::size_t stride = reader.stride();
      const std::size_t per_value = plot.complex() ? 2 : 1;
      const std::size_t all_stride = plot.variables().size() * per_value;
      ASSERT_EQ(stride, columns.size() * per_value);
      // The chosen columns of the whole read, point after point.
      std::vector<double> want;
      for (std::size_t p = 0; p < whole.size() / all_stride; ++p) {
        for (std::size_t c : columns) {
          for (std::size_t part = 0; part < per_value; ++part) {
            want.push_back(whole[p * all_stride + c * per_value + part]);
          }
        }
      }
      for (const std::size_t block : {1, 7, 1000}) {
        reader.seek(0);
        std::vector<double> got, buffer(block * stride);
        for (std::size_t n; (n = reader.read(buffer.data(), block)) > 0;) {
          got.insert(got.end(), buffer.begin(), buffer.begin() + n * stride);
        }
        EXPECT_EQ(got, want) << name << " in blocks of " << block;
        EXPECT_EQ(reader.position(), plot.points(view));
      }
      // A read from point 5 on, after a move forward and one back.
      reader.seek(9);
      reader.seek(5);
      std::vector<double> tail(3 * stride);
      ASSERT_EQ(reader.read(tail.data(), 3), 3u);
      EXPECT_TRUE(std::equal(tail.begin(), tail.end(), want.begin() + 5 * stride)) << name;
    }
  }
}

// Binary files of over a megabyte, larger than the reader's buffer, with
// points that straddle its refills: singles (a transient whose times carry
// the sign mark on every seventh point), doubles and complex values, their
// x repeated now and then, going back now and then, and returning to the
// first x (a new sweep). Each read, of interleaved points and into a buffer
// per column, in blocks of any size, gives the stored values the file was
// written with, and the cleaned values the text twin of the file gives
// point by point.
TEST(RawFileReader, LargeBinaryFilesReadInBlocksAsWritten) {
  struct Form {
    const char* plotname;
    const char* flags;
    int points;
  };
  const Form kForms[] = {{"Transient Analysis", "real", 60000},
                         {"DC transfer characteristic", "real double", 40000},
                         {"AC Analysis", "complex", 30000}};
  TempDir dir;
  for (const Form& form : kForms) {
    const bool complex = std::string(form.flags) == "complex";
    const bool transient = std::string(form.plotname) == "Transient Analysis";
    testing::RawSpec spec;
    spec.plotname = form.plotname;
    spec.flags = form.flags;
    spec.variables = {{"x", "time"}, {"a", "voltage"}, {"b", "voltage"}, {"c", "current"}};
    // Values a single holds exactly; stored[k] the point's parts as read.
    std::vector<std::vector<double>> rows, stored;
    for (int k = 0; k < form.points; ++k) {
      double x = (k % 20000) * 0.5 + 1.0;
      if (k % 50 == 49) x = std::fabs(rows.back()[0]);          // a repeat
      if (k % 97 == 96) x = std::fabs(rows.back()[0]) - 0.25;  // a step back
      const bool marked = transient && k % 7 == 3;
      std::vector<double> row = {marked ? -x : x}, parts = {transient ? x : row[0]};
      if (complex) parts.push_back(0.0);
      for (int v = 1; v <= (complex ? 6 : 3); ++v) {
        const double value = (k % 1000) * 0.25 - v * 3.0;
        row.push_back(value);
        parts.push_back(value);
      }
      rows.push_back(row);
      stored.push_back(parts);
    }
    const auto write = [&](bool binary) {
      spec.binary = binary;
      const std::string path = dir.File(std::string(form.flags) + (binary ? ".raw" : ".txt"));
      WriteFile(path, complex ? testing::ComplexRawFile(spec, rows)
                              : testing::RealRawFile(spec, rows));
      return path;
    };
    const Plot plot = RawFile(write(true)).plot(0);
    const Plot text = RawFile(write(false)).plot(0);
    ASSERT_EQ(plot.present_points(), form.points) << form.flags;
    ASSERT_EQ(plot.points(View::kCleaned), text.points(View::kCleaned)) << form.flags;
    ASSERT_LT(plot.points(View::kCleaned), form.points) << form.flags;
    const std::size_t per = complex ? 2 : 1;
    const std::size_t width = per * spec.variables.size();
    const std::vector<double> cleaned = ReadAll(text, View::kCleaned);
    const std::vector<std::size_t> columns = {3, 0, 1};
    for (const View view : {View::kStored, View::kCleaned}) {
      // Part `part` of column c of point i of the view, as it should read.
      const auto want = [&](std::size_t i, std::size_t c, std::size_t part) {
        const std::size_t value = columns[c] * per + part;
        return view == View::kStored ? stored[i][value] : cleaned[i * width + value];
      };
      const std::string what = std::string(form.flags) +
                               (view == View::kStored ? " stored" : " cleaned");
      for (const std::size_t block : {std::size_t{1}, std::size_t{4099},
                                      static_cast<std::size_t>(form.points)}) {
        PointReader points(plot, columns, view);
        PointReader apart(plot, columns, view);
        std::vector<double> buffer(block * points.stride());
        std::vector<std::vector<double>> own(columns.size(), std::vector<double>(block * per));
        std::vector<double*> outs;
        for (auto& column : own) outs.push_back(column.data());
        std::size_t at = 0;
        for (std::size_t n; (n = points.read(buffer.data(), block)) > 0; at += n) {
          ASSERT_EQ(apart.read_columns(outs.data(), block), n) << what;
          for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
              for (std::size_t part = 0; part < per; ++part) {
                ASSERT_EQ(buffer[(i * columns.size() + c) * per + part], want(at + i, c, part))
                    << what << " block " << block << " point " << at + i;
                ASSERT_EQ(own[c][i * per + part], want(at + i, c, part))
                    << what << " block " << block << " point " << at + i;
              }
            }
          }
        }
        EXPECT_EQ(static_cast<std::int64_t>(at), plot.points(view)) << what;
        EXPECT_EQ(apart.read_columns(outs.data(), block), 0u) << what;
      }
    }
  }
}

// Far moves of text points and of the cleaned view start from the marks
// of the plot's pass: each point read after a move is the one a reading from
// the start finds there, forward and back, across the marks.
TEST(RawFileReader, FarSeeksReadWhatAWholeReadFinds) {
  // Every x but the first twice (the repeat is dropped; so is the point at
  // each mark), and the second value the point's stored index.
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < 150001; ++k) {
    rows.push_back({((k + 1) / 2) * 1e-6, static_cast<double>(k)});
  }
  testing::RawSpec spec;
  spec.points = static_cast<int>(rows.size());
  TempDir dir;
  for (const bool binary : {false, true}) {
    spec.binary = binary;
    WriteFile(dir.File("f.raw"), testing::RealRawFile(spec, rows));
    const Plot plot = RawFile(dir.File("f.raw")).plot(0);
    EXPECT_EQ(plot.points(View::kCleaned), 75001);
    for (const View view : {View::kStored, View::kCleaned}) {
      PointReader reader(plot, {1}, view);
      for (const std::int64_t to : {140000, 70000, 65535, 65536, 131072, 3, 75000, 150000}) {
        reader.seek(to);
        EXPECT_EQ(reader.position(), std::min(to, plot.points(view)));
        double value = -1;
        const std::size_t got = reader.read(&value, 1);
        const std::int64_t stored = view == View::kStored ? to : std::max<std::int64_t>(2 * to - 1, 0);
        if (stored >= static_cast<std::int64_t>(rows.size())) {
          EXPECT_EQ(got, 0u) << to;
        } else {
          ASSERT_EQ(got, 1u) << to;
          EXPECT_EQ(value, static_cast<double>(stored)) << (binary ? "binary " : "text ") << to;
        }
      }
    }
  }
}

// A stepped transient: the clean-up rule drops a repeated x and one that
// does not grow; the first x again starts a sweep.
TEST(RawFileReader, CleanedViewAndSweepsAreTheCommands) {
  testing::RawSpec spec;
  const std::vector<std::vector<double>> rows = {
      {0, 1}, {1, 2}, {1, 3}, {2, 4}, {1.5, 5}, {0, 6}, {0, 7}, {1, 8}, {3, 9}};
  for (const bool binary : {false, true}) {
    spec.binary = binary;
    spec.points = static_cast<int>(rows.size());
    const std::string content = testing::RealRawFile(spec, rows);
    TempDir dir;
    WriteFile(dir.File("s.raw"), content);
    const Plot plot = RawFile(dir.File("s.raw")).plot(0);
    EXPECT_EQ(plot.points(View::kStored), 9);
    EXPECT_EQ(plot.points(View::kCleaned), 6);
    std::vector<double> kept = ReadAll(plot, View::kCleaned);
    EXPECT_EQ(kept, (std::vector<double>{0, 1, 1, 2, 2, 4, 0, 6, 1, 8, 3, 9}));
    const auto ranges = [](const std::vector<Sweep>& sweeps) {
      std::vector<std::int64_t> flat;
      for (const Sweep& s : sweeps) flat.insert(flat.end(), {s.start, s.stop});
      return flat;
    };
    EXPECT_EQ(ranges(plot.sweeps(View::kCleaned)), (std::vector<std::int64_t>{0, 3, 3, 6}));
    EXPECT_EQ(ranges(plot.sweeps(View::kStored)), (std::vector<std::int64_t>{0, 5, 5, 9}));
    // The commands' own pass over the same file.
    const testing::TakenInput taken = testing::TakeInput(content);
    EXPECT_EQ(taken.sweeps, (SweepTable{0, 3, 6}));
  }
  // The stepped example: its sweeps as the commands count them.
  const Plot stepped = RawFile(std::string(TRACEMILL_SOURCE_DIR) + "/examples/stepped.raw").plot(0);
  const testing::TakenInput taken =
      testing::TakeInput(ReadFile(std::string(TRACEMILL_SOURCE_DIR) + "/examples/stepped.raw"));
  const std::vector<Sweep> sweeps = stepped.sweeps();
  ASSERT_EQ(sweeps.size() + 1, taken.sweeps.size());
  ASSERT_GT(sweeps.size(), 1u);
  for (std::size_t k = 0; k < sweeps.size(); ++k) {
    EXPECT_EQ(sweeps[k].start, taken.sweeps[k]);
    EXPECT_EQ(sweeps[k].stop, taken.sweeps[k + 1]);
  }
}

// The binary tran file cut in its 31st point, and its ASCII twin cut in
// the line of a value: whole points only, and the program's warning.
TEST(RawFileReader, FileCutShortGivesTheWarning) {
  TempDir dir;
  const std::string binary = ReadFile(NgspiceFile("tran_binary.raw"));
  const std::size_t data = binary.find("Binary:\n") + 8;
  const std::size_t point = 4 * 8;  // four variables, doubles
  WriteFile(dir.File("b.raw"), binary.substr(0, data + 30 * point + 12));
  const std::string ascii = ReadFile(NgspiceFile("tran_ascii.raw"));
  std::size_t at = ascii.find("\n 30\t");
  WriteFile(dir.File("a.raw"), ascii.substr(0, at + 12));
  const RawNumbers numbers = testing::ReadAsciiNumbers(NgspiceFile("tran_ascii.raw"));
  for (const std::string name : {"b.raw", "a.raw"}) {
    const Plot plot = RawFile(dir.File(name)).plot(0);
    EXPECT_EQ(plot.declared_points(), 77);
    EXPECT_EQ(plot.present_points(), 30) << name;
    EXPECT_EQ(plot.warnings(),
              std::vector<std::string>{
                  "\n WARNING: the data section holds 30 points; the header declares 77\n"})
        << name;
    RawNumbers head = numbers;
    head.points.resize(30);
    ExpectNear(ReadAll(plot), Flatten(head), name);
  }
  // A last plot that holds more than it declares, and the program's run
  // on it, which prints the same warning.
  std::string more = binary;
  more.replace(more.find("No. Points: 77"), 14, "No. Points: 70");
  WriteFile(dir.File("more.raw"), more);
  const Plot longer = RawFile(dir.File("more.raw")).plot(0);
  EXPECT_EQ(longer.present_points(), 77);
  ASSERT_EQ(longer.warnings().size(), 1u);
  EXPECT_EQ(longer.warnings()[0],
            "\n WARNING: the data section holds 77 points; the header declares 70\n");
  TempDir run_dir;
  const testing::RunResult run =
      testing::RunTool(run_dir.path(), {"-c", dir.File("more.raw"), "out.raw"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find(longer.warnings()[0] + "\n OK\n"), std::string::npos) << run.out;

  // A file of one point.
  const std::string one = binary.substr(0, data + point);
  std::string declared_one = one;
  declared_one.replace(declared_one.find("No. Points: 77"), 14, "No. Points: 1 ");
  WriteFile(dir.File("one.raw"), declared_one);
  const Plot plot = RawFile(dir.File("one.raw")).plot(0);
  EXPECT_EQ(plot.present_points(), 1);
  EXPECT_TRUE(plot.warnings().empty());
  RawNumbers first = numbers;
  first.points.resize(1);
  ExpectNear(ReadAll(plot), Flatten(first), "one point");
  EXPECT_EQ(plot.sweeps().size(), 1u);
}

TEST(RawFileReader, LaterPlotsWarnUnderTheirNumber) {
  // The second plot of batch, its points cut: the third is lost with them.
  TempDir dir;
  const std::vector<std::string> cut = testing::CutPlots(ReadFile(NgspiceFile("batch_binary.raw")));
  const std::size_t data = cut[1].find("Binary:\n") + 8;
  const std::size_t point = 4 * 8;  // ngspice's DC sweep: four variables, doubles
  // (3 points and 4 bytes would be 5 points at single width, which the
  // program takes.)
  WriteFile(dir.File("p.raw"), cut[0] + cut[1].substr(0, data + 3 * point + 8));
  const RawFile file(dir.File("p.raw"));
  ASSERT_EQ(file.plot_count(), 2u);
  const Plot second = file.plot(1);
  ASSERT_EQ(second.variables().size(), 4u);
  EXPECT_EQ(second.warnings(),
            std::vector<std::string>{Format("\n WARNING: plot 2: the data section holds 3 points; "
                                            "the header declares %ld\n",
                                            second.declared_points())});
}

// Each refusal is the program's: its message ends the output of -i on the
// same file, with the same exit code.
TEST(RawFileReader, RefusalsAreTheProgramsErrors) {
  TempDir dir;
  testing::RawSpec spec;
  spec.points = 2;
  std::string listed = testing::RealRawFile(spec, {{0, 1}, {1, 2}});
  listed.replace(listed.find("No. Variables: 2"), 16, "No. Variables: 3");
  WriteFile(dir.File("listed.raw"), listed);
  WriteFile(dir.File("none.raw"), "just some text\n");
  std::string step = testing::RealRawFile(spec, {{0, 1}, {1, 2}});
  step.replace(step.rfind("\t2"), 2, "\t2 3");
  WriteFile(dir.File("step.raw"), step);
  std::filesystem::create_directory(dir.File("dir.raw"));
  for (const std::string name :
       {"missing.raw", "listed.raw", "none.raw", "step.raw", "dir.raw"}) {
    std::optional<Error> error;
    try {
      const RawFile file(dir.File(name));
      ReadAll(file.plot(0));
    } catch (const Error& e) {
      error = e;
    }
    ASSERT_TRUE(error) << name;
    TempDir run_dir;
    const testing::RunResult run = testing::RunTool(run_dir.path(), {"-i", dir.File(name)});
    EXPECT_EQ(error->exit_code(), run.exit_code) << name;
    EXPECT_GE(error->message().size(), 10u);
    EXPECT_TRUE(run.out.ends_with(error->message())) << name << ": " << error->message();
    EXPECT_EQ(error->note(), run.err) << name;
    EXPECT_STREQ(error->what(), error->message().c_str());
  }
}

TEST(RawFileReader, ReadingWritesNothing) {
  TempDir sources, cwd;
  for (const std::string name : {"tran_ascii.raw", "sweep_binary.raw"}) {
    WriteFile(sources.File(name), ReadFile(NgspiceFile(name)));
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  for (const std::string name : {"tran_ascii.raw", "sweep_binary.raw"}) {
    const RawFile file(sources.File(name));
    for (std::size_t k = 0; k < file.plot_count(); ++k) {
      const Plot plot = file.plot(k);
      ReadAll(plot, View::kCleaned);
      plot.sweeps(View::kStored);
      plot.warnings();
    }
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sources.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

// Files opened apart read alike from threads of their own, all at once.
TEST(RawFileReader, SeparateFilesReadFromThreadsAtOnce) {
  const std::string path = NgspiceFile("tran_ascii.raw");
  const std::vector<double> want = ReadAll(RawFile(path).plot(0));
  std::vector<std::vector<double>> got(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) got[t] = ReadAll(RawFile(path).plot(0));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& values : got) EXPECT_EQ(values, want);
}

TEST(RawFileReader, Utf16TwinReadsAlike) {
  TempDir dir;
  const std::string ascii = ReadFile(NgspiceFile("ac_ascii.raw"));
  WriteFile(dir.File("u.raw"), testing::Utf16Twin(ascii, true));
  const RawFile twin(dir.File("u.raw"));
  EXPECT_TRUE(twin.utf16());
  ExpectNear(ReadAll(twin.plot(0)), Flatten(testing::ReadAsciiNumbers(NgspiceFile("ac_ascii.raw"))),
             "UTF-16");
}

}  // namespace
}  // namespace tracemill
