// The commands of tracemill/commands.h: each turns its public options into
// the options of the command's own layer and runs the command as the
// program's dispatcher runs it after the banner, in a work space of the
// Workplace's directory with a console on the caller's sink. A RunError
// leaves as an Error (library/library_error.h), after the console has handed
// the sink what was printed before it.
#include <tracemill/commands.h>

#include <new>
#include <string>

#include "convert/convert_command.h"
#include "equalize/equalize_command.h"
#include "export/export_command.h"
#include "info/info_command.h"
#include "io/cancel_check.h"
#include "io/console.h"
#include "io/run_error.h"
#include "library/library_error.h"
#include "look/look_command.h"
#include "look/plot_size.h"
#include "merge/merge_command.h"
#include "merge/nmerge_command.h"
#include "numbers/format.h"
#include "plots/plots_command.h"
#include "text_to_raw/text_to_raw_command.h"
#include "workspace/run_context.h"
#include "workspace/work_space.h"

namespace tracemill {

// Drops the note: a sink that keeps this version gets a run's text only.
void ReportSink::Note(std::string_view /*text*/) {}

// The answer is no, so a sink that keeps this version lets each run go on to its own end.
bool ReportSink::CancelRequested() { return false; }

// Appends, since the text comes in pieces; a sink used for several runs holds their texts one
// after another.
void StringSink::Write(std::string_view text) { text_ += text; }

namespace commands {

namespace {

// Runs `command` with a console on `sink` in a work space of `place`, its
// readers and its wait for the lock asking the sink whether to stop; returns the exit code of a run
// that succeeds. The console is flushed on
// every path, the lock let go before the call returns.
template <typename Command>
int RunOnSink(ReportSink& sink, const Workplace& place, const Command& command) {
  // Made outside the guarded part, so that it is still alive when the handlers below flush it. Its
  // receivers hold the caller's sink by reference, which is enough because the run ends before
  // this call returns.
  Console console([&sink](std::string_view text) { sink.Write(text); },
                  [&sink](std::string_view text) { sink.Note(text); });
  // What escapes the inner handlers passes through Guarded, where a RunError becomes the library's
  // Error.
  return Guarded([&] {
    try {
      WorkSpace space(place.work_directory, &console);
      CancelCheck cancel([&sink] { return sink.CancelRequested(); });
      // Both are set before the command runs, so its first read already counts. A yes from the
      // sink throws FailCancelled out of the read or the wait, and it takes the same way out as
      // other failures, through the catch (...) below.
      space.set_observer(&cancel);
      space.set_cancel(&cancel);
      RunContext run{space, console};
      command(run);
    } catch (const std::bad_alloc&) {
      // Flushed here as well, because the RunError that Fail throws from this handler does not
      // enter the catch (...) beside it. Without this the text printed before the failure would
      // miss its place ahead of the error.
      console.Flush();
      Fail(kExitInputError, "\nERROR: Not enough memory for this file.\n");
    } catch (...) {
      console.Flush();
      throw;
    }
    // The try block has ended, so the work space is already destroyed when the last text goes to
    // the sink.
    console.Flush();
    return static_cast<int>(kExitOk);
  });
}

DataForm FormOf(bool ascii) { return ascii ? DataForm::kAscii : DataForm::kBinary; }

// Within this namespace the bare name is the public enum and the qualified one the command
// layer's. The switch names each mode rather than casting, so the two enums need not agree in
// their numbers; a value outside the enum ends up as kVector.
tracemill::Interpolation InterpolationOf(Interpolation mode) {
  switch (mode) {
    case Interpolation::kLinear:
      return tracemill::Interpolation::kLinear;
    case Interpolation::kTwoPoint:
      return tracemill::Interpolation::kTwoPoint;
    case Interpolation::kVector:
      break;
  }
  return tracemill::Interpolation::kVector;
}

// Serves Merge and NMerge alike. The public header_only arrives as skipMerge.
tracemill::MergeOptions MergeOptionsOf(const MergeOptions& options) {
  tracemill::MergeOptions merge;
  merge.source1 = options.source1;
  merge.source2 = options.source2;
  merge.destination = options.destination;
  merge.extension1 = options.extension1;
  merge.extension2 = options.extension2;
  merge.form = FormOf(options.ascii);
  merge.wide = options.wide;
  merge.interpolation = InterpolationOf(options.interpolation);
  merge.skipMerge = options.header_only;
  merge.overwrite = options.overwrite;
  return merge;
}

// The program's command argument for export options: "-x", o, s or t, the
// header digit unless 1, the form letters.
std::string ExportArgument(const ExportOptions& options) {
  std::string argument = "-x";
  if (options.overwrite) argument += 'o';
  if (options.layout == ExportLayout::kPerSweep) argument += 's';
  if (options.layout == ExportLayout::kTransposed) argument += 't';
  // One character is enough because ExportOptionsOf lets only 0 to 9 through before it calls this.
  // Overwrite, the per-sweep layout, digit 3 and the forms "rc" give "-xos3rc"; with digit 1 the
  // same options give "-xosrc".
  if (options.header_digit != 1) argument += static_cast<char>('0' + options.header_digit);
  return argument + options.forms;
}

// The longest command argument whose form letters the export takes.
constexpr std::size_t kMaxFormArgument = 10;

// Runs inside the guarded call, so a failure thrown here reaches the caller as the command's own
// failures do.
tracemill::ExportOptions ExportOptionsOf(const ExportOptions& options) {
  if (options.header_digit < 0 || options.header_digit > 9) {
    Fail(kExitUsage,
         Format("\nERROR: The header digit is one of 0 to 9:>>>%d<<<\n", options.header_digit));
  }
  tracemill::ExportOptions exported;
  exported.source = options.source;
  exported.destination = options.destination;
  exported.layout = options.layout == ExportLayout::kPerSweep     ? SweepLayout::kPerSweep
                    : options.layout == ExportLayout::kTransposed ? SweepLayout::kTransposed
                                                                  : SweepLayout::kSequence;
  exported.headerDigit = options.header_digit;
  exported.overwrite = options.overwrite;
  exported.commandArgument = ExportArgument(options);
  // The limit counts the whole argument, not the letters alone: after a bare "-x" eight letters
  // fit, after "-xos3" only five. With a longer argument formList keeps the value it was made
  // with, while commandArgument still carries all the letters.
  if (exported.commandArgument.size() <= kMaxFormArgument) {
    // The default enters the form list only; with no options set the argument stays "-x".
    exported.formList = options.forms.empty() ? std::string("rc") : options.forms;
  }
  // An empty format means the default, here an exponent form with six decimals at least 14
  // characters wide: 1.5 gives "1.500000e+00" behind two blanks. The delimiter falls back to one
  // blank, while infofmt is handed on even when empty.
  exported.varfmt = options.varfmt.empty() ? "%14.6e" : options.varfmt;
  exported.delimfmt = options.delimfmt.empty() ? " " : options.delimfmt;
  exported.infofmt = options.infofmt;
  exported.signals = options.signals;
  return exported;
}

// Split and Join share their public options; `join` alone tells the two apart.
tracemill::PlotsOptions PlotsOptionsOf(const PlotsOptions& options, bool join) {
  tracemill::PlotsOptions plots;
  plots.source = options.source;
  plots.destination = options.destination;
  plots.form = FormOf(options.ascii);
  plots.join = join;
  plots.overwrite = options.overwrite;
  return plots;
}

tracemill::LookOptions LookOptionsOf(const LookOptions& options) {
  // Refused before the look command sees it: a host's run reports through its sink.
  if (options.destination == "-") {
    Fail(kExitUsage, "\nERROR: A picture goes to a file here, not to standard output:>>>-<<<\n");
  }
  // Only the lower bound is tested here; 0 and negative numbers end as usage errors.
  if (options.plot < 1) {
    Fail(kExitUsage, Format("\nERROR: Plots are numbered from 1:>>>%d<<<\n", options.plot));
  }
  tracemill::LookOptions look;
  look.source = options.source;
  look.destination = options.destination;
  look.plot = options.plot;
  look.overwrite = options.overwrite;
  // The size goes through its text form, 800 by 600 as "800x600", so that ParsePlotSize applies
  // its own rules to the numbers given here.
  look.size = ParsePlotSize(Format("%dx%d", options.width, options.height));
  look.signals = options.signals;
  return look;
}

}  // namespace

// Like the other commands, returns kExitOk or leaves by an exception; a failed run gives no exit
// code as its result.
int Info(const InfoOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) {
    RunInfo(run, {.source = options.source, .listVariables = options.variables});
  });
}

