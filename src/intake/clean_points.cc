#include "intake/clean_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "io/text_form.h"
#include "io/byte_io.h"
#include "io/run_error.h"
#include "platform/file.h"
#include "points/point_codec.h"
#include "raw/header_copy.h"
#include "raw/header_writer.h"
#include "workspace/counted_output.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// What a pass of KeptByteRun has kept so far: `previous` is the x of the
// last kept point, `count` the kept points; sweep starts go into `sweeps`,
// numbered among the kept points.
struct KeptSoFar {
  double previous;
  int count;
  SweepTable& sweeps;
};

// The run of points at the front of `count` whole binary points of `form`
// at `bytes` that are kept and can be copied as their bytes: it ends before
// the first point that is dropped or has to go through the point codec.
// `kept.previous` becomes the x of the last point of the run and its sweep
// starts go into `kept.sweeps`; `kept.count` stays for the caller to move
// on. Returns the run's length.
//
// One loop per form, the form's tests chosen once: the transient keep rule
// (x grows, or returns to the first x) or the other one (x changes), and
// the parts of the round-trip test the form needs (BinaryPointForm). A NaN
// x fails both rules. The signalling-NaN test of single-width values is
// made over a whole block of points at once, all its words taken for
// singles, x values included: a block without any such word needs no test
// per point, one with such a word is tested point by point. The loop is a
// function of its own, called once per run, so that it has the registers to
// itself.
template <bool kTransientRule, bool kSignedX, bool kSingles>
[[gnu::noinline]] std::size_t KeptByteRunOf(const char* bytes, std::size_t count,
                                            const BinaryPointForm form, double start,
                                            KeptSoFar& kept) {
  constexpr std::size_t kBlock = 32;  // points per block
  double last = kept.previous;
  const int before = kept.count;
  SweepTable& sweeps = kept.sweeps;
  std::size_t run = 0;
  while (run < count) {
    const std::size_t block = std::min(kBlock, count - run);
    bool test_singles = false;
    if constexpr (kSingles) {
      test_singles = HasSignallingSingle(bytes, static_cast<int>(block * form.size / 4));
    }
    const std::size_t block_end = run + block;
    for (; run < block_end; ++run, bytes += form.size) {
      const double x = BinaryPointForm::StoredX(bytes);
      if constexpr (kTransientRule) {
        if (!(x > last) && !(x == start && x != last)) break;
      } else {
        if (std::isnan(x) || x == last) break;
      }
      if constexpr (kSignedX) {
        if (std::signbit(x)) break;
      }
      if (test_singles && !form.RoundTripsAs<false, kSingles>(bytes)) break;
      last = x;
      if (x == start) sweeps.push_back(before + static_cast<int>(run));
    }
    if (run < block_end) break;
  }
  kept.previous = last;
  return run;
}

std::size_t KeptByteRun(const char* bytes, std::size_t count, const BinaryPointForm& form,
                        const RawFileInfo& info, KeptSoFar& kept) {
  const double start = info.xAxisStart;
  const bool singles = form.singles() > 0;
  if (info.flagSimType == kSimTransient) {
    if (!form.absoluteX) return KeptByteRunOf<true, false, false>(bytes, count, form, start, kept);
    return singles ? KeptByteRunOf<true, true, true>(bytes, count, form, start, kept)
                   : KeptByteRunOf<true, true, false>(bytes, count, form, start, kept);
  }
  return singles ? KeptByteRunOf<false, false, true>(bytes, count, form, start, kept)
                 : KeptByteRunOf<false, false, false>(bytes, count, form, start, kept);
}

