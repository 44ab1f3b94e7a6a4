/*
 * Registers the commands with Python: a lambda takes a command's plain arguments, fills that
 * command's options struct and hands it to Run. Run executes one command at a time with the GIL
 * released, collects the report in a sink and turns an Error into a returned value instead of a
 * Python exception. A signal travels separately: the sink asks SignalRaised during the run, and
 * RaiseSignalException throws what was kept once the GIL is back. An unknown interpolation name
 * raises ValueError while the struct is being filled, before Run takes the mutex.
 */
#include "command_functions.h"
#include "signal_check.h"

#include <pybind11/stl.h>
#include <tracemill/commands.h>

#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace tracemill::python {
namespace {

// The mutex of the commands: one runs at a time in a process, since they
// share the process's record of the files to remove should a signal end it.
std::mutex& CommandMutex() {
  // Made on the first call, which C++ guarantees to happen once even when several threads arrive
  // together.
  static std::mutex mutex;
  return mutex;
}

using Failure = std::optional<std::tuple<std::string, int, std::string>>;

// The report of a run that stops when a Python signal handler raises.
class SignalSink : public StringSink {
 public:
  // SignalRaised needs the GIL to be free, which holds because Run releases it before the command
  // starts. It answers false outside the main thread, so a run on a worker thread is not stopped
  // through this check.
  bool CancelRequested() override { return SignalRaised(); }
};

// Runs `command(options, sink, place)` in `work_directory` with the GIL
// released; returns the report and the failure, if any. A signal handler's
// exception (Ctrl-C) stops the run and is raised in its place.
template <typename Options, typename Command>
std::pair<std::string, Failure> Run(Command command, const Options& options,
                                    const std::string& work_directory) {
  SignalSink sink;
  Failure failure;
  {
    // The GIL goes before the mutex is waited for. A thread that waited while holding the GIL
    // would deadlock with a running command whose SignalRaised wants the GIL. At the closing brace
    // the guards unwind in reverse: the mutex is freed first, then the GIL is taken back.
    py::gil_scoped_release release;
    std::lock_guard<std::mutex> lock(CommandMutex());
    try {
      command(options, sink, Workplace{work_directory});
    } catch (const Error& e) {
      // The parts are stored as plain C++ strings and an int, since no Python object may be made
      // here without the GIL. An empty Failure reaches Python as None.
      failure.emplace(e.message(), e.exit_code(), e.note());
    }
  }
  // Stands after the inner block because it needs the GIL, and before the return so that a kept
  // signal exception takes precedence over the failure.
  RaiseSignalException();
  return {sink.text(), failure};
}

// The match is exact, so "Linear" is refused as well. The exception needs no cleanup, because
// callers use this before Run has locked or started anything.
commands::Interpolation InterpolationOf(const std::string& name) {
  if (name == "vector") return commands::Interpolation::kVector;
  if (name == "linear") return commands::Interpolation::kLinear;
  if (name == "two_point") return commands::Interpolation::kTwoPoint;
  throw py::value_error("interpolation is \"vector\", \"linear\" or \"two_point\", not \"" +
                        name + "\"");
}

}  // namespace