int Convert(const ConvertOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) {
    RunConvert(run, {.source = options.source,
                     .destination = options.destination,
                     .form = FormOf(options.ascii),
                     .zeroOffset = options.zero_offset,
                     .perSweep = options.per_sweep,
                     .wide = options.wide,
                     .overwrite = options.overwrite});
  });
}

int Equalize(const EqualizeOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) {
    RunEqualize(run, {.source = options.source,
                      .destination = options.destination,
                      .form = FormOf(options.ascii),
                      .wide = options.wide,
                      .interpolation = InterpolationOf(options.interpolation),
                      .overwrite = options.overwrite,
                      .stepnum = options.stepnum,
                      .extension = options.extension,
                      .rangeGiven = options.range.has_value(),
                      .rangeStart = options.range ? options.range->start : 0.0,
                      .rangeEnd = options.range ? options.range->end : 0.0});
  });
}

int Merge(const MergeOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) { RunMerge(run, MergeOptionsOf(options)); });
}

int NMerge(const MergeOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) { RunNMerge(run, MergeOptionsOf(options)); });
}

int Export(const ExportOptions& options, ReportSink& sink, const Workplace& place) {
  // The options are translated inside the lambda, not before RunOnSink, so that a bad header digit
  // fails within Guarded.
  return RunOnSink(sink, place, [&](RunContext& run) { RunExport(run, ExportOptionsOf(options)); });
}

// The sweep count is handed on twice, as a number and as its decimal text: 3 gives copies 3 and
// copiesText "3".
int TextToRaw(const TextToRawOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) {
    RunTextToRaw(run, {.source = options.source,
                       .destination = options.destination,
                       .form = FormOf(options.ascii),
                       .zeroOffset = options.zero_offset,
                       .wide = options.wide,
                       .overwrite = options.overwrite,
                       .copies = options.sweeps,
                       .copiesText = std::to_string(options.sweeps)});
  });
}

// Runs the same command as Join, with join false.
int Split(const PlotsOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place,
                   [&](RunContext& run) { RunPlots(run, PlotsOptionsOf(options, false)); });
}

int Join(const PlotsOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place,
                   [&](RunContext& run) { RunPlots(run, PlotsOptionsOf(options, true)); });
}

// LookOptionsOf is called within the guarded run, so a refused destination, plot number or size
// leaves the way a failure of RunLook does.
int Look(const LookOptions& options, ReportSink& sink, const Workplace& place) {
  return RunOnSink(sink, place, [&](RunContext& run) { RunLook(run, LookOptionsOf(options)); });
}

}  // namespace commands
}  // namespace tracemill
