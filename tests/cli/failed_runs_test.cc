// Runs that fail or are stopped part way through an output: the destination
// stays as it was (absent, or the old file when o was given) and no cut file
// takes its name; a temporary file is left only by a run killed outright.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_space.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunTool;
using testing::ScopedMount;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

constexpr const char* kOld = "the old output, which must survive\n";

// A binary transient of `points` points, x and one single-width value: 12
// bytes a point.
std::string Transient(int points) {
  testing::RawSpec spec;
  spec.binary = true;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < points; ++k) rows.push_back({k * 1e-6, 0.5 * k});
  return testing::RealRawFile(spec, rows);
}

// A text table of `rows` rows under a raw header.
std::string Table(int rows) {
  std::string text =
      "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: " +
      std::to_string(rows) + "\nVariables:\n 0 time time\n 1 V(a) voltage\nValues:\n";
  for (int k = 0; k < rows; ++k) text += std::to_string(k) + "e-6 " + std::to_string(k) + "\n";
  return text;
}

bool IsTemporary(const std::string& name) { return name.find(".tracemill-") != std::string::npos; }

std::vector<std::string> Temporaries(const std::string& dir) {
  std::vector<std::string> found;
  for (const std::string& name : DirectoryEntries(dir)) {
    if (IsTemporary(name)) found.push_back(name);
  }
  return found;
}

std::uint64_t SizeOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

struct CommandCase {
  std::vector<std::string> args;  // the destination is "out.raw"; "o" is put after the letter
  const char* source_name;
  std::string source;
};

// Each writes an output far larger than its sources and work files.
std::vector<CommandCase> LargeOutputs() {
  return {
      {{"-e", "in.raw", "out.raw", "20000"}, "in.raw", Transient(2000)},
      {{"-ca", "in.raw", "out.raw"}, "in.raw", Transient(2000)},
      {{"-t", "t.txt", "out.raw", "50"}, "t.txt", Table(2000)},
      {{"-x0", "in.raw", "out.raw", "%24.15e", " ", "", "0", "1"}, "in.raw", Transient(2000)},
  };
}

std::vector<std::string> WithOverwrite(std::vector<std::string> args) {
  args[0].insert(2, "o");
  return args;
}

// Under a file-size limit the output cannot be written whole: the run ends
// with the write error and code 1 (not by SIGXFSZ), the destination as it
// was, no temporary file left.
TEST(FailedRuns, AFileSizeLimitLeavesTheDestinationAsItWas) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows sets no limit on the size of a file a process writes");
  RunOptions limited;
  limited.file_size = 64 << 10;
  for (const CommandCase& c : LargeOutputs()) {
    for (const bool old : {false, true}) {
      TempDir dir;
      WriteFile(dir.File(c.source_name), c.source);
      ASSERT_LT(c.source.size(), limited.file_size);
      if (old) WriteFile(dir.File("out.raw"), kOld);
      const auto r = RunTool(dir.path(), old ? WithOverwrite(c.args) : c.args, limited);
      const std::string what = c.args[0] + (old ? " over an old file" : "");
      EXPECT_EQ(r.exit_code, 1) << what;
      EXPECT_TRUE(r.out.ends_with("\nERROR: Couldn't write file:>>>out.raw<<<\n")) << what;
      EXPECT_EQ(r.err, "couldn't write out.raw: the file-size limit is reached\n") << what;
      EXPECT_EQ(testing::Exists(dir.File("out.raw")), old) << what;
      if (old) {
        EXPECT_EQ(ReadFile(dir.File("out.raw")), kOld) << what;
      }
      EXPECT_TRUE(Temporaries(dir.path()).empty()) << what;
      // Without the limit the same run succeeds.
      const auto again = RunTool(dir.path(), WithOverwrite(c.args));
      EXPECT_EQ(again.exit_code, 0) << what;
    }
  }
}

