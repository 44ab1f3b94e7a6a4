/*
 * Starts the program under test in a child process whose output goes to temporary files, and turns
 * its wait status and those files into a result. The RunTool forms all come down to a ToolRun that
 * is waited for at once, while a test that must signal or poll holds the ToolRun itself. Scratch
 * directories, FIFO writers and mounts are undone by destructors, and small encoders build binary
 * input.
 */
#include "test_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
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
  // A file that cannot be opened reads as empty; Exists tells the two cases apart.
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
    // write may take only part of the data, so each pass resumes at `done`.
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadStream(std::FILE* f) {
  std::string text;
  // The child's descriptors share their file offset with these streams, so after a run it stands
  // at the end of the output.
  std::rewind(f);
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return text;
}

}  // namespace

ToolRun::ToolRun(const std::string& dir, const std::vector<std::string>& args,
                 const RunOptions& options) {
  // Files, unlike pipes, never fill up and block the run while nobody reads, so Wait can read them
  // after the end.
  out_ = std::tmpfile();
  err_ = std::tmpfile();
  if (out_ == nullptr || err_ == nullptr) throw std::runtime_error("tmpfile failed");
  const char* chosen = std::getenv("TRACEMILL_TEST_BIN");
  std::string prog = chosen != nullptr && *chosen != '\0' ? chosen : TRACEMILL_BIN;
  std::vector<std::string> words = args;
  // Unwritten stdio text would otherwise be copied into the child by fork.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(fileno(out_), 1);
    dup2(fileno(err_), 2);
    if (options.input != nullptr) {
      // Standard input: a pipe fed by a process of its own.
      int in[2];
      if (pipe(in) != 0) _exit(127);
      // A separate writer lets input larger than the pipe's capacity flow while the program reads
      // it.
      if (fork() == 0) {
        close(in[0]);
        signal(SIGPIPE, SIG_DFL);
        WriteAll(in[1], *options.input);
        _exit(0);
      }
      dup2(in[0], 0);
      close(in[0]);
      // A write end left open here would survive into the program, which would then never see end
      // of input.
      close(in[1]);
    }
    // Comes before execv, so a relative program path is looked up from `dir`.
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (options.address_space != 0) {
      const struct rlimit limit = {options.address_space, options.address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    if (options.file_size != 0) {
      const struct rlimit limit = {options.file_size, options.file_size};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // putenv keeps the pointer, not a copy; the strings in `options` last until execv.
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(prog.data());
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    // Reached only when execv fails; Wait then reports 127, as for the failed setup steps above.
    _exit(127);
  }
}

ToolRun::~ToolRun() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  std::fclose(out_);
  std::fclose(err_);
}

void ToolRun::Signal(int signal_number) {
  // A reaped process id may be reused, so nothing is sent after the end.
  if (!ended_) kill(pid_, signal_number);
}

bool ToolRun::Ended() {
  // WNOHANG yields 0 while the run goes on; once it yields the id, `status_` is kept for Wait.
  if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

RunResult ToolRun::Wait() {
  if (!ended_) {
    waitpid(pid_, &status_, 0);
    ended_ = true;
  }
  RunResult result;
  // A run killed by SIGKILL (9) gives 137.
  result.exit_code =
      WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  result.out = ReadStream(out_);
  result.err = ReadStream(err_);
  return result;
}

RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  std::size_t address_space) {
  RunOptions options;
  options.address_space = address_space;
  return RunTool(dir, args, options);
}

RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  const RunOptions& options) {
  return ToolRun(dir, args, options).Wait();
}

RunResult RunToolFed(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input) {
  RunOptions options;
  options.input = &input;
  return RunTool(dir, args, options);
}

FifoFeeder::FifoFeeder(const std::string& path, const std::string& content) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  pid_ = fork();
  if (pid_ == 0) {
    signal(SIGPIPE, SIG_DFL);
    // Blocks until a reader opens the FIFO, hence the process of its own.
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

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

ScopedMount::ScopedMount(const std::string& dir, const char* type, unsigned long flags,
                         const char* data)
    : dir_(dir) {
  // Once per process: a namespace of its own, whose mounts do not
  // propagate back.
  static const bool own_namespace =
      unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  // Without the private namespace no mount is tried, so the host's mounts stay untouched.
  mounted_ = own_namespace && mount(type, dir.c_str(), type, flags, data) == 0;
}

ScopedMount::~ScopedMount() {
  // MNT_DETACH unmounts even while files there are in use.
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

std::string DoubleBytes(double v) {
  char b[8];
  // Takes the host's byte order: on a little-endian machine 1.0 gives 00 00 00 00 00 00 F0 3F.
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
    // Right for ASCII: "Hi" becomes 48 00 69 00.
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace tracemill::testing