// Binary points: the kept ones go into `out` as they are, as bytes, in runs
// taken straight from the reader's buffer, unless decoding and encoding
// would change them; those are decoded and encoded. Returns the kept count.
int KeepBinaryPoints(ByteReader& src, ByteWriter& out, RawFileInfo& info, SweepTable& sweeps) {
  const BinaryPointForm form = MakeBinaryPointForm(info);
  const std::size_t size = form.size;
  Point p(info.noVariables);
  KeptSoFar kept{kBeforeFirstX, 0, sweeps};
  // A point that is kept but not as its bytes.
  auto keep_decoded = [&] {
    kept.previous = p.re[0];
    if (StartsSweep(info, kept.previous)) sweeps.push_back(kept.count);
    WriteBinaryPoint(out, form, p.re.data(), p.im.data());
    ++kept.count;
  };
  for (int k = 0; k < info.noPoints;) {
    if (src.Available(size) < size) {
      // The last bytes of the file: a short point, read as the codec pads it.
      if (src.AtEnd()) break;  // every point past the end would be dropped
      ReadBinaryPoint(src, form, p.re.data(), p.im.data());
      ++k;
      if (KeepPoint(info, p.re[0], kept.previous)) keep_decoded();
      continue;
    }
    // The whole points in the buffer, at most the ones still to come.
    std::size_t count = std::min<std::size_t>(src.Available() / size,
                                              static_cast<std::size_t>(info.noPoints - k));
    while (count > 0) {
      const std::size_t run = KeptByteRun(src.Data(), count, form, info, kept);
      if (run > 0) {
        out.Write(src.Data(), run * size);
        src.Consume(run * size);
        kept.count += static_cast<int>(run);
        k += static_cast<int>(run);
        count -= run;
        continue;
      }
      // The point that ended the run: dropped, or decoded and encoded.
      --count;
      ++k;
      if (!KeepPoint(info, form.X(src.Data()), kept.previous)) {
        src.Consume(size);
        continue;
      }
      ReadBinaryPoint(src, form, p.re.data(), p.im.data());
      keep_decoded();
    }
  }
  return kept.count;
}

// Text points: a kept point that is stable (points/point_codec.h) goes into
// `out` as its bytes, renumbered; every other one is read and written
// settled by the point codec. So `out` receives what reading and writing
// each kept point twice would give, and every point in it is stable.
// Returns the kept count. A point whose lines are out of step refuses the
// source `name`.
int KeepTextPoints(ByteReader& src, ByteWriter& out, RawFileInfo& info, SweepTable& sweeps,
                   const std::string& name) {
  Point p(info.noVariables);
  double previous = kBeforeFirstX;
  int kept = 0;
  StableTextPoint stable;
  for (int k = 0; k < info.noPoints; ++k) {
    if (src.AtEnd()) break;  // every point past the end would be dropped
    const bool as_bytes = MatchStableTextPoint(src, info, &stable);
    if (!as_bytes && !ReadPointInStep(src, info, p)) FailOutOfStep(name, k);
    const double x = as_bytes ? stable.x : p.re[0];
    if (KeepPoint(info, x, previous)) {
      previous = x;
      if (StartsSweep(info, x)) sweeps.push_back(kept);
      if (as_bytes) {
        WriteStableTextPoint(out, src.Data(), stable, kept++);
      } else {
        kept = WriteSettledTextPoint(out, info, p.re.data(), p.im.data(), kept);
      }
    }
    if (as_bytes) src.Consume(stable.size);
  }
  return kept;
}

// Makes the work file `to` anew, holding the header of the work file `from`,
// its lines ended with `line_end`.
void CopyWorkHeader(WorkSpace& space, const std::string& from, const std::string& to,
                    std::string_view line_end) {
  ByteWriter out;
  CreateWorkFile(space, out, to);
  {
    ByteReader in;
    OpenWorkFile(space, in, from);
    CopyHeader(in, out, {}, kNoLineLimit, line_end);
  }
  out.Close();
}

// Writes the header of `scratch_file` into `out` with its point count set
// to `count`, and whatever follows the header line of the data marker.
void WriteCountedHeader(const WorkSpace& space, const std::string& scratch_file, ByteWriter& out,
                        long long count) {
  ByteReader in;
  OpenWorkFile(space, in, scratch_file);
  CopyHeader(in, out, PointCountEdit(count));
  CopyRest(in, out);
}

