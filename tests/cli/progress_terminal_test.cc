// The progress line as a user sees it: the program run with its standard
// error on a pseudo-terminal, on a generated file of more than 64 MiB. The
// line is drawn there, at most ten times a second, and erased when the run
// ends, also when it fails; standard output is the same as without it, and
// standard error that is a pipe, or TRACEMILL_PROGRESS=0, gets nothing.
#include <gtest/gtest.h>

#ifdef _WIN32
// Windows has no pseudo-terminal to give the program as its standard error.
TEST(ProgressTerminal, NeedsAPseudoTerminal) {
  GTEST_SKIP() << "not on Windows: no pseudo-terminal for the program's standard error";
}
#else

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

struct TerminalRun {
  int exit_code = -1;
  std::string out;     // standard output
  std::string err;     // what reached standard error
  long long ms = 0;    // wall time
  int signal = 0;      // the signal that ended the run, if one did
};

// Runs the program with `args` in `dir`: standard output to a file,
// standard error to a pseudo-terminal (`terminal`) or a pipe, with
// TRACEMILL_PROGRESS set to `setting` unless it is null. With `interrupt`
// the run gets SIGINT once the line is drawn, as a user's Ctrl-C.
TerminalRun RunWithStderr(const std::string& dir, const std::vector<std::string>& args,
                          bool terminal, const char* setting, bool interrupt = false) {
  TerminalRun run;
  int reader = -1, writer = -1;
  if (terminal) {
    reader = posix_openpt(O_RDWR | O_NOCTTY);
    if (reader < 0 || grantpt(reader) != 0 || unlockpt(reader) != 0) return run;
    writer = open(ptsname(reader), O_RDWR | O_NOCTTY);
    termios raw;
    tcgetattr(writer, &raw);
    cfmakeraw(&raw);
    tcsetattr(writer, TCSANOW, &raw);
  } else {
    int fds[2];
    if (pipe(fds) != 0) return run;
    reader = fds[0];
    writer = fds[1];
  }
  const std::string out_file = dir + "/stdout.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    // A shell starts its background jobs with SIGINT ignored, and the
    // program keeps a signal its parent ignores; a user's Ctrl-C at a
    // terminal is not ignored.
    signal(SIGINT, SIG_DFL);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(writer, 2);
    close(reader);
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (setting != nullptr) setenv("TRACEMILL_PROGRESS", setting, 1);
    else unsetenv("TRACEMILL_PROGRESS");
    std::vector<std::string> all = {TRACEMILL_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(writer);
  char buffer[4096];
  bool interrupted = false;
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) {
    run.err.append(buffer, n);
    if (interrupt && !interrupted && run.err.find("\rtracemill ") != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
  }
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  run.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
               .count();
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.out = testing::ReadFile(out_file);
  std::remove(out_file.c_str());
  return run;
}

// A binary transient of two variables and 7,000,000 points: 84 MB, more
// than 64 MiB in the one pass over the source of a run that fails.
void WriteLargeRaw(const std::string& path) {
  constexpr long kPoints = 7000000;
  std::string raw =
      "Title: large\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: 2\n"
      "No. Points: 7000000\nVariables:\n\t0\ttime\ttime\n\t1\tv(a)\tvoltage\nBinary:\n";
  const std::size_t header = raw.size();
  raw.resize(header + kPoints * 12);
  char* p = raw.data() + header;
  for (long i = 0; i < kPoints; ++i, p += 12) {
    const double x = static_cast<double>(i) * 1e-9;
    const float v = static_cast<float>(i % 1000) * 1e-3f;
    std::memcpy(p, &x, 8);
    std::memcpy(p + 8, &v, 4);
  }
  testing::WriteFile(path, raw);
}

// How many times the line was drawn: each draw starts with "\rtracemill ".
int Draws(const std::string& err) {
  int draws = 0;
  for (std::size_t at = 0; (at = err.find("\rtracemill ", at)) != std::string::npos; ++at) ++draws;
  return draws;
}

// The line is erased at the end: after the last draw come only blanks
// between two carriage returns.
void ExpectErasedAtTheEnd(const std::string& err) {
  const std::size_t last = err.rfind("\rtracemill ");
  ASSERT_NE(last, std::string::npos);
  const std::size_t erase = err.find('\r', last + 1);
  ASSERT_NE(erase, std::string::npos) << "never erased";
  const std::string tail = err.substr(erase);
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail.front(), '\r');
  EXPECT_EQ(tail.back(), '\r');
  EXPECT_EQ(tail.find_first_not_of(' ', 1), tail.size() - 1) << "blanks only";
  // The blanks cover the whole text drawn last (which may end in the blanks
  // that covered a longer one before it).
  const std::string drawn = err.substr(last + 1, erase - last - 1);
  EXPECT_GE(tail.size() - 2, drawn.find_last_not_of(' ') + 1) << drawn;
}

