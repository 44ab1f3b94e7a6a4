// A picture of chosen signals against x, gathered point by point.
//
// The picture is a stack of panels on one shared x axis. A real signal is
// drawn in the panel of its unit (core: its variable type; one panel per
// unit, a type without a unit its own panel by type); a complex signal in
// two: its magnitude in dB (20 log10 |z|) in the dB panel of its unit, and
// its phase (atan2(im, re) in degrees, -180 to 180) in one phase panel below
// all others. Each signal of each sweep is one trace: its label is the
// signal's name, followed by " sweep N" (from 1) in a file of several
// sweeps, and its colour follows the signal and the sweep, so that a
// magnitude and its phase have the same.
//
// The frame (margins, legend column, panel heights) is fixed at
// construction from the picture's size; the traces are envelopes
// (look/column_envelope.h) on the pixel columns of the panels' width, so
// the picture's memory is set by its size and its number of traces, never
// by the number of points. At most kMaxTraces traces: more fail the run.
#ifndef TRACEMILL_LOOK_WAVEFORM_PICTURE_H_
#define TRACEMILL_LOOK_WAVEFORM_PICTURE_H_

#include <span>
#include <string>
#include <vector>

#include "look/axis_scale.h"
#include "look/axis_ticks.h"
#include "look/column_envelope.h"
#include "look/plot_size.h"

namespace tracemill {

/// Traces a picture holds at most (about 40 MB of envelopes at 1200 pixels).
constexpr int kMaxTraces = 1000;

/// A variable as its header line names it.
struct PictureSignal {
  std::string name;
  std::string type;  ///< "voltage", "current", "time", "frequency", ...
};

/// What a picture shows.
struct PictureSetup {
  std::string title;     ///< the file's title
  std::string plotName;  ///< the plot's name
  PictureSignal x;       ///< the x variable
  AxisScale xSpan;       ///< AxisSpan(first x, last x, the axis is logarithmic)
  bool complex = false;  ///< values are complex: each signal is drawn as dB and phase
  int sweeps = 1;        ///< sweeps in the file, >= 1
  PlotSize size;
  std::vector<PictureSignal> signals;  ///< the signals drawn, in the order given
};

enum class TraceForm { kValue, kDecibels, kPhase };

struct PictureTrace {
  std::string label;
  int colour = 0;  ///< index into the palette of the picture
  TraceForm form = TraceForm::kValue;
  ColumnEnvelope envelope;
};

struct PicturePanel {
  std::string title;  ///< the axis title: the type, "<type> magnitude" or "phase"
  AxisUnit unit;
  std::vector<int> traces;  ///< indices into traces()
};

/// Where the panels stand, in pixels from the top left corner.
struct PictureFrame {
  int width = 0;
  int height = 0;        ///< the size's height, or more when the panels need it
  int left = 0;          ///< the panels' left edge
  int right = 0;         ///< their right edge: left + columns
  int legend = 0;        ///< the legend column's left edge
  int top = 0;           ///< the first panel's top edge
  int panelHeight = 0;
  int gap = 0;           ///< between two panels
  int PanelTop(int p) const { return top + p * (panelHeight + gap); }
  int Bottom(int panels) const { return PanelTop(panels) - gap; }
};

class WaveformPicture {
 public:
  /// Lays out the panels and traces of `setup`; more than kMaxTraces traces
  /// fail the run (RunError, exit code 1).
  explicit WaveformPicture(PictureSetup setup);

  /// Adds point `x` of sweep `sweep` (0-based, < sweeps): re[k] and im[k]
  /// are the values of signals()[k] (im read only for complex values).
  void Add(int sweep, double x, std::span<const double> re, std::span<const double> im) {
    const std::size_t n = setup_.signals.size();
    std::size_t t = static_cast<std::size_t>(sweep) * n * forms_;
    for (std::size_t k = 0; k < n; ++k, t += forms_) {
      if (forms_ == 1) {
        traces_[t].envelope.Add(x, re[k]);
      } else {
        AddComplex(t, x, re[k], im[k]);
      }
    }
  }

  /// Adds `n` points of sweep `sweep` at once, as Add adds them one by one:
  /// x[i], and re[k][i], im[k][i] the values of signals()[k] (im read only
  /// for complex values).
  void AddMany(int sweep, const double* x, const std::vector<std::vector<double>>& re,
               const std::vector<std::vector<double>>& im, std::size_t n);

  const PictureSetup& setup() const { return setup_; }
  const PictureFrame& frame() const { return frame_; }
  const std::vector<PicturePanel>& panels() const { return panels_; }
  /// Sweep-major: the trace of signal k, sweep s, form f is
  /// traces()[(s * signals + k) * forms + f], forms 1 (real) or 2 (dB, phase).
  const std::vector<PictureTrace>& traces() const { return traces_; }

 private:
  void AddComplex(std::size_t t, double x, double re, double im);
  void LayOut();

  PictureSetup setup_;
  std::size_t forms_;
  PictureFrame frame_;
  std::vector<PicturePanel> panels_;
  std::vector<PictureTrace> traces_;
};

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_WAVEFORM_PICTURE_H_
