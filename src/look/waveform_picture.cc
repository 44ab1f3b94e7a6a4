#include "look/waveform_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "io/run_error.h"
#include "numbers/format.h"

namespace tracemill {

namespace {

const double kDegreesPerRadian = 45.0 / std::atan(1.0);

constexpr int kTitleBand = 34;     // above the first panel
constexpr int kAxisBand = 46;      // below the last: tick labels and the x axis's title
constexpr int kLeftMargin = 86;    // y tick labels and the panel's title
constexpr int kPanelGap = 14;
constexpr int kLeastPanelHeight = 60;
constexpr int kCharWidth = 7;      // about, at 12 px in a sans-serif face
constexpr int kLegendSwatch = 28;  // the line sample and the space after it

// A panel's key: the unit's symbol, or the type for a type without a unit.
std::string PanelKey(const PictureSignal& signal, TraceForm form) {
  if (form == TraceForm::kPhase) return "phase";
  const AxisUnit unit = UnitOfType(signal.type);
  const std::string what = unit.symbol.empty() ? "type " + signal.type : "unit " + unit.symbol;
  return (form == TraceForm::kDecibels ? "dB of " : "") + what;
}

PicturePanel NewPanel(const PictureSignal& signal, TraceForm form) {
  switch (form) {
    case TraceForm::kPhase:
      return PicturePanel{"phase", AxisUnit{"\xC2\xB0", false}, {}};
    case TraceForm::kDecibels:
      return PicturePanel{signal.type + " magnitude", AxisUnit{"dB", false}, {}};
    case TraceForm::kValue:
      break;
  }
  return PicturePanel{signal.type, UnitOfType(signal.type), {}};
}

// The form of a signal's trace `f` (0 or 1): its value, or for complex
// values its magnitude in dB and then its phase.
TraceForm FormOf(const PictureSetup& setup, std::size_t f) {
  if (f == 1) return TraceForm::kPhase;
  return setup.complex ? TraceForm::kDecibels : TraceForm::kValue;
}

// Adds to `panels` one panel for each key of the signals' `forms` traces
// (PanelKey), in the order their signals come, the phase panel last;
// returns the panel of each signal k and form f at k * forms + f.
std::vector<int> GroupPanels(const PictureSetup& setup, std::size_t forms,
                             std::vector<PicturePanel>& panels) {
  std::vector<std::string> keys;
  const int signals = static_cast<int>(setup.signals.size());
  std::vector<int> panelOf(signals * forms);
  for (std::size_t f = 0; f < forms; ++f) {
    for (int k = 0; k < signals; ++k) {
      const std::string key = PanelKey(setup.signals[k], FormOf(setup, f));
      auto at = std::find(keys.begin(), keys.end(), key);
      if (at == keys.end()) {
        keys.push_back(key);
        panels.push_back(NewPanel(setup.signals[k], FormOf(setup, f)));
        at = keys.end() - 1;
      }
      panelOf[k * forms + f] = static_cast<int>(at - keys.begin());
    }
  }
  return panelOf;
}

// The label of each sweep s and signal k, at s * signals + k: the signal's
// name, with the sweep's number where there are several.
std::vector<std::string> TraceLabels(const PictureSetup& setup) {
  std::vector<std::string> labels;
  for (int s = 0; s < setup.sweeps; ++s) {
    for (const PictureSignal& signal : setup.signals) {
      std::string label = signal.name;
      if (setup.sweeps > 1) label += Format(" sweep %d", s + 1);
      labels.push_back(std::move(label));
    }
  }
  return labels;
}

// The frame of `panels` panels in a picture of `size`: the legend column as
// wide as the longest of `labels`, up to a quarter of the picture; the
// panels share the height left by the title and the x axis, each at least
// kLeastPanelHeight high, the picture taller where they need it.
PictureFrame FrameOf(const PlotSize& size, const std::vector<std::string>& labels, int panels) {
  std::size_t longest = 0;
  for (const std::string& label : labels) longest = std::max(longest, label.size());
  const int legendWidth = std::min(static_cast<int>(longest) * kCharWidth + kLegendSwatch + 16,
                                   size.width / 4);
  PictureFrame frame;
  frame.width = size.width;
  frame.left = kLeftMargin;
  frame.legend = size.width - legendWidth;
  frame.right = std::max(frame.legend - 12, frame.left + 1);
  frame.top = kTitleBand;
  frame.gap = kPanelGap;
  panels = std::max(panels, 1);
  const int room = size.height - kTitleBand - kAxisBand - kPanelGap * (panels - 1);
  frame.panelHeight = std::max(room / panels, kLeastPanelHeight);
  frame.height = std::max(size.height, frame.Bottom(panels) + kAxisBand);
  return frame;
}

}  // namespace

WaveformPicture::WaveformPicture(PictureSetup setup)
    : setup_(std::move(setup)), forms_(setup_.complex ? 2 : 1) {
  setup_.sweeps = std::max(setup_.sweeps, 1);
  const long long traces = static_cast<long long>(setup_.signals.size()) * setup_.sweeps *
                           static_cast<long long>(forms_);
  if (traces > kMaxTraces) {
    Fail(kExitInputError, Format("\nERROR: Too many traces to draw: %lld (%d signals of %d sweeps"
                                 "%s; at most %d)\n",
                                 traces, static_cast<int>(setup_.signals.size()), setup_.sweeps,
                                 setup_.complex ? ", magnitude and phase" : "", kMaxTraces));
  }
  LayOut();
}

void WaveformPicture::AddComplex(std::size_t t, double x, double re, double im) {
  traces_[t].envelope.Add(x, 20.0 * std::log10(std::hypot(re, im)));
  traces_[t + 1].envelope.Add(x, std::atan2(im, re) * kDegreesPerRadian);
}

void WaveformPicture::AddMany(int sweep, const double* x,
                              const std::vector<std::vector<double>>& re,
                              const std::vector<std::vector<double>>& im, std::size_t n) {
  const std::size_t signals = setup_.signals.size();
  std::size_t t = static_cast<std::size_t>(sweep) * signals * forms_;
  for (std::size_t k = 0; k < signals; ++k, t += forms_) {
    if (forms_ == 1) {
      traces_[t].envelope.AddMany(x, re[k].data(), n);
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) AddComplex(t, x[i], re[k][i], im[k][i]);
  }
}

void WaveformPicture::LayOut() {
  const std::vector<int> panelOf = GroupPanels(setup_, forms_, panels_);
  const std::vector<std::string> labels = TraceLabels(setup_);
  frame_ = FrameOf(setup_.size, labels, static_cast<int>(panels_.size()));

  // A trace for each sweep, signal and form, in that order, in the panel of
  // its signal and form.
  const int sweeps = setup_.sweeps;
  const int signals = static_cast<int>(setup_.signals.size());
  const int columns = frame_.right - frame_.left;
  traces_.reserve(static_cast<std::size_t>(sweeps) * signals * forms_);
  for (int s = 0; s < sweeps; ++s) {
    for (int k = 0; k < signals; ++k) {
      for (std::size_t f = 0; f < forms_; ++f) {
        const int panel = panelOf[k * forms_ + f];
        panels_[panel].traces.push_back(static_cast<int>(traces_.size()));
        traces_.push_back(PictureTrace{labels[s * signals + k], k * sweeps + s,
                                       FormOf(setup_, f), ColumnEnvelope(setup_.xSpan, columns)});
      }
    }
  }
}

}  // namespace tracemill
