#include "look/look_command.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/variable_table.h"
#include "intake/header_scan.h"
#include "intake/raw_input.h"
#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "io/run_error.h"
#include "io/text_form.h"
#include "look/picture_setup.h"
#include "look/point_feed.h"
#include "look/svg_writer.h"
#include "look/waveform_picture.h"
#include "numbers/format.h"
#include "platform/file.h"
#include "points/binary_point.h"
#include "points/plot_walk.h"
#include "raw/raw_header.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/source_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// Where the header of plot `plot` (from 2) of `source` starts, the second
// plot's header starting at `second`.
std::uint64_t PlotPlace(const WorkSpace& space, const SourceFile& source, std::uint64_t second,
                        std::int32_t plot) {
  ByteReader in;
  if (!OpenRawSource(space, in, source, "rb")) FailOpen(source.name, errno);
  PlotWalk walk(in, second);
  while (walk.Next()) {
    if (walk.number() + 1 == plot) return walk.plot().offset;
  }
  FailOpen(source.name);  // the file changed since its plots were counted
}

// Plot `plot` of `source`, taken in as every command takes in its source
// (with `mirror` as TakeRawInput takes it), and the note of a file of several
// plots, on the run's console. For a plot after the first, the first plot's header scan counts the
// plots and finds the second.
RawInput TakePlot(RunContext& run, const SourceFile& source, std::int32_t plot,
                  const std::function<ByteWriter*(const RawInput&)>& mirror) {
  WorkSpace& space = run.space;
  if (plot == 1) {
    RawInput input = TakeRawInput(space, source, {kWorkFile1, kWorkFile0}, "", 0, mirror);
    NotePlots(run.console, input);
    return input;
  }
  RawInput first;
  first.source = source;
  first.workFile = kWorkFile1;
  ReadRawHeader(space, first, {});
  const SourcePlots& plots = first.variants.plots;
  if (plot > plots.count || !plots.next) {
    Fail(kExitInputError, Format("\nERROR: The file holds %ld plot%s; there is no plot %ld:>>>%s<<<\n",
                                 plots.count, plots.count == 1 ? "" : "s", plot, source.name));
  }
  RawInput input = TakeRawInput(space, source, {kWorkFile1, kWorkFile0}, "",
                                PlotPlace(space, source, *plots.next, plot), mirror);
  NotePlots(run.console, source.name, plots.count, plot);
  return input;
}

// The variables that the signals given name or number, each after the x
// axis; "*" stands for all of them.
std::vector<int> ChosenSignals(const WorkSpace& space, const RawInput& input,
                               const RawHeader& header, const std::vector<std::string>& given) {
  const std::vector<std::string> names = ReadVariableNames(space, input.workFile, input.info);
  // Every variable drawn has its line in the header.
  const long long last =
      std::min<long long>(input.info.noVariables, static_cast<long long>(header.variable_count())) -
      1;
  std::vector<int> signals;
  for (const std::string& signal : given) {
    if (!signal.empty() && signal[0] == '*') {
      for (int v = 1; v <= last; ++v) signals.push_back(v);
      continue;
    }
    const long long v = LookUpSignal(signal, names);
    if (v < 0) {
      Fail(kExitInputError, Format("\nERROR: No variable has this name:>>>%s<<<\n", signal));
    }
    if (v < 1 || v > last) {
      Fail(kExitInputError,
           Format("\nERROR: No signal has this number (1 to %lld; 0 is the x axis):>>>%s<<<\n",
                  last, signal));
    }
    signals.push_back(static_cast<int>(v));
  }
  return signals;
}

// The header of the cleaned work copy.
RawHeader WorkHeader(const WorkSpace& space, const RawInput& input) {
  ByteReader in;
  OpenWorkFile(space, in, input.workFile);
  RawHeader header;
  header.Parse(in);
  return header;
}

// Every point of the cleaned copy into `picture`, sweep by sweep.
void DrawPoints(const WorkSpace& space, const RawInput& input, const std::vector<int>& signals,
                WaveformPicture& picture) {
  SweepReader reader(space, input.workFile, input.info, input.sweeps);
  std::vector<double> re(signals.size()), im(signals.size());
  for (int s = 0; s < input.info.noSweeps; ++s) {
    if (SweepLength(input.sweeps, s) <= 0) continue;
    reader.StartSweep(s);
    for (;;) {
      // Binary points: only the values drawn are decoded.
      if (reader.binary()) {
        for (std::size_t k = 0; k < signals.size(); ++k) {
          reader.form().DecodeValue(reader.currentBytes(), signals[k], &re[k], &im[k]);
        }
      } else {
        const Point& point = reader.current();
        for (std::size_t k = 0; k < signals.size(); ++k) {
          re[k] = point.re[signals[k]];
          im[k] = point.im[signals[k]];
        }
      }
      picture.Add(s, reader.x(), re, im);
      if (reader.AtSweepEnd()) break;
      reader.Advance();
    }
  }
}

