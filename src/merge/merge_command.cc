#include "merge/merge_command.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "merge/merge_sources.h"
#include "merge/merged_header.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw/output_record.h"
#include "workspace/counted_output.h"
#include "workspace/output_check.h"
#include "workspace/output_file.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// The merged header with `count` points and the data marker of the
// output's form; with `doubleFlag` its "Flags:" line says "double".
void WriteMergedOutputHeader(const WorkSpace& space, const std::string& mergedHeaderFile,
                             ByteWriter& out, const RawFileInfo& merged, long long count,
                             bool doubleFlag) {
  HeaderEdits edits;
  edits.pointCount = count;
  edits.marker = DataMarker(merged);
  edits.doubleFlag = doubleFlag;
  CopyMergedHeader(space, mergedHeaderFile, out, edits);
}

// The number of merged points lies between these bounds: every merged point
// uses up a point of source 1 or of source 2 (or one of each), and every
// point of either source gives at least one merged point; so a sweep merges
// to at least as many points as its longer source has, and at most to the
// points of both.
struct MergedCountBounds {
  long long least = 0;
  long long most = 0;
};

MergedCountBounds MergedPointBounds(const SweepTable& sweeps1, const SweepTable& sweeps2,
                                    int noSweeps) {
  MergedCountBounds b;
  for (int s = 0; s < noSweeps; ++s) {
    const long long n1 = static_cast<long long>(sweeps1[s + 1]) - sweeps1[s];
    const long long n2 = static_cast<long long>(sweeps2[s + 1]) - sweeps2[s];
    b.least += std::max(n1, n2);
    b.most += n1 + n2;
  }
  return b;
}

// The merge's walk over sweep `s` of both sources: which merged points it
// writes, in order, told to `points` (MergedPointWriter, or a counter);
// x is compared in source 1's direction, falling when kReverse.
template <bool kReverse, typename Points>
[[gnu::always_inline]] inline void MergeSweepIn(SweepReader& one, SweepReader& two, int s,
                                                Points& points) {
  auto before = [](double u, double p) { return kReverse ? u > p : u < p; };
  auto at_or_before = [](double u, double p) { return kReverse ? u >= p : u <= p; };
  // The first point of each source's sweep.
  one.StartSweep(s);
  two.StartSweep(s);
  const int n2 = two.SweepPoints();
  int used2 = 0;
  double x1 = one.x();
  double x2 = two.x();
  // Source 2's current point has been written: on to its next one.
  auto next2 = [&] {
    two.Advance();
    ++used2;
    x2 = two.x();
  };

  // Source 2's points up to source 1's first, with source 1's first
  // values held; then source 1's first point unless source 2 had one at
  // its x.
  if (at_or_before(x2, x1)) {
    double last = x2;
    do {
      last = x2;
      points.HoldOne(x2);
      next2();
    } while (at_or_before(x2, x1) && used2 < n2);
    if (before(last, x1)) points.OneWithTwoAt();
  } else {
    points.Both();
  }

  // Each further point of source 1.
  while (!one.AtSweepEnd()) {
    one.Advance();
    x1 = one.x();
    if (x1 == x2 && used2 < n2) {
      // Both at the same x: both exact.
      points.Both();
      next2();
      continue;
    }
    if (before(x2, x1) && used2 < n2) {
      // Source 2's points up to x1, source 1 interpolated at each.
      do {
        points.BetweenOne(x2);
        next2();
      } while (at_or_before(x2, x1) && used2 < n2);
    }
    // Source 1's point, source 2 at its x.
    points.OneWithTwoAt();
  }

  // Source 2's points beyond source 1's last, its last values held.
  while (used2 < n2) {
    points.HoldOne(x2);
    next2();
  }
}

// Every sweep, x compared in one direction.
template <bool kReverse, typename Points>
void MergeSweepsIn(SweepReader& one, SweepReader& two, int noSweeps, Points& points) {
  for (int s = 0; s < noSweeps; ++s) MergeSweepIn<kReverse>(one, two, s, points);
}

template <typename Points>
void MergeSweeps(SweepReader& one, SweepReader& two, int noSweeps, bool reverse, Points& points) {
  if (reverse) {
    MergeSweepsIn<true>(one, two, noSweeps, points);
  } else {
    MergeSweepsIn<false>(one, two, noSweeps, points);
  }
}

// Counts what MergeSweeps writes.
struct MergedPointCounter {
  long long count = 0;
  void Both() { ++count; }
  void HoldOne(double) { ++count; }
  void OneWithTwoAt() { ++count; }
  void BetweenOne(double) { ++count; }
};

// What one merge works on: the cleaned sources, the output, the scratch
// file of the points that wait for their header, and the merged record.
struct MergeJob {
  WorkSpace& space;
  const RawInput& one;
  const RawInput& two;
  const MergeOutput& output;
  const std::string& scratchFile;
  RawFileInfo& merged;
};

// How the merged points reach the output, settled before the first one.
// Binary points go straight into the output, behind a header counted in
// advance (CountedOutput), so that the real count can be written in place
// of the guess; the scratch file is then not written. The guess is the most
// points the merge can give when the fewest it can give have as many
// digits; else, for binary sources, whose x values a walk reads at little
// cost, the count itself. Every other output waits for its points in the
// scratch file, in the output's form.
struct MergeWay {
  RawFileInfo out1;  // source 1's record as the output holds its values
  bool doubleFlag;   // the merged header's "Flags:" line says "double"
  MergedCountBounds bounds;
  bool direct;
  long long guess;
};

