#include "plots/plot_join.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "io/text_form.h"
#include "io/byte_io.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "points/point_codec.h"
#include "raw/header_writer.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

bool SameVariables(const PlotFacts& a, const PlotFacts& b) {
  if (a.info.noVariables != b.info.noVariables || IsComplex(a.info) != IsComplex(b.info) ||
      a.header.variable_count() != b.header.variable_count()) {
    return false;
  }
  for (std::size_t k = 0; k < a.header.variable_count(); ++k) {
    const HeaderVariable va = a.header.variable(k);
    const HeaderVariable vb = b.header.variable(k);
    if (va.name != vb.name || va.type != vb.type) return false;
  }
  return true;
}

// Walks the plots of `in`, whose first plot's header starts at `first`:
// `joined` is called with the plot and its number for the first plot and
// for every further plot that can follow it, `skipped` with the number and the refusal of every other.
// Returns the number of plots.
template <typename Joined, typename Skipped>
std::int32_t WalkJoin(ByteReader& in, std::uint64_t first, Joined joined, Skipped skipped) {
  PlotWalk walk(in, first);
  if (!walk.Next()) return 0;
  const PlotFacts plot1 = walk.plot();
  joined(plot1, 1);
  while (walk.Next()) {
    const std::string_view why = JoinRefusal(plot1, walk.plot());
    if (why.empty()) {
      joined(walk.plot(), walk.number());
    } else {
      skipped(walk.number(), why);
    }
  }
  return walk.number();
}

// Where the joined points go: read by `data`, a reader of `source`, written
// to `out` in `form`, through the point `p`.
struct JoinedPoints {
  ByteReader& data;
  const SourceFile& source;
  ByteWriter& out;
  const RawFileInfo& form;
  Point& p;
};

// Appends the whole points of `plot`'s data section to the joined points,
// text points numbered on from `number`; returns the number after the last.
// Points of the same binary layout go over as their bytes.
int CopyJoinedPoints(const JoinedPoints& to, const PlotFacts& plot, int number) {
  ByteReader& data = to.data;
  ByteWriter& out = to.out;
  const RawFileInfo& form = to.form;
  const long long count = plot.dataPoints;
  if (count <= 0) return number;
  if (!data.Seek(plot.points)) FailOpen(to.source.name);
  const BinaryPointForm binary_form = MakeBinaryPointForm(form);
  if (form.binary == 1 && plot.info.binary == 1 &&
      SameLayout(MakeBinaryPointForm(plot.info), binary_form)) {
    out.Expect(static_cast<std::uint64_t>(count) * binary_form.size);
    CopyBinaryPoints(data, out, binary_form, static_cast<std::uint64_t>(count));
    return number + static_cast<int>(count);
  }
  const int binary = form.binary == 1 ? 1 : 0;
  for (long long k = 0; k < count; ++k) {
    if (!ReadPointInStep(data, plot.info, to.p)) FailOutOfStep(to.source.name, k);
    number = WritePoint(out, form, to.p, number, binary);
  }
  return number;
}

// Which plots join (the first, in `first`), the points they declare, and
// whether a plot after the first holds values that singles would not keep.
struct JoinPlan {
  JoinCounts counts;
  std::optional<PlotFacts> first;
  bool holds_doubles = false;
};

// Walks the plots of `in` from `start` and prints a line for each one left
// out to `console`; refuses joined plots of more points than a count holds.
JoinPlan PlanJoin(Console& console, ByteReader& in, std::uint64_t start, const SourceFile& source) {
  JoinPlan plan;
  JoinCounts& counts = plan.counts;
  counts.plots = WalkJoin(
      in, start,
      [&](const PlotFacts& plot, std::int32_t number) {
        if (!plan.first) {
          plan.first = plot;
        } else if (plot.info.binary != 1 || plot.info.flagValDouble == 1) {
          plan.holds_doubles = true;
        }
        ++counts.joined;
        counts.points += plot.dataPoints;
        if (plot.dataPoints != plot.info.noPoints) {
          counts.uneven.push_back({number, plot.dataPoints, plot.info.noPoints});
        }
      },
      [&](int number, std::string_view why) {
        console.PrintF("  plot %ld skipped: %s.\n", number, why);
      });
  if (plan.first && counts.points > std::numeric_limits<std::int32_t>::max()) {
    Fail(kExitInputError,
         Format("\nERROR: The plots to join hold more than 2147483647 points:>>>%s<<<\n",
                source.name));
  }
  return plan;
}

}  // namespace

std::string_view JoinRefusal(const PlotFacts& first, const PlotFacts& plot) {
  if (!SameVariables(first, plot)) return "its variables differ from plot 1's";
  if (!first.firstX || !plot.firstX || !(*plot.firstX == *first.firstX)) {
    return "its x axis starts elsewhere";
  }
  return {};
}

JoinCounts WriteJoinedPlots(RunContext& run, const SourceFile& source,
                            const std::string& joined_file) {
  WorkSpace& space = run.space;
  // The source is opened twice, for the walk over its plots and for their
  // points, before the joined file is created.
  ByteReader in;
  ByteReader data;
  if (!OpenRawSource(space, in, source, "rb") || !OpenRawSource(space, data, source, "rb")) {
    FailOpen(source.name);
  }
  const std::uint64_t start = in.Position();
  const JoinPlan plan = PlanJoin(run.console, in, start, source);
  const JoinCounts& counts = plan.counts;
  const std::optional<PlotFacts>& first = plan.first;
  if (!first) return counts;  // the walk reads its first plot in any case

  // The form of the joined points: the first plot's, its real binary values
  // widened to doubles where a joined plot needs them and the header can say so.
  RawFileInfo form = first->info;
  const bool has_flags = first->header.FindKeyword("Flags:") != first->header.size();
  const bool widen = form.binary == 1 && !IsComplex(form) && form.flagValDouble != 1 &&
                     has_flags && plan.holds_doubles;
  if (widen) form.flagValDouble = 1;
  HeaderEdits edits;
  edits.pointCount = counts.points;
  edits.doubleFlag = widen || first->doubleWidthDetected;

  // The first plot's header, then the points of every joined plot.
  ByteWriter out;
  CreateWorkFile(space, out, joined_file);
  HeaderWriter(out).Write(first->header, edits);
  Point p(form.noVariables);
  const JoinedPoints to{data, source, out, form, p};
  int number = 0;
  WalkJoin(
      in, start,
      [&](const PlotFacts& plot, std::int32_t) { number = CopyJoinedPoints(to, plot, number); },
      [](int, std::string_view) {});
  out.Close();
  return counts;
}

}  // namespace tracemill
