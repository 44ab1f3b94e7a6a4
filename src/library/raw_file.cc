// The handles of tracemill/raw_file.h over the shared state of
// library/plot_state.h; every call that reads turns a RunError into an
// Error (library/library_error.h).
#include <tracemill/raw_file.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "export/variable_table.h"
#include "intake/raw_input.h"
#include "library/library_error.h"
#include "library/plot_points.h"
#include "library/plot_state.h"
#include "numbers/format.h"

namespace tracemill {

Error::Error(int exit_code, const std::string& message, std::string note)
    : std::runtime_error(message), exit_code_(exit_code), note_(std::move(note)) {}

// Guarded() throws this in place of a RunError with kExitCancelled, so the text is this one
// whatever that error said.
Cancelled::Cancelled()
    : Error(kExitCancelled, "\nERROR: Stopped at the caller's request.\n") {}

// ---- Plot ----

int Plot::number() const { return state_->number; }
const std::string& Plot::title() const { return state_->title; }
const std::string& Plot::date() const { return state_->date; }
const std::string& Plot::plot_name() const { return state_->plot_name; }
const std::string& Plot::flags() const { return state_->flags; }
bool Plot::complex() const { return IsComplex(state_->info); }
bool Plot::binary() const { return state_->info.binary == 1; }

int Plot::value_bytes() const {
  if (!binary()) return 0;
  // Tested before the width flag, which only decides between 8 and 4 bytes for real data; a
  // complex value counts both its parts.
  if (complex()) return 16;
  return state_->info.flagValDouble == 1 ? 8 : 4;
}

bool Plot::double_width_detected() const { return state_->header.doubleWidthDetected; }
// Stays the header's count even after measuring, because ReadingInfo() puts the present count into
// a copy of info.
std::int64_t Plot::declared_points() const { return state_->info.noPoints; }

// The first call measures the data and later ones return the kept result. If the caller's check
// stops the measuring, nothing is kept and the next call starts it again.
std::int64_t Plot::present_points() const {
  return Guarded([&] { return static_cast<std::int64_t>(state_->Extent().points); });
}

std::int64_t Plot::points(View view) const {
  // The stored count needs only the extent; the cleaned count needs the pass over all the points,
  // which also yields the sweeps.
  if (view == View::kStored) return present_points();
  return Guarded([&] { return state_->Passes().cleaned; });
}

std::vector<Sweep> Plot::sweeps(View view) const {
  // The lambda returns by value, so the caller gets a copy of the sweeps and not a reference into
  // the shared state.
  return Guarded([&] {
    const detail::PlotPasses& passes = state_->Passes();
    return view == View::kStored ? passes.stored_sweeps : passes.cleaned_sweeps;
  });
}

std::vector<std::string> Plot::warnings() const {
  const std::int64_t present = present_points();
  // Only plots after the first are named in the warning, for instance with "plot 2: " before the
  // text.
  const std::string who = number() == 1 ? std::string() : Format("plot %ld: ", number());
  std::string text = DataExtentWarning(static_cast<std::int32_t>(present),
                                       state_->info.noPoints, who);
  if (text.empty()) return {};
  return {std::move(text)};
}

const std::vector<Variable>& Plot::variables() const { return state_->variables; }

std::optional<std::size_t> Plot::find(std::string_view name) const {
  const long long found = LookUpSignal(name, state_->names);
  // The negative test comes before the cast to an unsigned type; an index past the variables also
  // counts as not found.
  if (found < 0 || static_cast<std::size_t>(found) >= state_->variables.size()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found);
}

// ---- RawFile ----

RawFile::RawFile(const std::string& path)
    : state_(Guarded([&] { return detail::FileState::Open(path); })) {}
RawFile::~RawFile() = default;
RawFile::RawFile(RawFile&&) noexcept = default;
RawFile& RawFile::operator=(RawFile&&) noexcept = default;

const std::string& RawFile::path() const { return state_->path; }
bool RawFile::utf16() const { return state_->in.text_form() == TextForm::kUtf16Le; }

std::size_t RawFile::plot_count() const {
  // The largest std::size_t is a count no file reaches, so the search runs until all_found is set.
  // It measures the extent of each plot on the way, since the next header is looked for where the
  // points end.
  Guarded([&] { state_->FindPlots(static_cast<std::size_t>(-1)); });
  return state_->plots.size();
}

// Readers observe the file's one cancel object by its address, so a new check also applies to
// point readers made earlier.
void RawFile::set_cancel_check(std::function<bool()> stop) { state_->cancel.set(std::move(stop)); }

Plot RawFile::plot(std::size_t k) const {
  // Plot k needs k + 1 plots known; later plots are left unsearched.
  Guarded([&] { state_->FindPlots(k + 1); });
  if (k >= state_->plots.size()) throw std::out_of_range("tracemill::RawFile::plot: no such plot");
  // The handle holds the file, which owns the plot.
  return Plot(std::shared_ptr<detail::PlotState>(state_, state_->plots[k].get()));
}

// ---- PointReader ----

struct PointReader::State {
  std::vector<std::size_t> columns;
  bool complex = false;
  detail::PlotPoints points;
  // Sized from columns, which must be declared before it, as chosen has been moved from by then.
  // read() refills it on each call.
  std::vector<double*> starts;  // read(): where each column's first value goes
  std::optional<std::int64_t> stopped;  // where a call the caller's check stopped began
  State(detail::PlotState& plot, std::vector<std::size_t> chosen, View view)
      : columns(std::move(chosen)),
        complex(IsComplex(plot.info)),
        points(plot, view),
        starts(columns.size()) {}

