#include "core/clean_points.h"

#include <cmath>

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
void OpenOut(ByteWriter& out, const std::string& name, const char* mode) {
  if (!out.Open(name, mode)) FailOpen(name);
}

// Copies the rest of `in` to `out` as bytes.
void CopyBytes(ByteReader& in, ByteWriter& out) {
  for (std::size_t n; (n = in.Available()) > 0;) {
    out.Write(in.Data(), n);
    in.Consume(n);
  }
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
                   const std::string& scratch_file, RawFileInfo& info, SweepTable& sweeps) {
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

  // 3-4. Kept points into the scratch file, sweep starts into the table.
  Point p(info.noVariables);
  double previous = -1.1e100;
  int kept = 0;
  sweeps.clear();
  for (int k = 0; k < info.noPoints; ++k) {
    if (src.AtEnd()) break;  // every point past the end would be dropped
    ReadPoint(src, info, p, k);
    double x = p.re[0];
    if (!KeepPoint(info, x, previous)) continue;
    previous = x;
    if (x == info.xAxisStart) sweeps.push_back(kept);
    kept = WritePoint(scratch, info, p, kept, binary);
  }
  info.noSweeps = static_cast<int>(sweeps.size());
  sweeps.push_back(kept);
  src.Close();
  scratch.Close();
  info.noPointsNew = info.noPoints = kept;

  // 5. Header work file: header with the new count, then the kept points.
  {
    ByteReader in;
    OpenIn(in, scratch_file, "rb");
    ByteWriter out;
    OpenOut(out, header_file, "wb");
    CopyHeader(in, out, "", [&](std::string& line) { RewritePointCount(line, kept); });
    if (binary) {
      CopyBytes(in, out);  // binary points come back byte for byte
    } else {
      for (int k = 0; k < kept;) {
        ReadPoint(in, info, p, k);
        k = WritePoint(out, info, p, k, binary);
      }
    }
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
