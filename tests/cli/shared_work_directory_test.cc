// The work files in a directory that others write to: nothing planted under
// their names is written through, runs side by side take turns under the
// lock, the work files can live elsewhere (TRACEMILL_WORK_DIR), and no
// output may take a work file's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunResult;
using testing::RunTool;
using testing::ScopedMount;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

constexpr const char* kLock = "tmp$x$y%z&.lock";
const std::vector<std::string> kWorkNames = {"tmp$x$y%z&_0.tmp",  "tmp$x$y%z&_1.tmp",
                                             "tmp$x$y%z&_2.tmp",  "tmp$x$y%z&_12.tmp",
                                             "tmp$x$y%z&_3.tmp",  "tmp$x$y%z&_4.tmp"};
constexpr const char* kWaiting = "waiting for another run in this directory\n";

// A binary transient of `sweeps` equal sweeps of `points` points, scaled by
// `scale`, with two single-width values.
std::string Stepped(int sweeps, int points, double scale) {
  testing::RawSpec spec;
  spec.binary = true;
  spec.variables = {{"time", "time"}, {"V(a)", "voltage"}, {"V(b)", "voltage"}};
  std::vector<std::vector<double>> rows;
  for (int s = 0; s < sweeps; ++s) {
    for (int k = 0; k < points; ++k) rows.push_back({k * 1e-6, scale * k + s, -scale * k});
  }
  return testing::RealRawFile(spec, rows);
}

// What a run leaves: its result and the bytes of the named outputs.
struct Outcome {
  RunResult result;
  std::vector<std::string> outputs;
};

// Runs `args` in `dir`, which holds the sources, and reads `outputs` back.
Outcome RunIn(const std::string& dir, const std::vector<std::string>& args,
              const std::vector<std::string>& outputs, const RunOptions& options = {}) {
  Outcome outcome;
  outcome.result = RunTool(dir, args, options);
  for (const std::string& name : outputs) outcome.outputs.push_back(ReadFile(dir + "/" + name));
  return outcome;
}

// The same run alone in a fresh directory with the same sources.
Outcome SoloRun(const std::vector<std::pair<std::string, std::string>>& sources,
                const std::vector<std::string>& args, const std::vector<std::string>& outputs) {
  TempDir dir;
  for (const auto& [name, content] : sources) WriteFile(dir.File(name), content);
  return RunIn(dir.path(), args, outputs);
}

void ExpectSame(const Outcome& got, const Outcome& solo, const std::string& what) {
  EXPECT_EQ(got.result.exit_code, solo.result.exit_code) << what;
  EXPECT_EQ(got.result.out, solo.result.out) << what;
  ASSERT_EQ(got.outputs.size(), solo.outputs.size());
  for (std::size_t i = 0; i < got.outputs.size(); ++i) {
    EXPECT_TRUE(got.outputs[i] == solo.outputs[i]) << what << ": output " << i;
    EXPECT_FALSE(got.outputs[i].empty()) << what << ": output " << i;
  }
}

struct Command {
  std::vector<std::string> args;
  std::vector<std::string> outputs;
};

// Commands that use every work file between them.
std::vector<Command> EveryWorkFile() {
  return {
      {{"-m", "in.raw", "in2.raw", "out.raw", "_1", "_2"}, {"out.raw"}},
      {{"-xt", "in.raw", "out.txt", "%g", " ", "", "0", "1", "2"}, {"out.txt"}},
      {{"-ca", "in.raw", "ascii.raw"}, {"ascii.raw"}},
  };
}

// A link planted under each work-file name and the lock's, all to a file of
// the user's: the file stays as it was, the results are those of a run in a
// clean directory.
TEST(SharedWorkDirectory, LinksPlantedAtTheWorkFilesAreNotWrittenThrough) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"in.raw", Stepped(2, 50, 1.0)}, {"in2.raw", Stepped(2, 40, 3.0)}};
  for (const Command& c : EveryWorkFile()) {
    TempDir dir, elsewhere;
    for (const auto& [name, content] : sources) WriteFile(dir.File(name), content);
    const std::string victim = elsewhere.File("victim");
    WriteFile(victim, "the user's file\n");
    std::vector<std::string> planted = kWorkNames;
    planted.push_back(kLock);
    for (const std::string& name : planted) std::filesystem::create_symlink(victim, dir.File(name));
    ExpectSame(RunIn(dir.path(), c.args, c.outputs), SoloRun(sources, c.args, c.outputs),
               c.args[0]);
    EXPECT_EQ(ReadFile(victim), "the user's file\n") << c.args[0];
    EXPECT_EQ(DirectoryEntries(elsewhere.path()), std::vector<std::string>{"victim"});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.File(kLock))));
  }
}

