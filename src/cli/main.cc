// Tracemill: a command-line utility for SPICE raw files.
//
// The one place that ends a run: a command that fails throws a RunError,
// whose message is printed here and whose code is the exit code; its note,
// why a file could not be opened or written, goes to standard error. A signal
// that ends the run first removes the temporary files of unfinished
// outputs; a file-size limit is a write error (platform/signal_cleanup.h).
#include <new>
#include <string>
#include <vector>

#include "cli/dispatcher.h"
#include "io/console.h"
#include "io/run_error.h"
#include "platform/environment.h"
#include "platform/signal_cleanup.h"

int main(int argc, char** argv) {
  tracemill::InstallSignalCleanup();
  // The arguments in UTF-8, as every name the program opens is spelt.
  std::vector<std::string> arguments = tracemill::Utf8Arguments(argc, argv);
  std::vector<char*> words;
  for (std::string& argument : arguments) words.push_back(argument.data());
  words.push_back(nullptr);
  // The run's console: standard output (or standard error, as the run
  // says), flushed on every path.
  tracemill::Console console;
  int code = tracemill::kExitOk;
  try {
    code = tracemill::Dispatch(static_cast<int>(arguments.size()), words.data(), console);
  } catch (const tracemill::RunError& error) {
    console.Print(error.message);
    if (!error.note.empty()) console.PrintNote(error.note);
    code = error.exitCode;
  } catch (const std::bad_alloc&) {
    console.Print("\nERROR: Not enough memory for this file.\n");
    code = tracemill::kExitInputError;
  }
  console.Flush();
  return code;
}
