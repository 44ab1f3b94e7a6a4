// The test helpers that use the system, on POSIX systems: temporary
// directories by mkdtemp, runs by fork and exec, FIFOs, mounts.
#include "test_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tracemill::testing {

// Gives tests real processes and system objects to work with. A ToolRun starts the program in its
// constructor, with output going to temporary files that Wait reads back once the child has ended.
// Its methods share the Process record, whose ended flag says the child has been reaped, after
// which its pid must not be signalled or waited for again. Input for a run or a FIFO comes from
// separate writer processes, so feeding does not block the test.
void SetEnvironment(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tracemill-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

namespace {

// Writes all of `content` to `fd`; false when the reader went away.
bool WriteAll(int fd, const std::string& content) {
  for (std::size_t done = 0; done < content.size();) {
    // A write may take only part of the data, so the next one starts after the bytes already
    // taken.
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadStream(std::FILE* f) {
  std::string text;
  // The child's duplicated descriptor shares this file's offset, which its output has moved to the
  // end.
  std::rewind(f);
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return text;
}

}  // namespace

struct ToolRun::Process {
  int pid = -1;
  int status = 0;
  bool ended = false;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};

ToolRun::ToolRun(const std::string& dir, const std::vector<std::string>& args,
                 const RunOptions& options)
    : process_(std::make_unique<Process>()) {
  Process& p = *process_;
  p.out = std::tmpfile();
  p.err = std::tmpfile();
  if (p.out == nullptr || p.err == nullptr) throw std::runtime_error("tmpfile failed");
  const char* chosen = std::getenv("TRACEMILL_TEST_BIN");
  // An empty variable counts as unset.
  std::string prog = chosen != nullptr && *chosen != '\0' ? chosen : TRACEMILL_BIN;
  std::vector<std::string> words = args;
  std::fflush(nullptr);
  p.pid = fork();
  if (p.pid < 0) throw std::runtime_error("fork failed");
  if (p.pid == 0) {
    dup2(fileno(p.out), 1);
    dup2(fileno(p.err), 2);
    if (options.input != nullptr) {
      // Standard input: a pipe fed by a process of its own.
      int in[2];
      if (pipe(in) != 0) _exit(127);
      if (fork() == 0) {
        // With its own read end open, the writer would get no SIGPIPE when the tool stops reading,
        // and could block on a full pipe.
        close(in[0]);
        signal(SIGPIPE, SIG_DFL);
        WriteAll(in[1], *options.input);
        _exit(0);
      }
      dup2(in[0], 0);
      close(in[0]);
      // While the tool held a write end itself, it would never see the end of its input.
      close(in[1]);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    // The limits are set after the writer is forked, so they bind the tool and not its feeder.
    if (options.address_space != 0) {
      const struct rlimit limit = {options.address_space, options.address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    if (options.file_size != 0) {
      const struct rlimit limit = {options.file_size, options.file_size};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // putenv keeps the pointer, not a copy; the strings in options last until execv.
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(prog.data());
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    // Reached only when execv fails.
    _exit(127);
  }
}

ToolRun::~ToolRun() {
  Process& p = *process_;
  if (!p.ended) {
    kill(p.pid, SIGKILL);
    waitpid(p.pid, &p.status, 0);
  }
  std::fclose(p.out);
  std::fclose(p.err);
}

void ToolRun::Signal(int signal_number) {
  if (!process_->ended) kill(process_->pid, signal_number);
}

bool ToolRun::Ended() {
  Process& p = *process_;
  // waitpid returns 0 while the child still runs, so ended is set only once it is reaped.
  if (!p.ended && waitpid(p.pid, &p.status, WNOHANG) == p.pid) p.ended = true;
  return p.ended;
}

RunResult ToolRun::Wait() {
  Process& p = *process_;
  if (!p.ended) {
    waitpid(p.pid, &p.status, 0);
    p.ended = true;
  }
  RunResult result;
  // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
  result.exit_code =
      WIFEXITED(p.status) ? WEXITSTATUS(p.status) : 128 + WTERMSIG(p.status);
  result.out = ReadStream(p.out);
  result.err = ReadStream(p.err);
  return result;
}

FifoFeeder::FifoFeeder(const std::string& path, const std::string& content) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  pid_ = fork();
  if (pid_ == 0) {
    signal(SIGPIPE, SIG_DFL);
    // This open blocks until a reader opens the FIFO.
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd >= 0) WriteAll(fd, content);
    _exit(0);
  }
}

FifoFeeder::~FifoFeeder() {
  // After a failed fork pid_ is -1, and kill would then signal every process it may.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);  // a writer whose FIFO was never opened waits for ever
  int status = 0;
  waitpid(pid_, &status, 0);
}

ScopedMount::ScopedMount(const std::string& dir, const char* type, bool read_only,
                         const char* data)
    : dir_(dir) {
  // Once per process: a namespace of its own, whose mounts do not
  // propagate back.
  static const bool own_namespace =
      unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  mounted_ = own_namespace && mount(type, dir.c_str(), type, read_only ? MS_RDONLY : 0, data) == 0;
}

ScopedMount::~ScopedMount() {
  // MNT_DETACH takes the mount out of the tree even while it is busy.
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

}  // namespace tracemill::testing