// A directory under a work-file name (or the lock's) stops the run with a
// clear message and code 1.
TEST(SharedWorkDirectory, ADirectoryAtAWorkFileNameIsAnError) {
  const struct {
    std::string name;
    std::vector<std::string> args;
  } cases[] = {
      {"tmp$x$y%z&_1.tmp", {"-c", "in.raw", "out.raw"}},
      {"tmp$x$y%z&_0.tmp", {"-e", "in.raw", "out.raw", "5"}},
      {"tmp$x$y%z&_12.tmp", {"-m", "in.raw", "in.raw", "out.raw", "_1", "_2"}},
      {"tmp$x$y%z&_4.tmp", {"-xt", "in.raw", "out.txt", "%g", " ", "", "0", "1"}},
      {kLock, {"-i", "in.raw"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir.File("in.raw"), Stepped(2, 10, 1.0));
    std::filesystem::create_directory(dir.File(c.name));
    const RunResult r = RunTool(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_TRUE(r.out.ends_with("\nERROR: A directory has the name of a work file:>>>" + c.name +
                                "<<<\n"))
        << r.out;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(c.name)));
    EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
  }
}

// Four runs started together in one directory, each on a source of its own,
// give what each gives alone: they take turns under the lock.
TEST(SharedWorkDirectory, RunsStartedTogetherGiveTheResultsOfSoloRuns) {
  const int kRuns = 4;
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> sources;
  std::vector<Command> commands;
  for (int i = 0; i < kRuns; ++i) {
    const std::string n = std::to_string(i);
    sources.push_back({"in" + n + ".raw", Stepped(1, 60000, 1.0 + i)});
    WriteFile(dir.File(sources.back().first), sources.back().second);
    commands.push_back({{"-ca", "in" + n + ".raw", "out" + n + ".raw"}, {"out" + n + ".raw"}});
  }
  std::vector<std::unique_ptr<ToolRun>> runs;
  for (const Command& c : commands) runs.push_back(std::make_unique<ToolRun>(dir.path(), c.args));
  for (int i = 0; i < kRuns; ++i) {
    Outcome got;
    got.result = runs[i]->Wait();
    got.outputs.push_back(ReadFile(dir.File(commands[i].outputs[0])));
    const Outcome solo = SoloRun({sources[i]}, commands[i].args, commands[i].outputs);
    ExpectSame(got, solo, commands[i].args[1]);
  }
  EXPECT_EQ(testing::Exists(dir.File(kLock)), testing::kLockFileStays);
}

// A run that finds the lock taken waits, says so once after a second on
// standard error, and runs when the other lets go; a run that need not
// wait says nothing there.
TEST(SharedWorkDirectory, ARunWaitsForTheLockAndSaysSo) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), Stepped(1, 100, 1.0));
  const RunResult alone = RunTool(dir.path(), {"-c", "in.raw", "alone.raw"});
  EXPECT_EQ(alone.exit_code, 0);
  EXPECT_EQ(alone.err, "");

  File held = OpenLockFile(dir.File(kLock));
  ASSERT_TRUE(held.is_open());
  ASSERT_EQ(TryLock(held), LockTry::kTaken);
  ToolRun run(dir.path(), {"-c", "in.raw", "out.raw"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(run.Ended());
  EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
  held.Close();
  const RunResult r = run.Wait();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, kWaiting);
  EXPECT_EQ(r.out, alone.out);
  EXPECT_EQ(ReadFile(dir.File("out.raw")), ReadFile(dir.File("alone.raw")));
}

// TRACEMILL_WORK_DIR takes every work file (and the lock); the current
// directory gets only the output, and may then be read-only.
TEST(SharedWorkDirectory, TheWorkDirectoryCanBeElsewhere) {
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"in.raw", Stepped(2, 50, 1.0)}, {"in2.raw", Stepped(2, 40, 3.0)}};
  TempDir dir, work;
  for (const auto& [name, content] : sources) WriteFile(dir.File(name), content);
  RunOptions elsewhere;
  elsewhere.env = {"TRACEMILL_WORK_DIR=" + work.path()};
  for (const Command& c : EveryWorkFile()) {
    ExpectSame(RunIn(dir.path(), c.args, c.outputs, elsewhere),
               SoloRun(sources, c.args, c.outputs), c.args[0]);
  }
  EXPECT_EQ(DirectoryEntries(dir.path()),
            (std::vector<std::string>{"ascii.raw", "in.raw", "in2.raw", "out.raw", "out.txt"}));
  std::vector<std::string> work_names = kWorkNames;
  if (testing::kLockFileStays) work_names.push_back(kLock);
  std::sort(work_names.begin(), work_names.end());
  EXPECT_EQ(DirectoryEntries(work.path()), work_names);

  // A read-only current directory: the sources and the output named by
  // their paths.
  TempDir read_only;
  ScopedMount mount(read_only.path(), "tmpfs", true, "size=64k");
  if (!mount.mounted()) GTEST_SKIP() << "no read-only file system can be mounted here";
  const std::vector<std::string> args = {"-m", dir.File("in.raw"), dir.File("in2.raw"),
                                         dir.File("ro.raw"), "_1", "_2"};
  const RunResult here = RunTool(read_only.path(), args);
  EXPECT_EQ(here.exit_code, 1);
  EXPECT_TRUE(here.out.ends_with("\nERROR: Couldn't open file:>>>tmp$x$y%z&.lock<<<\n"))
      << here.out;
  const RunResult moved = RunTool(read_only.path(), args, elsewhere);
  EXPECT_EQ(moved.exit_code, 0) << moved.out;
  EXPECT_EQ(ReadFile(dir.File("ro.raw")), ReadFile(dir.File("out.raw")));
}