class ProgressTerminal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_dir_ = new testing::TempDir;
    WriteLargeRaw(source_dir_->File("large.raw"));
  }
  static void TearDownTestSuite() {
    delete source_dir_;
    source_dir_ = nullptr;
  }
  static std::string Source() { return source_dir_->File("large.raw"); }
  static testing::TempDir* source_dir_;
  testing::TempDir dir_;
};
testing::TempDir* ProgressTerminal::source_dir_ = nullptr;

TEST_F(ProgressTerminal, DrawnOnTheTerminalAndErased) {
  const std::vector<std::string> args = {"-e", Source(), "eq.raw", "1001"};
  const TerminalRun shown = RunWithStderr(dir_.path(), args, true, nullptr);
  ASSERT_EQ(shown.exit_code, 0) << shown.out;
  ASSERT_GE(Draws(shown.err), 1) << shown.err;
  EXPECT_NE(shown.err.find("\rtracemill -e: "), std::string::npos);
  EXPECT_NE(shown.err.find("% read, "), std::string::npos);
  EXPECT_NE(shown.err.find(" MB/s, "), std::string::npos);
  EXPECT_NE(shown.err.find(" left"), std::string::npos);
  EXPECT_EQ(shown.err.find('\n'), std::string::npos) << "one line, never a new one";
  EXPECT_LE(Draws(shown.err), shown.ms / 100 + 1) << "at most ten a second";
  ExpectErasedAtTheEnd(shown.err);
  const std::string output = testing::ReadFile(dir_.File("eq.raw"));

  // Standard error a pipe: nothing there; standard output and the output
  // file are the same.
  const TerminalRun piped = RunWithStderr(dir_.path(), {"-eo", Source(), "eq.raw", "1001"}, false, nullptr);
  ASSERT_EQ(piped.exit_code, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, shown.out);
  EXPECT_EQ(testing::ReadFile(dir_.File("eq.raw")), output);
}

TEST_F(ProgressTerminal, NothingWhenTurnedOff) {
  const TerminalRun off = RunWithStderr(dir_.path(), {"-i", Source()}, true, "0");
  ASSERT_EQ(off.exit_code, 0);
  EXPECT_EQ(off.err, "");
  // Any other setting leaves it on.
  const TerminalRun on = RunWithStderr(dir_.path(), {"-i", Source()}, true, "1");
  ASSERT_EQ(on.exit_code, 0);
  EXPECT_GE(Draws(on.err), 1);
  EXPECT_EQ(on.out, off.out);
}

// A run that fails after its sources were read erases the line before it
// ends; the message goes to standard output as always.
TEST_F(ProgressTerminal, ErasedWhenTheRunFails) {
  testing::WriteFile(dir_.File("eq.raw"), "taken");
  const TerminalRun failed = RunWithStderr(dir_.path(), {"-e", Source(), "eq.raw", "1001"}, true, nullptr);
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_NE(failed.out.find("ERROR: Output file already exist."), std::string::npos);
  ASSERT_GE(Draws(failed.err), 1) << "the sources were read";
  ExpectErasedAtTheEnd(failed.err);
  EXPECT_EQ(testing::ReadFile(dir_.File("eq.raw")), "taken");
}

// Ctrl-C in the middle: the run ends by the signal, its line erased and its
// output not left behind.
TEST_F(ProgressTerminal, ErasedWhenCtrlCEndsTheRun) {
  const TerminalRun stopped =
      RunWithStderr(dir_.path(), {"-ca", Source(), "out.raw"}, true, nullptr, true);
  EXPECT_EQ(stopped.signal, SIGINT);
  ASSERT_GE(Draws(stopped.err), 1);
  ExpectErasedAtTheEnd(stopped.err);
  EXPECT_FALSE(testing::Exists(dir_.File("out.raw")));
}

// A small run draws nothing.
TEST(ProgressTerminalSmall, NothingForASmallFile) {
  testing::TempDir dir;
  const std::string example = std::string(TRACEMILL_SOURCE_DIR) + "/examples/tran.raw";
  const TerminalRun small = RunWithStderr(dir.path(), {"-ca", example, "out.raw"}, true, nullptr);
  ASSERT_EQ(small.exit_code, 0);
  EXPECT_EQ(small.err, "");
}

}  // namespace
}  // namespace tracemill

#endif  // _WIN32
