// Helpers shared by the tests: temporary directories, whole-file reading and
// writing, and running the built program in a directory of its own.
#ifndef TRACEMILL_TESTS_TEST_SUPPORT_H_
#define TRACEMILL_TESTS_TEST_SUPPORT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "core/run_error.h"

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
bool Exists(const std::string& path);

struct RunResult {
  int exit_code = -1;
  std::string out;  // everything written to standard output
};

// Runs build/tracemill with `args` (not counting the program name) in the
// directory `dir`; with `address_space` (bytes, not 0) the process may map
// no more than that.
RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  std::size_t address_space = 0);

// The same with standard input a pipe that carries `input`.
RunResult RunToolFed(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input);

// A FIFO at `path`, and a process that writes `content` into it once a
// reader opens it; the process is stopped when the object goes.
class FifoFeeder {
 public:
  FifoFeeder(const std::string& path, const std::string& content);
  ~FifoFeeder();
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;

 private:
  int pid_ = -1;
};

// The banner every run prints first.
inline constexpr const char* kBanner = "\nTracemill.exe: Voltrix/Gridcad utility version 2.95a\n";

// Little-endian bytes of numbers, for building binary raw files.
std::string DoubleBytes(double v);
std::string FloatBytes(float v);

// `text` in UTF-16 little-endian: every byte followed by a zero byte.
std::string Utf16Le(const std::string& text);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_TEST_SUPPORT_H_