// No output takes the name of a work file or of the lock, by any path, with
// o or without, whether the work files exist or not; in another work
// directory the name is an ordinary one.
TEST(SharedWorkDirectory, AWorkFileIsNoDestination) {
  const std::vector<std::string> names = {"tmp$x$y%z&_1.tmp", "./tmp$x$y%z&_12.tmp",
                                          "tmp$x$y%z&_7.tmp", kLock};
  for (const std::string& name : names) {
    const std::vector<std::vector<std::string>> lines = {
        {"-c", "in.raw", name},
        {"-e", "in.raw", name, "5"},
        {"-m", "in.raw", "in.raw", name, "_1", "_2"},
        {"-n", "in.raw", "in.raw", name, "_1", "_2"},
        {"-x", "in.raw", name, "%g", " ", "", "0", "1"},
        {"-t", "t.txt", name},
    };
    for (std::vector<std::string> args : lines) {
      for (const bool overwrite : {false, true}) {
        TempDir dir;
        WriteFile(dir.File("in.raw"), Stepped(1, 10, 1.0));
        WriteFile(dir.File("t.txt"), "Flags: real\nNo. Variables: 2\nNo. Points: 1\n"
                                     "Variables:\n 0 t time\n 1 v voltage\nValues:\n0 1\n");
        // The work files of an earlier run.
        ASSERT_EQ(RunTool(dir.path(), {"-m", "in.raw", "in.raw", "m.raw", "", ""}).exit_code, 0);
        if (overwrite) args[0] = args[0].substr(0, 2) + "o";
        const RunResult r = RunTool(dir.path(), args);
        EXPECT_EQ(r.exit_code, 1) << args[0] << " " << name;
        EXPECT_TRUE(r.out.ends_with("\nERROR: The output file is a work file of this "
                                    "program:>>>" + name + "<<<\n"))
            << r.out;
        for (const std::string& entry : DirectoryEntries(dir.path())) {
          EXPECT_EQ(entry.find(".tracemill-"), std::string::npos) << entry;
        }
      }
    }
  }
  // A name of per-sweep files: the first sweep's is work file _1.
  TempDir dir;
  WriteFile(dir.File("in.raw"), Stepped(2, 10, 1.0));
  const RunResult per_sweep = RunTool(dir.path(), {"-cs", "in.raw", "tmp$x$y%z&_.tmp"});
  EXPECT_EQ(per_sweep.exit_code, 1);
  EXPECT_TRUE(per_sweep.out.ends_with(">>>tmp$x$y%z&_1.tmp<<<\n")) << per_sweep.out;
  EXPECT_FALSE(testing::Exists(dir.File("tmp$x$y%z&_2.tmp")));

  TempDir work;
  RunOptions elsewhere;
  elsewhere.env = {"TRACEMILL_WORK_DIR=" + work.path()};
  const RunResult ordinary =
      RunTool(dir.path(), {"-co", "in.raw", "tmp$x$y%z&_1.tmp"}, elsewhere);
  EXPECT_EQ(ordinary.exit_code, 0);
}

// A FIFO as destination: the existence check does not open it (so it does
// not wait for a reader), and with o it gets the output as a file would.
TEST(SharedWorkDirectory, AFifoDestinationIsWrittenDirectly) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows has no FIFOs");
#ifndef _WIN32
  TempDir dir;
  WriteFile(dir.File("in.raw"), Stepped(1, 100, 1.0));
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  {
    ToolRun run(dir.path(), {"-c", "in.raw", "pipe"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!run.Ended() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(run.Ended()) << "the existence check waits on the FIFO";
    EXPECT_EQ(run.Wait().exit_code, 2);
  }
  const int reader = open(dir.File("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const RunResult r = RunTool(dir.path(), {"-co", "in.raw", "pipe"});
  EXPECT_EQ(r.exit_code, 0);
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) got.append(buf, n);
  close(reader);
  ASSERT_EQ(RunTool(dir.path(), {"-c", "in.raw", "file.raw"}).exit_code, 0);
  EXPECT_EQ(got, ReadFile(dir.File("file.raw")));
  EXPECT_EQ(DirectoryEntries(dir.path()),
            (std::vector<std::string>{"file.raw", "in.raw", "pipe", "tmp$x$y%z&_0.tmp",
                                      "tmp$x$y%z&_1.tmp"}));
#endif
}

}  // namespace
}  // namespace tracemill
