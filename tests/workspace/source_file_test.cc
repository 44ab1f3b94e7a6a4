// Sources that cannot be read twice: a pipe, a FIFO, a device and "-" are
// copied once into a work file and read from there; a directory is refused.
#include "workspace/source_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "io/run_error.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// The name of the copy goes by the source's place on the command line: a lone source or the first
// of two gets kCopy1, the second of two gets kCopy2.
constexpr const char* kCopy1 = "tmp$x$y%z&_5.tmp";
constexpr const char* kCopy2 = "tmp$x$y%z&_6.tmp";

// A missing name is no error at this point: it comes back unchanged, like that of a plain file or
// of a link to one, and no copy is made.
TEST(SourceFile, FilesAndMissingNamesAreReadWhereTheyAre) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir;
  WriteFile(dir.File("in.raw"), "data");
  std::filesystem::create_symlink(dir.File("in.raw"), dir.File("link.raw"));
  for (const std::string& name : {dir.File("in.raw"), dir.File("link.raw"), dir.File("none.raw"),
                                 dir.File("none/in.raw")}) {
    const SourceFile source = ReadableSource(testing::OutsideRun(), name, dir.File("copy"));
    EXPECT_EQ(source.name, name);
    EXPECT_EQ(source.path, name);
  }
  EXPECT_FALSE(Exists(dir.File("copy")));
}

TEST(SourceFile, DirectoryIsRefused) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("link"));
  // The message must quote the name as given, so the link appears under its own name and the last
  // one keeps its trailing slash.
  for (const std::string& name : {dir.File("sub"), dir.File("link"), dir.path() + "/"}) {
    const RunError error =
        testing::ErrorOf([&] { ReadableSource(testing::OutsideRun(), name, dir.File("copy")); });
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_EQ(error.message, "\nERROR: Couldn't open file:>>>" + name + "<<< (a directory)\n");
  }
  EXPECT_FALSE(Exists(dir.File("copy")));
}

TEST(SourceFile, FifoAndDeviceAreCopiedOnce) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows has no FIFOs");
  TempDir dir;
  // More than a buffer's worth, with every byte value, behind header lines
  // of text up to the data marker.
  std::string content = "Title: every byte value\nBinary:\n";
  // 7 is odd, so k * 7 % 256 takes all 256 values in each 256 steps (0, 7, 14, ..., 252, 3 at k =
  // 37), zero bytes and newlines among them. The 17 extra bytes keep this part from being a whole
  // number of MiB.
  for (int k = 0; k < 3 * (1 << 20) + 17; ++k) content += static_cast<char>(k * 7 % 256);
  {
    testing::FifoFeeder fifo(dir.File("fifo"), content);
    const SourceFile source =
        ReadableSource(testing::OutsideRun(), dir.File("fifo"), dir.File("copy"));
    EXPECT_EQ(source.name, dir.File("fifo"));
    EXPECT_EQ(source.path, dir.File("copy"));
  }
  // The SourceFile is gone by now; the copy stays on disk after it.
  EXPECT_EQ(ReadFile(dir.File("copy")), content);
  // A character device: what it gives, here nothing.
  const SourceFile null = ReadableSource(testing::OutsideRun(), "/dev/null", dir.File("copy"));
  EXPECT_EQ(null.name, "/dev/null");
  EXPECT_EQ(null.path, dir.File("copy"));
  // The same copy name was used for the FIFO above, so an empty file also shows that the earlier 3
  // MiB were replaced.
  EXPECT_EQ(ReadFile(dir.File("copy")), "");
}

// ---- through the program ----

// A command line; "IN" stands for the source under test.
struct Line {
  // The first one is the command; it also decides which content the test feeds.
  std::vector<std::string> args;
  std::vector<std::string> files;  // what the run leaves that must be alike
  const char* copy;                // the work file of the copy
};