// Settles the output's form in the merged record and the way of its points.
MergeWay ChooseMergeWay(const MergeJob& job) {
  const RawFileInfo& info1 = job.one.info;
  job.merged.binary = BinaryField(job.output.form) != 0 ? 1 : 0;
  MergeWay way{OutputRecord(info1, job.output.form, job.output.wide), false, {}, false, 0};
  job.merged.flagValDouble = way.out1.flagValDouble;
  way.doubleFlag = NeedsDoubleFlag(info1, job.merged);
  way.bounds = MergedPointBounds(job.one.sweeps, job.two.sweeps, info1.noSweeps);
  const bool same_length = SameCountLength(way.bounds.least, way.bounds.most);
  const bool countable = info1.binary != 0 && job.two.info.binary != 0;
  // A stream takes no header written again: it gets the plain way.
  way.direct = job.merged.binary == 1 && (same_length || countable) &&
               !IsStreamDestination(job.output.file);
  way.guess =
      same_length || !way.direct ? way.bounds.most : CountMergedPoints(job.space, job.one, job.two);
  return way;
}

// Walks both sources and writes the merged points into `direct`'s output
// (made here) or the scratch file; returns their number.
int WriteMergedPoints(const MergeJob& job, const MergeWay& way,
                      std::optional<CountedOutput>& direct) {
  SweepReader one(job.space, job.one.workFile, job.one.info, job.one.sweeps);
  SweepReader two(job.space, job.two.workFile, job.two.info, job.two.sweeps);
  ByteWriter scratch;
  if (way.direct) {
    direct.emplace(job.space, job.output.file, CountedOutput::Creation::kNamedFile, way.guess,
                   [&](ByteWriter& out, long long count) {
                     WriteMergedOutputHeader(job.space, job.output.headerFile, out, job.merged,
                                             count, way.doubleFlag);
                   });
  } else {
    CreateWorkFile(job.space, scratch, job.scratchFile);
  }
  ByteWriter& points = way.direct ? direct->points() : scratch;
  MergedPointWriter writer(points, one, two, job.output);
  if (way.direct) {
    direct->RequireRoom(static_cast<std::uint64_t>(way.bounds.least) * writer.BinaryPointSize());
  }
  if (job.merged.binary == 1) {
    points.Expect(static_cast<std::uint64_t>(way.guess) * writer.BinaryPointSize());
  }
  MergeSweeps(one, two, job.one.info.noSweeps, IsReverse(job.one.info), writer);
  scratch.Close();
  return writer.count();
}

// The output the plain way: the merged header with the real count and the
// data marker of the output's form, then the merged points from the
// scratch file.
void WriteFromScratch(const MergeJob& job, const MergeWay& way, int total) {
  const RawFileInfo& merged = job.merged;
  OutputFile file(job.space, job.output.file);
  ByteWriter& out = file.out();
  WriteMergedOutputHeader(job.space, job.output.headerFile, out, merged, total, way.doubleFlag);
  file.RequireRoom(static_cast<std::uint64_t>(total) * LeastPointSize(merged, merged.binary));
  ByteReader points;
  OpenWorkFile(job.space, points, job.scratchFile);
  Point point(merged.noVariables);
  if (merged.binary == 1) {
    const BinaryPointForm form = MakeBinaryPointForm(merged);
    for (int k = 0; k < total; ++k) {
      CopyBinaryPoint(points, out, form, point.re.data(), point.im.data());
    }
  } else {
    for (int k = 0; k < total;) k = CopyPoint(points, out, merged, point, k);
  }
  file.Place();
}

}  // namespace

long long CountMergedPoints(const WorkSpace& space, const RawInput& source1,
                            const RawInput& source2) {
  SweepReader one(space, source1.workFile, source1.info, source1.sweeps);
  SweepReader two(space, source2.workFile, source2.info, source2.sweeps);
  MergedPointCounter counter;
  MergeSweeps(one, two, source1.info.noSweeps, IsReverse(source1.info), counter);
  return counter.count;
}

void MergeRawFiles(WorkSpace& space, const RawInput& source1, const RawInput& source2,
                   const MergeOutput& output, const std::string& scratchFile, RawFileInfo& merged) {
  const MergeJob job{space, source1, source2, output, scratchFile, merged};
  const MergeWay way = ChooseMergeWay(job);
  std::optional<CountedOutput> direct;
  const int total = WriteMergedPoints(job, way, direct);
  merged.noPoints = merged.noPointsNew = total;
  if (!way.direct) {
    WriteFromScratch(job, way, total);
    return;
  }
  // The direct way: the header gets the real count; when it does not fit in
  // place of the guess, the points move into the scratch file and the output
  // is written again from there.
  direct->Finish(total, [&] {
    ByteWriter points;
    CreateWorkFile(space, points, scratchFile);
    direct->CopyPointsTo(points);
    points.Close();
    direct->Discard();
    WriteFromScratch(job, way, total);
  });
}

void RunMerge(RunContext& run, const MergeOptions& options) {
  // The merged header's count is the merge's to fix.
  RunMergeSteps(run, options,
                {"\n MERGING RAW FILES, CROSS INTERPOLATION\n", WriteMergedHeader,
                 [](WorkSpace& space, const MergeInputs& inputs, const MergeOutput& output,
                    RawFileInfo& merged) {
                   MergeRawFiles(space, inputs.one, inputs.two, output, kWorkFile0, merged);
                 }});
}

}  // namespace tracemill
