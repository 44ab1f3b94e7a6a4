// The test helpers that use the system, on Windows: temporary directories
// under the user's temporary directory, runs by CreateProcessW with standard
// output and error in temporary files and standard input from a pipe that a
// thread feeds. Windows has no FIFOs, mounts or resource limits.
#include "test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

namespace tracemill::testing {

namespace {

// The first call only measures and the second fills. The size is passed explicitly, so no
// terminator is counted in `n`. Empty text returns early because MultiByteToWideChar treats a
// length of 0 as an error.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// `arg` as one word of a command line, as CommandLineToArgvW and the C
// runtime split it: in quotes where it holds a blank or a quote, a quote as
// \", and the backslashes before a quote doubled.
std::wstring CommandWord(const std::wstring& arg) {
  // An empty argument must go on to the quoting below and become "", or the child would get one
  // argument fewer.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring word = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows whether they need doubling. For
    // a\"b, one is pending at the quote, so 2 * 1 + 1 = 3 are written and then the quote; before
    // any other character they stay as they were.
    word.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    word += c;
  }
  word.append(2 * backslashes, L'\\');
  return word + L"\"";
}

// The environment of this process with the "NAME=value" entries of `added`
// in place of those of the same names, as a block for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::string>& added) {
  std::vector<std::wstring> entries;
  for (const std::string& e : added) entries.push_back(Wide(e));
  auto name_of = [](const std::wstring& entry) {
    return entry.substr(0, entry.find(L'=', 1));  // "=C:=C:\..." names start with '='
  };
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  // The system's block is a run of null-terminated strings ended by an empty one, hence the step
  // of length plus one.
  for (const wchar_t* p = own; *p != L'\0'; p += wcslen(p) + 1) {
    const std::wstring entry = p;
    bool replaced = false;
    for (const std::wstring& a : entries) {
      // Windows ignores case in variable names, so an added "Path=x" replaces an inherited
      // "PATH=...".
      replaced = replaced || _wcsicmp(name_of(a).c_str(), name_of(entry).c_str()) == 0;
    }
    if (!replaced) block += entry + L'\0';
  }
  FreeEnvironmentStringsW(own);
  for (const std::wstring& a : entries) block += a + L'\0';
  return block + L'\0';
}

// A temporary file that the child inherits, removed when closed.
HANDLE InheritedTempFile() {
  wchar_t dir[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, dir) == 0 || GetTempFileNameW(dir, L"trm", 0, name) == 0) {
    throw std::runtime_error("GetTempFileNameW failed");
  }
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // GetTempFileNameW has already created the file under a unique name, so CREATE_ALWAYS opens it
  // over again. The inheritable handle lets CreateProcessW pass it on as standard output or error.
  HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW of a temporary failed");
  return h;
}

std::string ReadAllFrom(HANDLE file) {
  std::string text;
  // The inherited handle shares its file position with this one, so after the child's writes the
  // position is at their end; reading must start over.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buf[65536];
  DWORD n = 0;
  while (::ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  return text;
}

}  // namespace

