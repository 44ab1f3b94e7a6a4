// Runs refused before they can read a source wrong or lose one: per-sweep
// outputs onto their own source, a destination that is a link to a missing
// file, a work file as source, and devices and pipes without end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::Exists;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunResult;
using testing::RunTool;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

// A binary transient of `sweeps` sweeps of 20 points.
std::string Stepped(int sweeps) {
  testing::RawSpec spec;
  spec.binary = true;
  std::vector<std::vector<double>> rows;
  for (int s = 0; s < sweeps; ++s) {
    for (int k = 0; k < 20; ++k) rows.push_back({k * 1e-6, 0.25 * k + s});
  }
  return testing::RealRawFile(spec, rows);
}

void ExpectRefusal(const RunResult& r, const std::string& message, const std::string& what) {
  EXPECT_EQ(r.exit_code, 1) << what << r.out;
  EXPECT_TRUE(r.out.ends_with(message)) << what << r.out;
}

// A stepped source s1.raw whose per-sweep outputs would start with s1.raw:
// refused before any is written, whichever way the source is named; the
// source stays whole. A single output onto its own source stays allowed.
TEST(RefusedRuns, PerSweepOutputsOntoTheirSource) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  const std::string source = Stepped(2);
  const std::vector<std::vector<std::string>> lines = {
      {"-cos", "s1.raw", "s.raw"},
      {"-coas", "./s1.raw", "s.raw"},
      {"-cs", "link.raw", "s.raw"},
      {"-xos", "s1.raw", "s.raw", "%g", " ", "", "0", "1"},
  };
  for (const auto& args : lines) {
    TempDir dir;
    WriteFile(dir.File("s1.raw"), source);
    std::filesystem::create_symlink("s1.raw", dir.File("link.raw"));
    const RunResult r = RunTool(dir.path(), args);
    ExpectRefusal(r, "\nERROR: An output file is the source:>>>s1.raw<<<\n", args[0]);
    EXPECT_EQ(ReadFile(dir.File("s1.raw")), source) << args[0];
    EXPECT_FALSE(Exists(dir.File("s2.raw"))) << args[0];
  }
  TempDir dir;
  WriteFile(dir.File("a.raw"), source);
  const RunResult same = RunTool(dir.path(), {"-coa", "a.raw", "a.raw"});
  EXPECT_EQ(same.exit_code, 0) << same.out;
  EXPECT_NE(ReadFile(dir.File("a.raw")).find("Values:\n"), std::string::npos);
}

// A destination that is a link to a missing file is refused with or without
// o, and nothing is made where the link leads.
TEST(RefusedRuns, ADestinationLinkedToAMissingFile) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  const std::vector<std::vector<std::string>> lines = {
      {"-c", "in.raw", "d.raw"},
      {"-co", "in.raw", "d.raw"},
      {"-coa", "in.raw", "d.raw"},
      {"-eo", "in.raw", "d.raw", "7"},
      {"-cos", "in.raw", "d.raw"},
  };
  for (const auto& args : lines) {
    TempDir dir;
    WriteFile(dir.File("in.raw"), Stepped(args[0] == "-cos" ? 2 : 1));
    std::filesystem::create_directory(dir.File("other"));
    const bool numbered = args[0] == "-cos";
    std::filesystem::create_symlink("other/new.raw", dir.File(numbered ? "d2.raw" : "d.raw"));
    const RunResult r = RunTool(dir.path(), args);
    ExpectRefusal(r,
                  std::string("\nERROR: The destination is a link to a missing file:>>>") +
                      (numbered ? "d2.raw" : "d.raw") + "<<<\n",
                  args[0]);
    EXPECT_TRUE(DirectoryEntries(dir.File("other")).empty()) << args[0];
    EXPECT_FALSE(Exists(dir.File("d1.raw"))) << args[0];
  }
}

