// Helpers shared by the tests: temporary directories, whole-file reading and
// writing, and running the built program in a directory of its own.
#ifndef TRACEMILL_TESTS_TEST_SUPPORT_H_
#define TRACEMILL_TESTS_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "io/run_error.h"
#include "workspace/work_space.h"

namespace tracemill::testing {

// The RunError that `body` throws; exit code -1 and no message when it
// throws none.
template <typename Body>
RunError ErrorOf(Body body) {
  try {
    body();
  } catch (const RunError& error) {
    return error;
  }
  return {-1, ""};
}

// An empty directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// The bytes a file holds after `text` is written to it in text mode: each
// "\n" as "\r\n" on Windows, `text` itself elsewhere.
std::string TextModeBytes(const std::string& text);
// The text of a file the program writes as a text file of the system (its
// lines ended by "\r\n" on Windows, by "\n" elsewhere), every line ended
// by "\n"; the test fails (ADD_FAILURE) when a line of it is ended otherwise
// or a carriage return stands elsewhere in it.
std::string ReadTextFile(const std::string& path);
bool Exists(const std::string& path);

// Sets the environment variable `name` of this process to `value`, or
// removes it for a null `value`.
void SetEnvironment(const char* name, const char* value);

// Whether the lock file of a work directory stays when the run ends: on
// Windows it does (it cannot be removed while runs hold it open).
#ifdef _WIN32
inline constexpr bool kLockFileStays = true;
#else
inline constexpr bool kLockFileStays = false;
#endif

// A device that takes every write and gives no byte: /dev/null, NUL on
// Windows.
#ifdef _WIN32
inline constexpr const char* kNullDevice = "NUL";
#else
inline constexpr const char* kNullDevice = "/dev/null";
#endif

struct RunResult {
  int exit_code = -1;  // 128 + the signal for a run a signal ended
  std::string out;     // everything written to standard output
  std::string err;     // everything written to standard error
};

// Limits and environment of a run of the program.
struct RunOptions {
  std::size_t address_space = 0;  // bytes the process may map (0: no limit)
  std::uint64_t file_size = 0;    // bytes a file it writes may reach (0: no limit)
  std::vector<std::string> env;   // "NAME=value" added to the environment
  const std::string* input = nullptr;  // standard input: a pipe that carries it
};

// A run of the program under test (build/tracemill, or the one
// TRACEMILL_TEST_BIN names) in the directory `dir`, with `args` (not
// counting the program name), started and not yet waited for.
// On Windows the limits of RunOptions are refused (std::runtime_error): a
// test that needs them skips there.
class ToolRun {
 public:
  ToolRun(const std::string& dir, const std::vector<std::string>& args,
          const RunOptions& options = {});
  // Kills the run if it is still going.
  ~ToolRun();
  ToolRun(const ToolRun&) = delete;
  ToolRun& operator=(const ToolRun&) = delete;

  // Sends `signal_number` to the run. Windows has no signals: the run is
  // ended there as if the signal had killed it (exit code 128 + the signal).
  void Signal(int signal_number);
  // True once the run has ended (it is then waited for).
  bool Ended();
  // Waits for the end of the run; its result.
  RunResult Wait();

 private:
  struct Process;  // the system's hold on the running program
  std::unique_ptr<Process> process_;
};

// Runs the program to its end (ToolRun); with `address_space` (bytes, not 0)
// the process may map no more than that.
RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  std::size_t address_space = 0);
RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  const RunOptions& options);

// The names of the entries of `dir`, sorted.
std::vector<std::string> DirectoryEntries(const std::string& dir);

// A file system of `type` with `data` (mount(2)'s options), read-only when
// `read_only`, mounted on `dir` for the life of the object, in a mount namespace of the test
// process's own, so that it never shows outside the process and its
// children. mounted() is false where the process may not mount, and on
// Windows.
class ScopedMount {
 public:
  ScopedMount(const std::string& dir, const char* type, bool read_only, const char* data);
  ~ScopedMount();
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// RunTool with standard input a pipe that carries `input`.
RunResult RunToolFed(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input);

// A FIFO at `path`, and a process that writes `content` into it once a
// reader opens it; the process is stopped when the object goes. Windows has
// no FIFOs: there it throws std::runtime_error.
class FifoFeeder {
 public:
  FifoFeeder(const std::string& path, const std::string& content);
  ~FifoFeeder();
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;

 private:
  int pid_ = -1;
};

// Skips the test on Windows, saying why it cannot run there (`why`: what
// the test needs that Windows, or wine, lacks).
#ifdef _WIN32
#define TRACEMILL_SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << (why)
#else
#define TRACEMILL_SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

// True when this process can make symbolic links (wine makes none).
bool CanMakeSymlinks();
#define TRACEMILL_SKIP_WITHOUT_SYMLINKS()                                            \
  if (!::tracemill::testing::CanMakeSymlinks())                                      \
  GTEST_SKIP() << "no symbolic links can be made here (wine makes none)"

// The banner every run prints first.
inline constexpr const char* kBanner = "\nTracemill.exe: Voltrix/Gridcad utility version 2.95a\n";

// Little-endian bytes of numbers, for building binary raw files.
std::string DoubleBytes(double v);
std::string FloatBytes(float v);

// `text` in UTF-16 little-endian: every byte followed by a zero byte.
std::string Utf16Le(const std::string& text);

/// The work space of the tests that call a step directly: outside a run
/// (work files where their names say, no lock, no record, no observer).
inline WorkSpace& OutsideRun() {
  static WorkSpace space{WorkSpace::OutsideRun{}};
  return space;
}

// What the process writes to file descriptor `fd` (1: standard output, 2:
// standard error) while the object lives, caught at the descriptor.
class StreamCapture {
 public:
  explicit StreamCapture(int fd);
  ~StreamCapture();
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;
  /// Ends the capture and returns what it caught.
  std::string Text();

 private:
  void Restore();
  int fd_;
  std::FILE* file_;
  int saved_;
};

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_TEST_SUPPORT_H_