// A null `value` removes the variable. The change is made in the process's own environment, which
// EnvironmentBlock reads, so later runs get it as well.
void SetEnvironment(const char* name, const char* value) {
  SetEnvironmentVariableW(Wide(name).c_str(), value == nullptr ? nullptr : Wide(value).c_str());
}

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path dir = base / ("tracemill-test-" + std::to_string(random()));
    std::error_code ec;
    // False means that the name is taken or the creation failed; either way another random name is
    // tried, up to 100 times.
    if (std::filesystem::create_directory(dir, ec)) {
      path_ = dir.generic_string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

// What one run owns. The feeder reads `input` by reference, so it is joined before anything here
// is destroyed; the child must have ended or be reading by then, or the join could wait on a full
// pipe.
struct ToolRun::Process {
  PROCESS_INFORMATION info = {};
  HANDLE out = INVALID_HANDLE_VALUE;
  HANDLE err = INVALID_HANDLE_VALUE;
  std::string input;
  std::thread feeder;
  bool ended = false;

  ~Process() {
    if (feeder.joinable()) feeder.join();
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    if (info.hThread != nullptr) CloseHandle(info.hThread);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  }
};

ToolRun::ToolRun(const std::string& dir, const std::vector<std::string>& args,
                 const RunOptions& options)
    : process_(std::make_unique<Process>()) {
  if (options.address_space != 0 || options.file_size != 0) {
    throw std::runtime_error("Windows has no limits on a process's memory or file size");
  }
  Process& p = *process_;
  p.out = InheritedTempFile();
  p.err = InheritedTempFile();
  const char* chosen = std::getenv("TRACEMILL_TEST_BIN");
  // An empty TRACEMILL_TEST_BIN counts as unset and leaves the built-in path.
  const std::wstring prog = Wide(chosen != nullptr && *chosen != '\0' ? chosen : TRACEMILL_BIN);
  std::wstring line = CommandWord(prog);
  for (const std::string& a : args) line += L" " + CommandWord(Wide(a));

  // Standard input: a pipe a thread writes, or the null device.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE in_read = INVALID_HANDLE_VALUE;
  HANDLE in_write = INVALID_HANDLE_VALUE;
  if (options.input != nullptr) {
    if (!CreatePipe(&in_read, &in_write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    // CreatePipe made both ends inheritable. If the child also held the write end, it would never
    // see the end of its input.
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  } else {
    in_read = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
  }

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = p.out;
  startup.hStdError = p.err;
  std::wstring environment = EnvironmentBlock(options.env);
  const std::wstring where = Wide(dir);
  // Wine, busy, now and then fails a start with an internal error (1359):
  // a few more tries.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    // CreateProcessW may write into the command line, so it gets the mutable buffer of `line`.
    // Handle inheritance must be on for the three standard handles to reach the child.
    started = CreateProcessW(prog.c_str(), line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, environment.data(), where.c_str(),
                             &startup, &p.info) != 0;
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    if (!started) Sleep(50);
  }
  // With this copy closed, the feeder's write fails once the child is gone, where it could
  // otherwise block forever.
  CloseHandle(in_read);
  if (!started) {
    if (in_write != INVALID_HANDLE_VALUE) CloseHandle(in_write);
    throw std::runtime_error("CreateProcessW failed with error " +
                             std::to_string(GetLastError()));
  }
  if (in_write != INVALID_HANDLE_VALUE) {
    // Copied into the heap-allocated Process, so the thread's reference doesn't depend on the
    // caller's options.
    p.input = *options.input;
    p.feeder = std::thread([in_write, &input = p.input] {
      for (std::size_t done = 0; done < input.size();) {
        DWORD n = 0;
        // At most 1 MiB a write, which fits a DWORD: 2.5 MiB takes at least three writes. A failed
        // write just ends the loop, as a child may exit without reading everything.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - done, 1 << 20));
        if (!::WriteFile(in_write, input.data() + done, chunk, &n, nullptr) || n == 0) break;
        done += n;
      }
      // Closing the write end is what gives the child its end of input, at once when `input` is
      // empty.
      CloseHandle(in_write);
    });
  }
}

// A child still running is ended with code 137, as a shell reports signal 9. Only then is Process
// destroyed, whose join relies on the broken pipe.
ToolRun::~ToolRun() {
  if (!Ended()) {
    TerminateProcess(process_->info.hProcess, 128 + 9);
    WaitForSingleObject(process_->info.hProcess, INFINITE);
  }
}

// Whatever the number, the child ends at once and can't handle it; the number shows only in the
// exit code, such as 143 for 15.
void ToolRun::Signal(int signal_number) {
  if (!Ended()) TerminateProcess(process_->info.hProcess, 128 + signal_number);
}

bool ToolRun::Ended() {
  Process& p = *process_;
  // A timeout of 0 polls without blocking, and a seen end is remembered.
  if (!p.ended) p.ended = WaitForSingleObject(p.info.hProcess, 0) == WAIT_OBJECT_0;
  return p.ended;
}

// Output goes to files, so the child can't stall on a full pipe while this waits, and both are
// read after it has ended.
RunResult ToolRun::Wait() {
  Process& p = *process_;
  WaitForSingleObject(p.info.hProcess, INFINITE);
  p.ended = true;
  if (p.feeder.joinable()) p.feeder.join();
  DWORD code = 0;
  RunResult result;
  // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
  if (GetExitCodeProcess(p.info.hProcess, &code)) result.exit_code = static_cast<int>(code);
  result.out = ReadAllFrom(p.out);
  result.err = ReadAllFrom(p.err);
  return result;
}

FifoFeeder::FifoFeeder(const std::string&, const std::string&) {
  throw std::runtime_error("Windows has no FIFOs");
}

FifoFeeder::~FifoFeeder() = default;

// Mounts nothing and keeps only the directory's name.
ScopedMount::ScopedMount(const std::string& dir, const char*, bool, const char*)
    : dir_(dir) {}

ScopedMount::~ScopedMount() = default;

}  // namespace tracemill::testing