// The document into the destination, put in place when complete, or onto
// standard output for "-".
void WritePicture(const WorkSpace& space, const WaveformPicture& picture,
                  const std::string& destination) {
  if (destination == "-") {
    ByteWriter out;
    out.Attach(StandardOutput());
    WriteSvg(picture, out);
    out.Close();
    return;
  }
  OutputFile file(space, destination);
  WriteSvg(picture, file.out());
  file.Place();
}

// True when the points of a plot whose header scan gave `scanned` and whose
// clean-up pass gave `cleaned` make a picture of the same frame: one sweep,
// the same ends of x.
bool SameFrame(const RawFileInfo& scanned, const RawFileInfo& cleaned) {
  return cleaned.noSweeps <= 1 && cleaned.xAxisStart == scanned.xAxisStart &&
         cleaned.xAxisEnd == scanned.xAxisEnd && cleaned.flagValXAxis == scanned.flagValXAxis;
}

// Values of the traces that could not be drawn.
std::uint64_t LeftOut(const WaveformPicture& picture) {
  std::uint64_t count = 0;
  for (const PictureTrace& trace : picture.traces()) count += trace.envelope.leftOut();
  return count;
}

}  // namespace

void RunLook(RunContext& run, const LookOptions& options) {
  WorkSpace& space = run.space;
  run.console.Print("\n DRAWING SIGNALS OF RAW FILE\n");
  // Once the header is scanned: the destination is checked and the signals
  // chosen, and the points of a binary source are drawn while the clean-up
  // pass writes them, into a picture of the frame the scan found.
  std::vector<int> signals;
  RawFileInfo scanned;
  std::unique_ptr<WaveformPicture> picture;
  std::unique_ptr<PointFeed> feed;
  ByteWriter pass;
  const RawInput input = TakePlot(
      run, ReadableSource(space, options.source, kWorkFile5), options.plot,
      [&](const RawInput& at) {
        if (options.destination != "-") {
          CheckOutput(OutputFilesExist(space, options.destination, 1, false), options.overwrite);
        }
        const RawHeader header = WorkHeader(space, at);
        signals = ChosenSignals(space, at, header, options.signals);
        scanned = at.info;
        if (at.info.binary != 1) return static_cast<ByteWriter*>(nullptr);
        picture = std::make_unique<WaveformPicture>(
            PictureSetupOf(header, at.info, signals, options.size));
        feed = std::make_unique<PointFeed>(at.info, signals, *picture);
        pass.OpenSink([&](const char* data, std::size_t n) { feed->Take(data, n); });
        return &pass;
      });
  pass.Close();
  if (feed != nullptr) feed->Finish();
  // Text points, and a frame that the pass changed (several sweeps, other
  // ends of the x axis): the cleaned copy, sweep by sweep.
  if (picture == nullptr || !SameFrame(scanned, input.info)) {
    picture = std::make_unique<WaveformPicture>(
        PictureSetupOf(WorkHeader(space, input), input.info, signals, options.size));
    DrawPoints(space, input, signals, *picture);
  }
  WritePicture(space, *picture, options.destination);

  run.console.PrintF("\n   X-axis sweeps: %ld\n", input.info.noSweeps);
  run.console.PrintF("\n   %ld signal%s with %ld simulation points drawn.\n",
                     static_cast<long>(signals.size()), signals.size() == 1 ? "" : "s",
                     input.info.noPoints);
  const std::uint64_t leftOut = LeftOut(*picture);
  if (leftOut > 0) {
    run.console.PrintF("\n   %llu values not drawn (not finite, or x off the axis).\n",
                       static_cast<unsigned long long>(leftOut));
  }
  WarnDataExtent(run.console, input,
                 options.plot == 1 ? std::string() : Format("plot %ld: ", options.plot));
  run.console.Print("\n OK\n");
}

}  // namespace tracemill
