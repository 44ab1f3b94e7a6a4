// Fuzz target: whole commands on a source made of the fuzzed bytes.
//
// The first byte picks the command line from the table below; the rest is
// the source file "source.raw" (a raw file, or a text table for -t). Each
// run starts in an empty run directory, as a process of its own would, and
// goes through the dispatcher as the program's runs do. A run must end with
// one of the program's exit codes, print "\n OK\n" last when it succeeds,
// and print an error message ("ERROR") when it fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/dispatcher.h"
#include "fuzz_support.h"
#include "io/run_error.h"

using namespace tracemill;

namespace {

// The command lines, argv[1] on.
const std::vector<std::vector<const char*>>& Commands() {
  static const std::vector<std::vector<const char*>> commands = {
      {"-i", "source.raw"},
      {"-c", "source.raw", "out.raw"},
      {"-ca", "source.raw", "out.raw"},
      {"-csz", "source.raw", "out.raw"},
      {"-e", "source.raw", "out.raw", "7"},
      {"-eal", "source.raw", "out.raw", "5", "_e", "0", "1e-3"},
      {"-x7", "source.raw", "out.txt", "", "", "sweep", "0", "1", "2"},
      {"-xt7idpr", "source.raw", "out.txt", "%g", ";", "", "0", "2", "1"},
      {"-xs5ac", "source.raw", "out.txt", "%14.6e", " ", "i", "1", "0"},
      {"-t", "source.raw", "out.raw", "2"},
      {"-taz", "source.raw", "out.raw"},
      {"-m", "source.raw", "source.raw", "out.raw", "_1", "_2"},
      {"-nal", "source.raw", "source.raw", "out.raw", "_1", "_2"},
      {"-p", "source.raw", "out.raw"},
      {"-paj", "source.raw", "out.raw"},
  };
  return commands;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::vector<const char*>& command = Commands()[data[0] % Commands().size()];
  fuzz::ClearRunDirectory();
  fuzz::WriteInput("source.raw", data + 1, size - 1);

  std::vector<std::string> words = {"tracemill"};
  for (const char* a : command) words.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  fuzz::ResetOutput();
  Console console;
  const int code = fuzz::RunCaught(
      console, [&] { return Dispatch(static_cast<int>(words.size()), argv.data(), console); });
  const std::string out = fuzz::CapturedOutput();
  switch (code) {
    case kExitOk:
      if (!EndsWith(out, "\n OK\n")) fuzz::Fail("a successful run without OK at its end");
      break;
    case kExitInputError:
    case kExitBadRange:
      if (out.find("ERROR") == std::string::npos) fuzz::Fail("a failed run without a message");
      if (EndsWith(out, "\n OK\n")) fuzz::Fail("a failed run that says OK");
      break;
    default:
      fuzz::Fail("a run ended with an unexpected exit code");
  }
  return 0;
}