// A work file that an earlier run left is no source, by any spelling or
// link, in the current directory or the one TRACEMILL_WORK_DIR names; it
// stays as it was.
TEST(RefusedRuns, AWorkFileIsNoSource) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir dir, work;
  WriteFile(dir.File("in.raw"), Stepped(1));
  ASSERT_EQ(RunTool(dir.path(), {"-i", "in.raw"}).exit_code, 0);
  const std::string left = ReadFile(dir.File("tmp$x$y%z&_1.tmp"));
  std::filesystem::create_symlink("tmp$x$y%z&_1.tmp", dir.File("w.raw"));
  std::filesystem::create_symlink(".", dir.File("here"));
  const std::vector<std::vector<std::string>> lines = {
      {"-c", "tmp$x$y%z&_1.tmp", "out.raw"},
      {"-i", "./tmp$x$y%z&_0.tmp"},
      {"-i", "here/tmp$x$y%z&_1.tmp"},
      {"-ca", "w.raw", "out.raw"},
      {"-m", "in.raw", dir.File("tmp$x$y%z&_1.tmp"), "out.raw", "", ""},
      {"-t", "tmp$x$y%z&_1.tmp", "out.raw"},
  };
  for (const auto& args : lines) {
    const std::string source = args[0] == "-m" ? args[2] : args[1];
    const RunResult r = RunTool(dir.path(), args);
    ExpectRefusal(r, "\nERROR: A work file can't be a source; rename it first:>>>" + source + "<<<\n",
                  args[0] + " " + source);
    EXPECT_FALSE(Exists(dir.File("out.raw"))) << source;
  }
  EXPECT_EQ(ReadFile(dir.File("tmp$x$y%z&_1.tmp")), left);

  // Elsewhere: the work directory's files are refused, the current
  // directory's are ordinary files.
  RunOptions elsewhere;
  elsewhere.env = {"TRACEMILL_WORK_DIR=" + work.path()};
  ASSERT_EQ(RunTool(dir.path(), {"-i", "in.raw"}, elsewhere).exit_code, 0);
  const std::string there = work.File("tmp$x$y%z&_1.tmp");
  ExpectRefusal(RunTool(dir.path(), {"-i", there}, elsewhere),
                "\nERROR: A work file can't be a source; rename it first:>>>" + there + "<<<\n",
                "in the work directory");
  EXPECT_EQ(RunTool(dir.path(), {"-c", "tmp$x$y%z&_1.tmp", "out.raw"}, elsewhere).exit_code, 0);
}

// A device or pipe whose first line is no text line ends the run at once,
// and the copy begun is removed: nothing is left in the directory. A pipe
// whose header is in UTF-16 is read as before.
TEST(RefusedRuns, DevicesAndPipesWithoutEnd) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows sets no limit on the size of a file a process writes");
  const std::vector<std::vector<std::string>> lines = {
      {"-i", "/dev/zero"},
      {"-c", "/dev/zero", "z.raw"},
      {"-e", "/dev/urandom", "z.raw", "5"},
      {"-t", "/dev/zero", "z.raw"},
      {"-n", "in.raw", "/dev/zero", "z.raw", "", ""},
  };
  for (const auto& args : lines) {
    TempDir dir;
    const bool second = args[0] == "-n";
    if (second) WriteFile(dir.File("in.raw"), Stepped(1));
    // The file-size limit keeps a run that copies on from filling the disk.
    RunOptions limited;
    limited.file_size = 64 << 20;
    ToolRun run(dir.path(), args, limited);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!run.Ended() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(run.Ended()) << args[0] << " " << args[1] << " goes on";
    const RunResult r = run.Wait();
    const std::string& source = second ? args[2] : args[1];
    ExpectRefusal(r, "\nERROR: Not a raw file:>>>" + source + "<<<\n", args[0]);
    for (const std::string& name : DirectoryEntries(dir.path())) {
      EXPECT_TRUE(second && name != "z.raw" && name != "tmp$x$y%z&_6.tmp") << name;
    }
  }

  // A copy that the disk cannot take whole goes too.
  {
    TempDir dir;
    const std::string long_pipe = "Title: t\n" + std::string(2 << 20, 'x');
    RunOptions limited;
    limited.file_size = 1 << 20;
    limited.input = &long_pipe;
    const RunResult r = RunTool(dir.path(), {"-i", "-"}, limited);
    ExpectRefusal(r, "\nERROR: Couldn't write file:>>>tmp$x$y%z&_5.tmp<<<\n", "a long pipe");
    EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
  }

  // A text first line does not make a pipe a raw file: its header lines
  // up to the marker are text, the binary points behind it are not looked at.
  {
    TempDir dir;
    const std::string noise = "Title: t\nDate: d\n" + std::string("\x01\x02\x00\xff\n", 5) +
                              std::string(1 << 20, 'x');
    const RunResult r = testing::RunToolFed(dir.path(), {"-i", "-"}, noise);
    ExpectRefusal(r, "\nERROR: Not a raw file:>>>-<<<\n", "text, then binary bytes");
    EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
    const RunResult binary = testing::RunToolFed(dir.path(), {"-c", "-", "out.raw"}, Stepped(1));
    EXPECT_EQ(binary.exit_code, 0) << binary.out;
  }

  TempDir dir;
  const std::string utf16 = testing::Utf16Twin(Stepped(1), true);
  const RunResult fed = testing::RunToolFed(dir.path(), {"-c", "-", "out.raw"}, utf16);
  EXPECT_EQ(fed.exit_code, 0) << fed.out;
  EXPECT_EQ(ReadFile(dir.File("tmp$x$y%z&_5.tmp")), utf16);
}

}  // namespace
}  // namespace tracemill
