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
  // The panels in the order their signals come, the phase panel last.
  std::vector<std::string> keys;
  const TraceForm forms[2] = {setup_.complex ? TraceForm::kDecibels : TraceForm::kValue,
                              TraceForm::kPhase};
  const int sweeps = setup_.sweeps;
  const int signals = static_cast<int>(setup_.signals.size());
  std::vector<int> panelOf(signals * forms_);
  for (std::size_t f = 0; f < forms_; ++f) {
    for (int k = 0; k < signals; ++k) {
      const std::string key = PanelKey(setup_.signals[k], forms[f]);
      auto at = std::find(keys.begin(), keys.end(), key);
      if (at == keys.end()) {
        keys.push_back(key);
        panels_.push_back(NewPanel(setup_.signals[k], forms[f]));
        at = keys.end() - 1;
      }
      panelOf[k * forms_ + f] = static_cast<int>(at - keys.begin());
    }
  }

  // The labels, and the legend column as wide as the longest, up to a
  // quarter of the picture.
  std::vector<std::string> labels;
  std::size_t longest = 0;
  for (int s = 0; s < sweeps; ++s) {
    for (int k = 0; k < signals; ++k) {
      std::string label = setup_.signals[k].name;
      if (sweeps > 1) label += Format(" sweep %d", s + 1);
      longest = std::max(longest, label.size());
      labels.push_back(std::move(label));
    }
  }
  const PlotSize size = setup_.size;
  const int legendWidth = std::min(static_cast<int>(longest) * kCharWidth + kLegendSwatch + 16,
                                   size.width / 4);
  frame_.width = size.width;
  frame_.left = kLeftMargin;
  frame_.legend = size.width - legendWidth;
  frame_.right = std::max(frame_.legend - 12, frame_.left + 1);
  frame_.top = kTitleBand;
  frame_.gap = kPanelGap;
  const int panels = std::max(static_cast<int>(panels_.size()), 1);
  const int room = size.height - kTitleBand - kAxisBand - kPanelGap * (panels - 1);
  frame_.panelHeight = std::max(room / panels, kLeastPanelHeight);
  frame_.height = std::max(size.height, frame_.Bottom(panels) + kAxisBand);

  const int columns = frame_.right - frame_.left;
  traces_.reserve(static_cast<std::size_t>(sweeps) * signals * forms_);
  for (int s = 0; s < sweeps; ++s) {
    for (int k = 0; k < signals; ++k) {
      for (std::size_t f = 0; f < forms_; ++f) {
        const int panel = panelOf[k * forms_ + f];
        panels_[panel].traces.push_back(static_cast<int>(traces_.size()));
        traces_.push_back(PictureTrace{labels[s * signals + k], k * sweeps + s, forms[f],
                                       ColumnEnvelope(setup_.xSpan, columns)});
      }
    }
  }
}

}  // namespace tracemill
