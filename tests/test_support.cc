#include "test_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tracemill::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tracemill-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

namespace {

// Writes all of `content` to `fd`; false when the reader went away.
bool WriteAll(int fd, const std::string& content) {
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Runs the tool; `input`, when given, is what its standard input carries,
// through a pipe fed by a process of its own.
RunResult Run(const std::string& dir, const std::vector<std::string>& args,
              std::size_t address_space, const std::string* input) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    if (input != nullptr) {
      int in[2];
      if (pipe(in) != 0) _exit(127);
      if (fork() == 0) {
        close(in[0]);
        close(1);  // the tool's output ends with the tool
        signal(SIGPIPE, SIG_DFL);
        WriteAll(in[1], *input);
        _exit(0);
      }
      dup2(in[0], 0);
      close(in[0]);
      close(in[1]);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (address_space != 0) {
      const struct rlimit limit = {address_space, address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    std::vector<char*> argv;
    std::string prog = TRACEMILL_BIN;
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  RunResult result;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.out.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  std::size_t address_space) {
  return Run(dir, args, address_space, nullptr);
}

RunResult RunToolFed(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input) {
  return Run(dir, args, 0, &input);
}

FifoFeeder::FifoFeeder(const std::string& path, const std::string& content) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  pid_ = fork();
  if (pid_ == 0) {
    signal(SIGPIPE, SIG_DFL);
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd >= 0) WriteAll(fd, content);
    _exit(0);
  }
}

FifoFeeder::~FifoFeeder() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);  // a writer whose FIFO was never opened waits for ever
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string DoubleBytes(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  return std::string(b, 8);
}

std::string FloatBytes(float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  return std::string(b, 4);
}

std::string Utf16Le(const std::string& text) {
  std::string out;
  out.reserve(2 * text.size());
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace tracemill::testing