// A run ended by a signal in the middle of a large output: the destination
// is as it was; SIGTERM, SIGINT and SIGHUP remove the temporary file and the
// lock, SIGKILL may leave them (the temporary file under its telling name);
// a run without o then succeeds. On Windows a run is only killed
// (TerminateProcess, which nothing catches: SIGKILL's case); the tests send
// no console events.
#ifdef _WIN32
constexpr int kKill = 9;
constexpr int kSignals[] = {kKill};
#else
constexpr int kKill = SIGKILL;
constexpr int kSignals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
#endif
TEST(FailedRuns, ASignalInTheMiddleLeavesTheDestinationAsItWas) {
  for (const int signal_number : kSignals) {
    for (const bool old : {false, true}) {
      TempDir dir;
      WriteFile(dir.File("in.raw"), Transient(2000));
      if (old) WriteFile(dir.File("out.raw"), kOld);
      const std::string what =
          std::to_string(signal_number) + (old ? " over an old file" : "");
      {
        // 480 MB of output, stopped once a few megabytes are written.
        ToolRun run(dir.path(), {old ? "-eo" : "-e", "in.raw", "out.raw", "40000000"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
          std::uint64_t written = 0;
          for (const std::string& name : DirectoryEntries(dir.path())) {
            if (name == "out.raw" || IsTemporary(name)) {
              written = std::max(written, SizeOf(dir.File(name)));
            }
          }
          if (written >= (4u << 20) || run.Ended() ||
              std::chrono::steady_clock::now() > deadline) {
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(run.Ended()) << what << ": the run ended before the signal";
        run.Signal(signal_number);
        EXPECT_EQ(run.Wait().exit_code, 128 + signal_number) << what;
      }
      if (old) {
        EXPECT_EQ(ReadFile(dir.File("out.raw")), kOld) << what;
      } else {
        EXPECT_FALSE(testing::Exists(dir.File("out.raw"))) << what;
      }
      const std::vector<std::string> left = Temporaries(dir.path());
      if (signal_number == kKill) {
        for (const std::string& name : left) {
          EXPECT_TRUE(name.starts_with(".out.raw.tracemill-")) << name;
        }
      } else {
        EXPECT_TRUE(left.empty()) << what;
        EXPECT_FALSE(testing::Exists(dir.File("tmp$x$y%z&.lock"))) << what;
      }
      if (!old) {
        const auto again = RunTool(dir.path(), {"-e", "in.raw", "out.raw", "7"});
        EXPECT_EQ(again.exit_code, 0) << what;
      }
    }
  }
}

// Why a file could not be opened or written: one line on standard error,
// standard output as it always was. Each on a real failing case.
TEST(FailedRuns, TheReasonGoesToStandardError) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), Transient(50));
  std::filesystem::create_directory(dir.File("sub"));
  struct Case {
    std::vector<std::string> args;
    std::string out_end;  // the end of standard output
    std::string err;
  };
  std::vector<Case> cases = {
      {{"-co", "in.raw", "sub"},
       "\nERROR: Couldn't open file:>>>sub<<<\n",
       "couldn't open sub: a directory\n"},
      {{"-c", "none.raw", "out.raw"},
       "\nERROR: Couldn't open file:>>>none.raw<<<\n",
       "couldn't open none.raw: no such file or directory\n"},
      {{"-c", "in.raw", std::string(300, 'n')},
       "\nERROR: Couldn't write file:>>>" + std::string(300, 'n') + "<<<\n",
       "couldn't write " + std::string(300, 'n') + ": a name too long\n"},
  };
  if (testing::Exists("/dev/full")) {
    cases.push_back({{"-coa", "in.raw", "/dev/full"},
                     "\nERROR: Couldn't write file:>>>/dev/full<<<\n",
                     "couldn't write /dev/full: no space left on the device\n"});
  }
  for (const Case& c : cases) {
    const auto r = RunTool(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[0] << " " << c.args[2];
    EXPECT_TRUE(r.out.ends_with(c.out_end)) << r.out;
    EXPECT_EQ(r.err, c.err);
  }

  // A directory that takes no file: read-only, and (for root, whom
  // permissions do not stop) immutable.
  TempDir ro;
  ScopedMount mount(ro.path(), "tmpfs", true, "size=64k");
  if (mount.mounted()) {
    const auto r = RunTool(dir.path(), {"-c", "in.raw", ro.File("out.raw")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.ends_with("\nERROR: Couldn't open file:>>>" + ro.File("out.raw") + "<<<\n"));
    EXPECT_EQ(r.err, "couldn't open " + ro.File("out.raw") + ": a read-only file system\n");
    // The work files cannot be made in a read-only current directory.
    const auto here = RunTool(ro.path(), {"-i", dir.File("in.raw")});
    EXPECT_EQ(here.exit_code, 1);
    EXPECT_EQ(here.err,
              "couldn't open tmp$x$y%z&.lock: a read-only file system; the work files go in the "
              "current directory, and TRACEMILL_WORK_DIR names another one\n");
  } else {
    std::cout << "no read-only file system can be mounted here: not tried\n";
  }
  std::filesystem::create_directory(dir.File("locked"));
  const std::string locked = dir.File("locked");
  if (std::system(("chattr +i '" + locked + "' 2>/dev/null").c_str()) == 0) {
    const auto r = RunTool(dir.path(), {"-c", "in.raw", "locked/out.raw"});
    std::system(("chattr -i '" + locked + "'").c_str());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.ends_with("\nERROR: Couldn't open file:>>>locked/out.raw<<<\n"));
    EXPECT_EQ(r.err, "couldn't open locked/out.raw: no permission\n");
  } else {
    std::cout << "chattr +i does not work on this file system: not tried\n";
  }
}

// The size of the equalized output of Transient(2000) for `stepnum` points,
// from a run that writes it: its header and 12 bytes a point.
std::uint64_t EqualizedHeaderSize(int stepnum) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), Transient(2000));
  EXPECT_EQ(RunTool(dir.path(), {"-e", "in.raw", "out.raw", "2"}).exit_code, 0);
  // The header of 2 points, with the count's other digits.
  return SizeOf(dir.File("out.raw")) - 2 * 12 + std::to_string(stepnum).size() - 1;
}