  /// The view's index of the next point read.
  std::int64_t Position() const { return stopped ? *stopped : points.position(); }

  /// Runs `f(lost)`, which moves the points on; `lost` when a call before
  /// was stopped part way, so that the points' place is lost and `f` must
  /// set it anew. A call stopped by the caller's check leaves its own start
  /// as the place to go back to.
  template <typename F>
  auto Resumable(F&& f) {
    // Position() gives the earlier start when a stop is still pending, so repeated stops don't
    // lose the place. If a read from point 1000 is stopped at 1400, stopped becomes 1000 and the
    // next read goes back there.
    const std::int64_t began = Position();
    try {
      auto result = f(stopped.has_value());
      // Cleared only once f has succeeded, as f may still need the value to find its place.
      stopped.reset();
      return result;
    } catch (const RunError& error) {
      // Other errors leave stopped as it was and pass through to Guarded().
      if (error.exitCode == kExitCancelled) stopped = began;
      throw;
    }
  }

  /// Reads as PlotPoints::Read does, from Position().
  std::size_t Read(double* const* out, std::size_t step, std::size_t max_points) {
    return Resumable([&](bool lost) {
      if (lost) points.Seek(*stopped, true);
      return points.Read(columns, out, step, max_points);
    });
  }
};

PointReader::PointReader(const Plot& plot, std::vector<std::size_t> columns, View view) {
  // Checked here because PlotPoints uses the columns as indices without a check, and before the
  // lambda below moves them away.
  for (std::size_t column : columns) {
    if (column >= plot.variables().size()) {
      throw std::out_of_range("tracemill::PointReader: no such variable");
    }
  }
  state_ = Guarded([&] {
    return std::make_unique<State>(*plot.state_, std::move(columns), view);
  });
}
PointReader::~PointReader() = default;
PointReader::PointReader(PointReader&&) noexcept = default;
PointReader& PointReader::operator=(PointReader&&) noexcept = default;

std::size_t PointReader::stride() const {
  return state_->columns.size() * (state_->complex ? 2 : 1);
}

std::size_t PointReader::read(double* out, std::size_t max_points) {
  const std::size_t per = state_->complex ? 2 : 1;
  std::vector<double*>& starts = state_->starts;
  // Values of one point lie side by side. With two complex columns the starts are out and out + 2
  // and the stride is 4, each imaginary part following its real part; out needs room for stride()
  // * max_points doubles.
  for (std::size_t c = 0; c < starts.size(); ++c) starts[c] = out + c * per;
  return Guarded([&] { return state_->Read(starts.data(), stride(), max_points); });
}

// Each column has its own array here, so the step is 1, or 2 for complex data, and out[c] needs
// max_points times that many doubles.
std::size_t PointReader::read_columns(double* const* out, std::size_t max_points) {
  const std::size_t per = state_->complex ? 2 : 1;
  return Guarded([&] { return state_->Read(out, per, max_points); });
}

void PointReader::seek(std::int64_t index) {
  Guarded([&] {
    return state_->Resumable([&](bool lost) {
      state_->points.Seek(index, lost);
      // Resumable() stores what f returns in a variable, so the lambda can't return void; the 0 is
      // not used.
      return 0;
    });
  });
}

// After a stopped call this is where that call began, not where the reader halted.
std::int64_t PointReader::position() const { return state_->Position(); }

}  // namespace tracemill
