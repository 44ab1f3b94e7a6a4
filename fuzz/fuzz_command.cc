// Fuzz target: whole commands on a source made of the fuzzed bytes.
//
// The first byte picks the command line from the table below; the rest is
// the source file "source.raw" (a raw file, or a text table for -t). Each
// run starts in an empty run directory with fresh run state, as a process of
// its own would. A run must end with one of the program's exit codes, print "\n OK\n" last when it succeeds, and print an error
// message ("ERROR") when it fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/routes.h"
#include "cli/run_state.h"
#include "core/console.h"
#include "fuzz_support.h"

using namespace tracemill;

namespace {

using Route = int (*)(RunState&, int, char**);

struct CommandLine {
  Route route;
  std::vector<const char*> args;  // argv[1] on
};

const std::vector<CommandLine>& Commands() {
  static const std::vector<CommandLine> commands = {
      {RunInfo, {"-i", "source.raw"}},
      {RunConvert, {"-c", "source.raw", "out.raw"}},
      {RunConvert, {"-ca", "source.raw", "out.raw"}},
      {RunConvert, {"-csz", "source.raw", "out.raw"}},
      {RunEqualize, {"-e", "source.raw", "out.raw", "7"}},
      {RunEqualize, {"-eal", "source.raw", "out.raw", "5", "_e", "0", "1e-3"}},
      {RunExport, {"-x7", "source.raw", "out.txt", "", "", "sweep", "0", "1", "2"}},
      {RunExport, {"-xt7idpr", "source.raw", "out.txt", "%g", ";", "", "0", "2", "1"}},
      {RunExport, {"-xs5ac", "source.raw", "out.txt", "%14.6e", " ", "i", "1", "0"}},
      {RunTextToRaw, {"-t", "source.raw", "out.raw", "2"}},
      {RunTextToRaw, {"-taz", "source.raw", "out.raw"}},
      {RunMerge, {"-m", "source.raw", "source.raw", "out.raw", "_1", "_2"}},
      {RunNMerge, {"-nal", "source.raw", "source.raw", "out.raw", "_1", "_2"}},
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
  const CommandLine& command = Commands()[data[0] % Commands().size()];
  fuzz::ClearRunDirectory();
  fuzz::WriteInput("source.raw", data + 1, size - 1);

  std::vector<std::string> words = {"tracemill"};
  for (const char* a : command.args) words.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  fuzz::ResetOutput();
  RunState run;
  const int code =
      fuzz::RunCaught([&] { return command.route(run, static_cast<int>(words.size()), argv.data()); });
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
