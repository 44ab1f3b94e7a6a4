// Writes large raw files for bench/run, with the program's own writer:
//
//   make_raw KIND POINTS FILE
//
// KIND is one of
//   tran      binary real transient, 9 variables, single-width values
//   tran2     the same x axis shifted by half a step (a second merge source)
//   double    binary real transient, 9 variables, every value a double, its
//             "Flags:" line without "double" (as some simulators write it)
//   ac        binary complex AC analysis, 9 variables, log frequency axis
//   stepped   binary real transient of 10 sweeps, each starting at time 0
// The values are smooth waveforms of a few frequencies with a little
// deterministic noise, so that their digits are as varied as a simulator's.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "io/console.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "points/point_codec.h"
#include "raw/raw_file_info.h"

namespace tracemill {
namespace {

constexpr int kVariables = 9;

void WriteHeader(ByteWriter& out, std::string_view plot, std::string_view flags, long long points,
                 bool ac) {
  out.Write("Title: * benchmark circuit\n");
  out.Write("Date: Thu Jan  1 00:00:00 2026\n");
  out.Write(Format("Plotname: %s\n", plot));
  out.Write(Format("Flags: %s\n", flags));
  out.Write(Format("No. Variables: %d\n", kVariables));
  out.Write(Format("No. Points: %ld\n", points));
  out.Write("Offset: 0.0\n");
  out.Write("Command: bench/make_raw\n");
  out.Write("Variables:\n");
  out.Write(ac ? "\t0\tfrequency\tfrequency\tgrid=3\n" : "\t0\ttime\ttime\n");
  for (int i = 1; i < kVariables; ++i) {
    if (i % 3 == 0) out.Write(Format("\t%d\tI(R%d)\tcurrent\n", i, i));
    else out.Write(Format("\t%d\tV(n%d)\tvoltage\n", i, i));
  }
  out.Write("Binary:\n");
}

// A cheap deterministic noise in [-1, 1).
double Noise(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) * 0x1.0p-52 - 1.0;
}

void FillValues(Point& p, double t, std::uint64_t& state) {
  for (int i = 1; i < kVariables; ++i) {
    double v = std::sin(t * (1.0e4 * i)) * (1.0 + 0.1 * i) + 1.0e-4 * Noise(state);
    if (i % 3 == 0) v *= 1.0e-3;
    p.re[i] = v;
    p.im[i] = 0.0;
  }
}

int Run(int argc, char** argv, Console& console) {
  if (argc != 4) {
    console.Print("usage: make_raw tran|tran2|double|ac|stepped POINTS FILE\n");
    return 4;
  }
  const std::string_view kind = argv[1];
  const long long points = std::atoll(argv[2]);
  ByteWriter out;
  if (!out.Open(argv[3], "wb")) FailOpen(argv[3]);

  RawFileInfo info;
  info.noVariables = kVariables;
  info.binary = 1;
  info.flagValType = kValReal;
  info.flagSimType = kSimTransient;
  Point p(kVariables);
  std::uint64_t state = 12345;
  const double step = 1.0e-9;

  if (kind == "ac") {
    info.flagValType = kValComplex;
    info.flagSimType = kSimAc;
    WriteHeader(out, "AC Analysis", "complex", points, true);
    const double decades = 6.0;
    for (long long k = 0; k < points; ++k) {
      const double f = std::pow(10.0, 1.0 + decades * static_cast<double>(k) / (points - 1));
      p.re[0] = f;
      p.im[0] = 0.0;
      for (int i = 1; i < kVariables; ++i) {
        const double w = f / (1.0e3 * i);
        p.re[i] = 1.0 / (1.0 + w * w) + 1.0e-6 * Noise(state);
        p.im[i] = -w / (1.0 + w * w);
      }
      WritePoint(out, info, p, 0, 1);
    }
    out.Close();
    return 0;
  }

  const bool wide = kind == "double";
  const bool stepped = kind == "stepped";
  const double shift = kind == "tran2" ? 0.5 * step : 0.0;
  if (!wide && !stepped && kind != "tran" && kind != "tran2") return Run(0, argv, console);
  info.flagValDouble = wide ? 1 : 0;
  WriteHeader(out, "Transient Analysis", stepped ? "real stepped" : "real", points, false);
  const long long sweep = stepped ? (points + 9) / 10 : points;
  for (long long k = 0; k < points; ++k) {
    const long long j = k % sweep;
    const double t = j == 0 ? 0.0 : static_cast<double>(j) * step + shift;
    p.re[0] = t;
    FillValues(p, t + static_cast<double>(k / sweep) * 1.0e-7, state);
    WritePoint(out, info, p, 0, 1);
  }
  out.Close();
  return 0;
}

}  // namespace
}  // namespace tracemill

int main(int argc, char** argv) {
  tracemill::Console console;
  int code = 0;
  try {
    code = tracemill::Run(argc, argv, console);
  } catch (const tracemill::RunError& error) {
    console.Print(error.message);
    code = error.exitCode;
  }
  console.Flush();
  return code;
}