// The kept points are written straight behind the header of the header work
// file, which first gives the declared count (CountedOutput). When the kept
// count cannot take its place there, the points are appended to the scratch
// file behind its header, as if they had been written there, and the header
// work file is written again from it, the points byte for byte: binary ones
// as they were kept, text ones because KeepTextPoints writes every one of
// them stable. Returns the kept count.
int CleanInPlace(WorkSpace& space, ByteReader& src, RawInput& input,
                 const std::string& scratch_file, ByteWriter* mirror) {
  const std::string& header_file = input.workFile;
  RawFileInfo& info = input.info;
  SweepTable& sweeps = input.sweeps;
  const int declared = info.noPoints;
  CountedOutput out(
      space, header_file, CountedOutput::Creation::kWorkFile, declared,
      [&](ByteWriter& to, long long count) { WriteCountedHeader(space, scratch_file, to, count); });
  int kept = 0;
  if (info.binary != 0) {
    // Room for the points, at most the declared ones the source can hold.
    const std::int64_t size = src.Size();
    const std::uint64_t left = size > 0 && static_cast<std::uint64_t>(size) > src.Position()
                                   ? static_cast<std::uint64_t>(size) - src.Position()
                                   : 0;
    const std::uint64_t room = std::min<std::uint64_t>(
        left, static_cast<std::uint64_t>(std::max(declared, 0)) * BinaryPointSize(info));
    out.points().Expect(room);
    if (mirror != nullptr) mirror->Expect(room);
    out.points().SetMirror(mirror);
    kept = KeepBinaryPoints(src, out.points(), info, sweeps);
  } else {
    kept = KeepTextPoints(src, out.points(), info, sweeps, input.source.name);
  }
  out.Finish(kept, [&] {
    ByteWriter scratch;
    ReopenWorkFile(space, scratch, scratch_file, /*append=*/true);
    out.CopyPointsTo(scratch);
    scratch.Close();
    ByteWriter again;
    CreateWorkFile(space, again, header_file);
    WriteCountedHeader(space, scratch_file, again, kept);
    again.Close();
  });
  return kept;
}

}  // namespace

bool KeepPoint(const RawFileInfo& info, double x, double previous) {
  if (std::isnan(x)) return false;
  if (info.flagSimType == kSimTransient) {
    return x > previous || (x == info.xAxisStart && x != previous);
  }
  return x != previous;
}

void CleanRawPoints(WorkSpace& space, RawInput& input, const CleanOptions& options) {
  const SourceFile& source = input.source;
  const std::string& header_file = input.workFile;
  const std::string& scratch_file = options.scratchFile;
  RawFileInfo& info = input.info;
  SweepTable& sweeps = input.sweeps;
  const std::string marker = DataMarker(info);
  const int binary = info.binary != 0 ? 1 : 0;

  // The source positioned at its points; the scratch file starts with the
  // header copy, its lines ended as in a raw file: the header work file is
  // written from it, and points may follow it there.
  ByteReader src;
  if (!OpenRawSource(space, src, source, "rb") || (options.plot != 0 && !src.Seek(options.plot))) {
    FailOpen(source.name);
  }
  SkipHeader(src, marker);
  CopyWorkHeader(space, header_file, scratch_file, "\n");

  // The kept points, sweep starts into the table, straight into the header
  // work file behind its header.
  sweeps.clear();
  const int kept = CleanInPlace(space, src, input, scratch_file, binary ? options.mirror : nullptr);
  info.noSweeps = static_cast<int>(sweeps.size());
  sweeps.push_back(kept);
  src.Close();
  info.noPointsNew = info.noPoints = kept;

  // The scratch file: the cleaned header alone, a text file of the system.
  CopyWorkHeader(space, header_file, scratch_file, kTextLineEnd);
}

}  // namespace tracemill