// Only an argument that is "IN" as a whole is replaced, and args itself is left alone, so one Line
// serves for several runs.
std::vector<std::string> With(const std::vector<std::string>& args, const std::string& source) {
  std::vector<std::string> out = args;
  for (std::string& a : out) {
    if (a == "IN") a = source;
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, or the loop would find a match at every step.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A stepped binary transient of two sweeps, and a text table of it.
std::string SteppedFile() {
  testing::RawSpec spec;
  spec.flags = "real forward stepped";
  spec.binary = true;
  std::vector<std::vector<double>> rows;
  for (int s = 0; s < 2; ++s) {
    // Time runs from 0 to 3.9e-3 and starts again at 0 for the second sweep; the phase s gives the
    // two sweeps different values.
    for (int k = 0; k < 40; ++k) rows.push_back({k * 1e-4, std::sin(k * 0.3 + s)});
  }
  return testing::RealRawFile(spec, rows);
}

const std::string kTable =
    "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 3\n"
    "Variables:\n 0 time time\n 1 V(out) voltage\nValues:\n0 1\n1e-3 2\n2e-3 3.5\n";

// The -i lines name no output file, so their runs are compared by the work files they leave.
const std::vector<std::string> kWork = {"tmp$x$y%z&_1.tmp", "tmp$x$y%z&_0.tmp"};

TEST(SourceFile, EveryCommandReadsAPipeAsItReadsAFile) {
#ifdef _WIN32  // no /dev/stdin and no FIFOs there
  const std::vector<std::string> givens = {"-"};
#else
  const std::vector<std::string> givens = {"-", "/dev/stdin", "fifo"};
#endif
  const std::string stepped = SteppedFile();
  // IN is the first source in each line but -na, where it is the second and its copy therefore is
  // kCopy2.
  const std::vector<Line> lines = {
      {{"-i", "IN"}, kWork, kCopy1},
      {{"-iv", "IN"}, kWork, kCopy1},
      {{"-c", "IN", "out.raw"}, {"out.raw"}, kCopy1},
      {{"-cas", "IN", "out.raw"}, {"out1.raw", "out2.raw"}, kCopy1},
      {{"-eal", "IN", "out.raw", "9", "_e", "0", "2e-3"}, {"out.raw"}, kCopy1},
      {{"-x7", "IN", "out.txt", "", "", "#", "*"}, {"out.txt"}, kCopy1},
      {{"-m", "IN", "file.raw", "out.raw", "_1", "_2"}, {"out.raw", "tmp$x$y%z&_12.tmp"}, kCopy1},
      {{"-na", "file.raw", "IN", "out.raw", "_1", "_2"}, {"out.raw", "tmp$x$y%z&_2.tmp"}, kCopy2},
      {{"-ta", "IN", "out.raw", "2"}, {"out.raw"}, kCopy1},
  };
  for (const Line& line : lines) {
    const std::string& content = line.args[0] == "-ta" ? kTable : stepped;
    // The run on the file, then on the same bytes through a pipe named "-"
    // and "/dev/stdin", and through a FIFO.
    TempDir file_dir;
    WriteFile(file_dir.File("in.raw"), content);
    WriteFile(file_dir.File("file.raw"), stepped);
    const auto from_file = RunTool(file_dir.path(), With(line.args, "in.raw"));
    // Without a good run on the file there is nothing to compare with, so the test ends here.
    ASSERT_EQ(from_file.exit_code, 0) << line.args[0] << from_file.out;
    for (const std::string& given : givens) {
      SCOPED_TRACE(line.args[0] + " " + given);
      // A new directory for each run, so that no file of an earlier run can pass for one of this
      // run.
      TempDir dir;
      WriteFile(dir.File("file.raw"), stepped);
      testing::RunResult r;
      if (given == "fifo") {
        // The feeder has to live until the tool has ended, since the tool reads the FIFO while it
        // runs.
        testing::FifoFeeder fifo(dir.File("fifo"), content);
        r = RunTool(dir.path(), With(line.args, given));
      } else {
        r = testing::RunToolFed(dir.path(), With(line.args, given), content);
      }
      EXPECT_EQ(r.exit_code, 0);
      // The outputs may differ only in the source's name, so "in.raw" is turned into the given
      // name before they are compared.
      EXPECT_EQ(r.out, Replaced(from_file.out, "in.raw", given));
      for (const std::string& name : line.files) {
        EXPECT_TRUE(Exists(dir.File(name))) << name;
        EXPECT_EQ(ReadFile(dir.File(name)), ReadFile(file_dir.File(name))) << name;
      }
      // The copy is still there after the run and holds the whole input, whatever the command made
      // of it.
      EXPECT_EQ(ReadFile(dir.File(line.copy)), content);
    }
  }
}

// Messages name the source as given, not its copy.
TEST(SourceFile, MessagesNameTheSourceAsGiven) {
  // The header is faulty only in its content, so the run fails after the copy was made, when a
  // message could show the copy's name instead of "-".
  TempDir dir;
  const auto r = testing::RunToolFed(
      dir.path(), {"-i", "-"}, "Title: x\nFlags: real\nNo. Points: 0\nVariables:\nValues:\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(testing::kBanner) +
                       "\n RAW FILE INFO\n\n"
                       "\nERROR: The raw file declares no variables:>>>-<<<\n");
  // An empty pipe is no raw file.
  const auto empty = testing::RunToolFed(dir.path(), {"-c", "-", "out.raw"}, "");
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_NE(empty.out.find("\nERROR 1: Not a vaild raw file\n"), std::string::npos) << empty.out;
}

TEST(SourceFile, DirectoryAsSourceOfEveryCommand) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  WriteFile(dir.File("in.raw"), SteppedFile());
  const std::vector<std::vector<std::string>> lines = {
      {"-i", "sub"},
      {"-c", "sub", "out.raw"},
      {"-e", "sub", "out.raw", "5"},
      {"-x", "sub", "out.txt", "", "", "", "*"},
      {"-t", "sub", "out.raw"},
      {"-m", "in.raw", "sub", "out.raw", "", ""},
      {"-n", "sub", "in.raw", "out.raw", "", ""},
  };
  for (const auto& args : lines) {
    const auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1) << args[0];
    const std::string tail = "\nERROR: Couldn't open file:>>>sub<<< (a directory)\n";
    // Each command may print other text first, so only the end of the output is compared. The min
    // keeps the subtraction from wrapping around: an output of 10 characters, shorter than the 51
    // of the tail, is compared from position 0.
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), tail.size())), tail) << r.out;
    // Both names are checked for every command, though a line names only one of them as its
    // output.
    EXPECT_FALSE(Exists(dir.File("out.raw")));
    EXPECT_FALSE(Exists(dir.File("out.txt")));
  }
}

}  // namespace
}  // namespace tracemill