// No argument is given a name or a default, so Python must pass all of them by position. The
// parameter order of each lambda is therefore the interface: a change here needs the same change
// in the Python wrapper.
void DefineCommands(py::module_& m) {
  m.def("info", [](std::string source, bool variables, std::string work) {
    // The braces fill InfoOptions by member order, source first. The temporary outlives the
    // command, as it lasts until the full expression with Run ends.
    return Run(commands::Info, commands::InfoOptions{std::move(source), variables}, work);
  });
  // Five bools stand in a row, so swapping two of them here or in the caller would still compile
  // and convert, only with the wrong options.
  m.def("convert", [](std::string source, std::string destination, bool ascii, bool wide,
                      bool zero_offset, bool per_sweep, bool overwrite, std::string work) {
    commands::ConvertOptions options;
    options.source = std::move(source);
    options.destination = std::move(destination);
    options.ascii = ascii;
    options.wide = wide;
    options.zero_offset = zero_offset;
    options.per_sweep = per_sweep;
    options.overwrite = overwrite;
    return Run(commands::Convert, options, work);
  });
  m.def("equalize", [](std::string source, std::string destination, int stepnum,
                       std::string extension, std::optional<std::pair<double, double>> range,
                       const std::string& interpolation, bool ascii, bool wide, bool overwrite,
                       std::string work) {
    commands::EqualizeOptions options;
    options.source = std::move(source);
    options.destination = std::move(destination);
    options.stepnum = stepnum;
    options.extension = std::move(extension);
    // None leaves options.range as it was constructed; (1.0, 2.0) becomes XRange{1.0, 2.0}, in the
    // order given.
    if (range) options.range = commands::XRange{range->first, range->second};
    options.interpolation = InterpolationOf(interpolation);
    options.ascii = ascii;
    options.wide = wide;
    options.overwrite = overwrite;
    return Run(commands::Equalize, options, work);
  });
  // One lambda serves two names: false defines "merge", true defines "nmerge". The flag is
  // captured by value, since the loop variable is gone when Python calls the function.
  for (const bool on_first : {false, true}) {
    m.def(on_first ? "nmerge" : "merge",
          [on_first](std::string source1, std::string source2, std::string destination,
                     std::string extension1, std::string extension2,
                     const std::string& interpolation, bool header_only, bool ascii, bool wide,
                     bool overwrite, std::string work) {
            commands::MergeOptions options;
            options.source1 = std::move(source1);
            options.source2 = std::move(source2);
            options.destination = std::move(destination);
            options.extension1 = std::move(extension1);
            options.extension2 = std::move(extension2);
            options.interpolation = InterpolationOf(interpolation);
            options.header_only = header_only;
            options.ascii = ascii;
            options.wide = wide;
            options.overwrite = overwrite;
            // The conditional yields a single function to pass on, so NMerge and Merge must keep
            // the same signature.
            return Run(on_first ? commands::NMerge : commands::Merge, options, work);
          });
  }
  m.def("export", [](std::string source, std::string destination, std::string varfmt,
                     std::string delimfmt, std::string infofmt, std::vector<std::string> signals,
                     bool per_sweep, bool transposed, int header, std::string forms,
                     bool overwrite, std::string work) {
    commands::ExportOptions options;
    options.source = std::move(source);
    options.destination = std::move(destination);
    options.varfmt = std::move(varfmt);
    options.delimfmt = std::move(delimfmt);
    options.infofmt = std::move(infofmt);
    options.signals = std::move(signals);
    // per_sweep wins when both flags are set, so transposed counts only without it; with neither,
    // the layout is kSequence.
    options.layout = per_sweep    ? commands::ExportLayout::kPerSweep
                     : transposed ? commands::ExportLayout::kTransposed
                                  : commands::ExportLayout::kSequence;
    options.header_digit = header;
    options.forms = std::move(forms);
    options.overwrite = overwrite;
    return Run(commands::Export, options, work);
  });
  m.def("text_to_raw", [](std::string source, std::string destination, long long sweeps,
                          bool ascii, bool zero_offset, bool wide, bool overwrite,
                          std::string work) {
    commands::TextToRawOptions options;
    options.source = std::move(source);
    options.destination = std::move(destination);
    options.sweeps = sweeps;
    options.ascii = ascii;
    options.zero_offset = zero_offset;
    options.wide = wide;
    options.overwrite = overwrite;
    return Run(commands::TextToRaw, options, work);
  });
  m.def("look", [](std::string source, std::string destination, std::vector<std::string> signals,
                   int plot, int width, int height, bool overwrite, std::string work) {
    commands::LookOptions options;
    options.source = std::move(source);
    options.destination = std::move(destination);
    options.signals = std::move(signals);
    options.plot = plot;
    options.width = width;
    options.height = height;
    options.overwrite = overwrite;
    return Run(commands::Look, options, work);
  });
  // The same scheme as for the merges: false defines "split" and true "join", with one options
  // struct for both.
  for (const bool join : {false, true}) {
    m.def(join ? "join" : "split", [join](std::string source, std::string destination,
                                           bool ascii, bool overwrite, std::string work) {
      commands::PlotsOptions options;
      options.source = std::move(source);
      options.destination = std::move(destination);
      options.ascii = ascii;
      options.overwrite = overwrite;
      return Run(join ? commands::Join : commands::Split, options, work);
    });
  }
}

}  // namespace tracemill::python
