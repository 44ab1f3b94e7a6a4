#include "core/clean_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/byte_io.h"
#include "core/console.h"
#include "core/header_copy.h"
#include "core/point_codec.h"
#include "core/text_form.h"

namespace tracemill {

namespace {

void OpenIn(ByteReader& in, const std::string& name, const char* mode) {
  if (!in.Open(name, mode)) FailOpen(name);
}
// Every file this pass writes is a work file.
void OpenOut(ByteWriter& out, const std::string& name, const char* mode) {
  const bool opened = mode[0] == 'w' ? out.OpenAnew(name, mode) : out.Open(name, mode);
  if (!opened) FailOpen(name);
}



// The run of points at the front of `count` whole binary points at `bytes`
// that are kept and can be copied as their bytes: it ends before the first
// point that is dropped or has to go through the point codec. `previous` is
// the x of the last kept point; sweep starts among the run go into `sweeps`,
// numbered from `kept`. Returns the run's length.
//
// One loop per form, the form's tests chosen once: the transient keep rule
// (x grows, or returns to the first x) or the other one (x changes); a real
// transient x stored negative, which the codec reads as its absolute value;
// single-width values that are signalling NaNs. A NaN x fails both rules.
template <bool kTransientRule, bool kSignedX, bool kSingles>
std::size_t KeptByteRunOf(const char* bytes, std::size_t count, std::size_t size, int singles,
                          double start, double& previous, int kept, SweepTable& sweeps) {
  double last = previous;
  std::size_t run = 0;
  for (; run < count; ++run, bytes += size) {
    const double x = LoadLittle<double>(bytes);
    if constexpr (kSignedX) {
      if (std::signbit(x)) break;
    }
    if constexpr (kTransientRule) {
      if (!(x > last) && !(x == start && x != last)) break;
    } else {
      if (std::isnan(x) || x == last) break;
    }
    if constexpr (kSingles) {
      if (HasSignallingSingle(bytes + 8, singles)) break;
    }
    last = x;
    if (x == start) sweeps.push_back(kept + static_cast<int>(run));
  }
  previous = last;
  return run;
}

std::size_t KeptByteRun(const char* bytes, std::size_t count, const RawFileInfo& info,
                        double& previous, int kept, SweepTable& sweeps) {
  const std::size_t size = BinaryPointSize(info);
  const double start = info.xAxisStart;
  const bool transient = info.flagSimType == kSimTransient;
  if (IsComplex(info)) {
    return transient ? KeptByteRunOf<true, false, false>(bytes, count, size, 0, start, previous,
                                                         kept, sweeps)
                     : KeptByteRunOf<false, false, false>(bytes, count, size, 0, start,
                                                          previous, kept, sweeps);
  }
  const int singles = info.flagValDouble == 1 ? 0 : info.noVariables - 1;
  if (transient) {
    return singles > 0 ? KeptByteRunOf<true, true, true>(bytes, count, size, singles, start,
                                                         previous, kept, sweeps)
                       : KeptByteRunOf<true, true, false>(bytes, count, size, 0, start,
                                                          previous, kept, sweeps);
  }
  return singles > 0 ? KeptByteRunOf<false, false, true>(bytes, count, size, singles, start,
                                                         previous, kept, sweeps)
                     : KeptByteRunOf<false, false, false>(bytes, count, size, 0, start, previous,
                                                          kept, sweeps);
}

// Binary points: the kept ones go into `out` as they are, as bytes, in runs
// taken straight from the reader's buffer, unless decoding and encoding
// would change them; those go through the point codec, as every point of a
// text file does. Returns the kept count.
int KeepBinaryPoints(ByteReader& src, ByteWriter& out, RawFileInfo& info, SweepTable& sweeps) {
  const std::size_t size = BinaryPointSize(info);
  Point p(info.noVariables);
  double previous = -1.1e100;
  int kept = 0;
  for (int k = 0; k < info.noPoints;) {
    if (src.Available(size) < size) {
      // The last bytes of the file: a short point, read as the codec pads it.
      if (src.AtEnd()) break;  // every point past the end would be dropped
      ReadPoint(src, info, p, k++);
      if (!KeepPoint(info, p.re[0], previous)) continue;
      previous = p.re[0];
      if (previous == info.xAxisStart) sweeps.push_back(kept);
      kept = WritePoint(out, info, p, kept, 1);
      continue;
    }
    // The whole points in the buffer, at most the ones still to come.
    std::size_t count = std::min<std::size_t>(src.Available() / size,
                                              static_cast<std::size_t>(info.noPoints - k));
    while (count > 0) {
      const std::size_t run = KeptByteRun(src.Data(), count, info, previous, kept, sweeps);
      if (run > 0) {
        out.Write(src.Data(), run * size);
        src.Consume(run * size);
        kept += static_cast<int>(run);
        k += static_cast<int>(run);
        count -= run;
        continue;
      }
      // The point that ended the run: dropped, or through the codec.
      const double x = BinaryPointX(src.Data(), info);
      --count;
      if (!KeepPoint(info, x, previous)) {
        src.Consume(size);
        ++k;
        continue;
      }
      previous = x;
      if (x == info.xAxisStart) sweeps.push_back(kept);
      ReadPoint(src, info, p, k++);
      kept = WritePoint(out, info, p, kept, 1);
    }
  }
  return kept;
}

// Text points: a kept point that is stable (core/point_codec.h) goes into
// `out` as its bytes, renumbered; every other one is read and written
// settled by the point codec. So `out` receives what reading and writing
// each kept point twice would give, and every point in it is stable.
// Returns the kept count.
int KeepTextPoints(ByteReader& src, ByteWriter& out, RawFileInfo& info, SweepTable& sweeps) {
  Point p(info.noVariables);
  double previous = -1.1e100;
  int kept = 0;
  StableTextPoint stable;
  for (int k = 0; k < info.noPoints; ++k) {
    if (src.AtEnd()) break;  // every point past the end would be dropped
    const bool as_bytes = MatchStableTextPoint(src, info, &stable);
    if (!as_bytes) ReadPoint(src, info, p, k);
    const double x = as_bytes ? stable.x : p.re[0];
    if (KeepPoint(info, x, previous)) {
      previous = x;
      if (x == info.xAxisStart) sweeps.push_back(kept);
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

// Writes the header of `scratch_file` into `out` with its point count set
// to `count`, and whatever follows the header line of the data marker.
void WriteCountedHeader(const std::string& scratch_file, ByteWriter& out, long long count) {
  ByteReader in;
  OpenIn(in, scratch_file, "rb");
  CopyHeader(in, out, "", [&](std::string& line) { RewritePointCount(line, count); });
  CopyRest(in, out);
}

// The kept points are written straight after the header of the header work
// file, whose count is first taken to be the declared one. When the kept
// count differs, the header is written again in place if the count has as
// many characters; else the points are appended to the scratch file behind
// its header, as if they had been written there, and the plain steps follow.
// Returns true when the header work file is complete.
bool CleanInPlace(ByteReader& src, const std::string& header_file,
                  const std::string& scratch_file, RawFileInfo& info, SweepTable& sweeps,
                  ByteWriter* mirror, int* kept) {
  const int declared = info.noPoints;
  std::uint64_t points_at = 0;
  {
    ByteWriter out;
    OpenOut(out, header_file, "wb");
    WriteCountedHeader(scratch_file, out, declared);
    points_at = out.Written();
    if (info.binary != 0) {
      // Room for the points, at most the declared ones the source can hold.
      const std::int64_t size = src.Size();
      const std::uint64_t left = size > 0 && static_cast<std::uint64_t>(size) > src.Position()
                                     ? static_cast<std::uint64_t>(size) - src.Position()
                                     : 0;
      const std::uint64_t room =
          std::min<std::uint64_t>(left, static_cast<std::uint64_t>(std::max(declared, 0)) *
                                            BinaryPointSize(info));
      out.Expect(room);
      if (mirror != nullptr) mirror->Expect(room);
      out.SetMirror(mirror);
      *kept = KeepBinaryPoints(src, out, info, sweeps);
    } else {
      *kept = KeepTextPoints(src, out, info, sweeps);
    }
  }
  if (*kept == declared) return true;
  if (SameCountLength(*kept, declared)) {
    ByteWriter out;
    OpenOut(out, header_file, "r+b");  // the same number of bytes over the old header
    WriteCountedHeader(scratch_file, out, *kept);
    return true;
  }
  ByteReader in;
  OpenIn(in, header_file, "rb");
  if (!in.Seek(points_at)) FailOpen(header_file);
  ByteWriter scratch;
  OpenOut(scratch, scratch_file, "ab");
  CopyRest(in, scratch);
  return false;
}

}  // namespace

bool KeepPoint(const RawFileInfo& info, double x, double previous) {
  if (std::isnan(x)) return false;
  if (info.flagSimType == kSimTransient) {
    return x > previous || (x == info.xAxisStart && x != previous);
  }
  return x != previous;
}

int CleanRawPoints(const std::string& source, const std::string& header_file,
                   const std::string& scratch_file, RawFileInfo& info, SweepTable& sweeps,
                   ByteWriter* mirror) {
  const std::string marker = DataMarker(info);
  const int binary = info.binary != 0 ? 1 : 0;

  // 1-2. Source positioned at its points; scratch starts with the header copy.
  ByteReader src;
  if (!OpenRawSource(src, source, "rb")) FailOpen(source);
  SkipHeader(src, marker);
  ByteWriter scratch;
  OpenOut(scratch, scratch_file, "wb");
  {
    ByteReader header;
    OpenIn(header, header_file, "rb");
    CopyHeader(header, scratch, marker);
  }

  // 3-5. Kept points, sweep starts into the table, straight into the header
  // work file; where its count cannot be set in place, from the scratch
  // file, which then gets the points.
  sweeps.clear();
  int kept = 0;
  scratch.Close();
  const bool complete =
      CleanInPlace(src, header_file, scratch_file, info, sweeps, binary ? mirror : nullptr, &kept);
  info.noSweeps = static_cast<int>(sweeps.size());
  sweeps.push_back(kept);
  src.Close();
  info.noPointsNew = info.noPoints = kept;

  if (!complete) {
    ByteReader in;
    OpenIn(in, scratch_file, "rb");
    ByteWriter out;
    OpenOut(out, header_file, "wb");
    CopyHeader(in, out, "", [&](std::string& line) { RewritePointCount(line, kept); });
    // The points come back byte for byte: reading and writing them again
    // would give the same bytes, binary ones as they were kept, text ones
    // because KeepTextPoints wrote every one of them stable.
    CopyRest(in, out);
  }

  // 6. Scratch file: the cleaned header alone.
  {
    ByteReader in;
    OpenIn(in, header_file, "rb");
    ByteWriter out;
    OpenOut(out, scratch_file, "w");
    CopyHeader(in, out, "");
  }
  return 0;
}

}  // namespace tracemill
