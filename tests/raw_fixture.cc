/*
 * Builds raw files in memory from a spec and rows of numbers, and runs the intake on such content
 * to collect what it found. The two file builders append their points to the text RawHeader makes,
 * as bytes or as text lines according to spec.binary. AsWorkCopy and Utf16Twin turn a finished
 * file into another form: the first needs the spec the file was built from, to know where the
 * header ends, while the second looks for the marker line itself. TakeInput goes through real
 * files in a temporary directory that lives only as long as the call.
 */
#include "raw_fixture.h"

#include <cstdio>

#include "intake/raw_input.h"
#include "test_support.h"

namespace tracemill::testing {

namespace {
std::string Num(double v) {
  char buf[64];
  // Seventeen significant digits bring a finite double back exactly when the text is read; 0.1
  // comes out as 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
}  // namespace

std::string RawHeader(const RawSpec& spec) {
  std::string h = "Title: " + spec.title + "\nDate: Tue Dec 22 10:00:00 2026\nPlotname: " +
                  spec.plotname + "\nFlags: " + spec.flags + "\nNo. Variables: " +
                  std::to_string(spec.variables.size()) + "\nNo. Points: " +
                  std::to_string(spec.points) + "\n";
  if (!spec.offset.empty()) h += "Offset: " + spec.offset + "\n";
  h += "Variables:\n";
  for (std::size_t i = 0; i < spec.variables.size(); ++i) {
    h += "\t" + std::to_string(i) + "\t" + spec.variables[i].first + "\t" +
         spec.variables[i].second + "\n";
  }
  h += spec.binary ? "Binary:\n" : "Values:\n";
  return h;
}

std::string RealRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows) {
  // A nonzero count in the spec stays, so a header can declare more or fewer points than rows
  // holds.
  if (spec.points == 0) spec.points = static_cast<int>(rows.size());
  bool dbl = spec.flags.find("double") != std::string::npos;
  std::string out = RawHeader(spec);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    for (std::size_t v = 0; v < rows[k].size(); ++v) {
      if (spec.binary) {
        // A row of three values takes 8 + 4 + 4 = 16 bytes, or 24 with "double" in the flags.
        out += v == 0 || dbl ? DoubleBytes(rows[k][v]) : FloatBytes(static_cast<float>(rows[k][v]));
      } else {
        out += (v == 0 ? std::to_string(k) : std::string()) + "\t" + Num(rows[k][v]) + "\n";
      }
    }
  }
  return out;
}

std::string ComplexRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows) {
  if (spec.points == 0) spec.points = static_cast<int>(rows.size());
  std::string out = RawHeader(spec);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const auto& r = rows[k];
    if (spec.binary) {
      out += DoubleBytes(r[0]) + DoubleBytes(0.0);
      // Values after x go in pairs, so {1, 2, 3} gives two complex numbers, 32 bytes; a last value
      // without a partner is left out.
      for (std::size_t v = 1; v + 1 < r.size(); v += 2) out += DoubleBytes(r[v]) + DoubleBytes(r[v + 1]);
    } else {
      out += std::to_string(k) + "\t" + Num(r[0]) + ",0\n";
      for (std::size_t v = 1; v + 1 < r.size(); v += 2) out += "\t" + Num(r[v]) + "," + Num(r[v + 1]) + "\n";
    }
  }
  return out;
}

std::string AsWorkCopy(std::string file, const RawSpec& spec) {
  std::size_t header_end = RawHeader(spec).size();
  for (std::size_t i = 0; i < header_end && i < file.size(); ++i) {
    // One character replaces one, so the length stays and the data after the header do not move.
    if (file[i] == '\t') file[i] = ' ';
  }
  return file;
}

std::string Utf16Twin(const std::string& file, bool bom) {
  std::string out = bom ? std::string("\xFF\xFE") : std::string();
  // The header ends with the first line that starts with a data marker.
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find('\n', start);
    end = end == std::string::npos ? file.size() : end + 1;
    if (file.compare(start, 7, "Binary:") == 0) {
      // Point data stay as they are; only the text through the marker line is widened.
      return out + Utf16Le(file.substr(0, end)) + file.substr(end);
    }
    if (file.compare(start, 7, "Values:") == 0) break;
    start = end;
  }
  return out + Utf16Le(file);
}

RawFileInfo FormInfo(int type, int vars, int binary, int dbl, int sim) {
  RawFileInfo info;
  info.flagValType = type;
  info.noVariables = vars;
  info.binary = binary;
  info.flagValDouble = dbl;
  info.flagSimType = sim;
  return info;
}

std::string RecordText(const RawFileInfo& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "sim=%d type=%d double=%d dir=%d axis=%d stepped=%d vars=%d points=%d orig=%d "
                "new=%d binary=%d offset=%.17g start=%.17g end=%.17g eqstart=%.17g eqend=%.17g "
                "sweeps=%d",
                r.flagSimType, r.flagValType, r.flagValDouble, r.flagValDir, r.flagValXAxis,
                r.flagStepped, r.noVariables, r.noPoints, r.noPointsOrig, r.noPointsNew, r.binary,
                r.offset, r.xAxisStart, r.xAxisEnd, r.xAxisEqStart, r.xAxisEqEnd, r.noSweeps);
  return buf;
}

TakenInput TakeInput(const std::string& content, std::string_view extension) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), content);
  TakenInput t;
  RawInput input = TakeRawInput(testing::OutsideRun(), dir.File("in.raw"),
                                {dir.File("w1"), dir.File("w0")}, extension);
  t.info = input.info;
  t.variants = input.variants;
  t.sweeps = input.sweeps;
  t.nameChars = input.nameChars;
  // Both work files must be in memory before dir goes out of scope and deletes them.
  t.work1 = ReadFile(dir.File("w1"));
  t.work0 = ReadTextFile(dir.File("w0"));
  return t;
}

}  // namespace tracemill::testing