// The free bytes a refusal names: the number between its two parts.
std::uint64_t FreeInRefusal(const std::string& out, const std::string& head,
                            const std::string& tail) {
  const std::size_t at = out.find(head);
  if (at == std::string::npos || !out.ends_with(tail)) {
    ADD_FAILURE() << "no refusal in:\n" << out;
    return 0;
  }
  const std::size_t from = at + head.size();
  return std::stoull(out.substr(from, out.size() - tail.size() - from));
}

// Outputs whose size (or a lower bound of it) is known before they are
// written are refused before writing when the destination's file system
// cannot hold them: here a tmpfs of 1 MiB.
TEST(FailedRuns, AnOutputThatCannotFitTheDiskIsRefusedBeforeWriting) {
  TempDir dir, small_dir;
  ScopedMount small(small_dir.path(), "tmpfs", false, "size=1m");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  WriteFile(dir.File("in.raw"), Transient(2000));
  WriteFile(dir.File("t.txt"), Table(2000));
  const std::string dest = small_dir.File("out.raw");
  const std::string tail = " free:>>>" + dest + "<<<\n";
  const std::uint64_t capacity = 1 << 20;

  // Equalize: the whole size is known, 200000 points of 12 bytes.
  const std::uint64_t needs = EqualizedHeaderSize(200000) + 200000 * 12;
  const auto r = RunTool(dir.path(), {"-e", "in.raw", dest, "200000"});
  EXPECT_EQ(r.exit_code, 1);
  const std::string head =
      "\nERROR: The output needs " + std::to_string(needs) + " bytes; the disk has ";
  const std::uint64_t free = FreeInRefusal(r.out, head, tail);
  EXPECT_LE(free, capacity);
  EXPECT_GE(free, capacity - (64 << 10));
  EXPECT_TRUE(DirectoryEntries(small_dir.path()).empty());

  // The others that know their size: convert (binary, of a binary source
  // too, and text), per sweep, text-to-raw, n-merge, merge (the fewest
  // points it can give).
  const std::vector<std::vector<std::string>> others = {
      {"-c", "big.raw", dest},
      {"-ca", "big.raw", dest},
      {"-cs", "big.raw", dest},
      {"-t", "t.txt", dest, "50"},
      {"-n", "big.raw", "big.raw", dest, "_1", "_2"},
      {"-m", "big.raw", "big.raw", dest, "_1", "_2"},
  };
  WriteFile(dir.File("big.raw"), Transient(100000));
  for (const auto& args : others) {
    const auto refused = RunTool(dir.path(), args);
    EXPECT_EQ(refused.exit_code, 1) << args[0];
    EXPECT_NE(refused.out.find("\nERROR: The output needs "), std::string::npos) << refused.out;
    EXPECT_TRUE(refused.out.ends_with(tail) ||
                refused.out.ends_with(" free:>>>" + small_dir.File("out1.raw") + "<<<\n"))
        << refused.out;
    EXPECT_TRUE(DirectoryEntries(small_dir.path()).empty()) << args[0];
  }
  // What fits is written.
  EXPECT_EQ(RunTool(dir.path(), {"-e", "in.raw", dest, "20000"}).exit_code, 0);
}

// On the real disk: a source of one point of 100000 variables (2 MB, most
// of it the variable lines), equalized onto a million points, would need
// some 400 GB. (The test's file-size limit keeps a run that does not refuse
// from filling the disk.)
TEST(FailedRuns, AHugeEqualizeIsRefusedBeforeWriting) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows sets no limit on the size of a file a process writes");
  std::string source =
      "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 100000\n"
      "No. Points: 1\nVariables:\n\t0\ttime\ttime\n";
  for (int k = 1; k < 100000; ++k) source += "\t" + std::to_string(k) + "\tV(a)\tvoltage\n";
  source += "Values:\n0\t0\n";
  for (int i = 1; i < 100000; ++i) source += "\t1\n";
  TempDir dir;
  WriteFile(dir.File("in.raw"), source);
  // A point: the x as a double, 99999 singles.
  const std::uint64_t point = 8 + 4 * 99999;
  ASSERT_EQ(RunTool(dir.path(), {"-e", "in.raw", "two.raw", "2"}).exit_code, 0);
  const std::uint64_t header = SizeOf(dir.File("two.raw")) - 2 * point + 6;
  const std::uint64_t needs = header + 1000000 * point;
  std::uint64_t free_room = 0;
  ASSERT_TRUE(FreeRoomAt(dir.path(), &free_room));
  if (free_room >= needs) {
    GTEST_SKIP() << "the disk has room for the output";
  }
  RunOptions limited;
  limited.file_size = std::uint64_t{1} << 30;
  const auto r = RunTool(dir.path(), {"-e", "in.raw", "out.raw", "1000000"}, limited);
  EXPECT_EQ(r.exit_code, 1);
  const std::string head =
      "\nERROR: The output needs " + std::to_string(needs) + " bytes; the disk has ";
  const std::uint64_t free = FreeInRefusal(r.out, head, " free:>>>out.raw<<<\n");
  EXPECT_LT(free, needs);
  EXPECT_FALSE(testing::Exists(dir.File("out.raw")));
  EXPECT_TRUE(Temporaries(dir.path()).empty());
}

}  // namespace
}  // namespace tracemill
