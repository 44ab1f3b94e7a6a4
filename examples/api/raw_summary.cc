// Lists the plots of a raw file with their variables and, given a signal,
// prints its least and greatest value in each plot that has it.
//
//   raw_summary FILE [SIGNAL]
//
// Output, one plot after the other:
//   plot 1: Transient Analysis; 11 points, real
//       0 time time
//       1 V(in) voltage
//       2 V(out) voltage
//     V(out): min 0 max 0.99326210000000004
// the minimum and maximum of every stored point (of a complex plot, of the
// values' magnitudes), and the program's warnings of the plot. Exit code 0, or the
// program's exit code of the file's error, its message on standard error.
#include <tracemill/raw_file.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// The least and greatest value of variable `index` of `plot`, all stored
// points read in blocks.
void PrintRange(const tracemill::Plot& plot, std::size_t index, const char* name) {
  tracemill::PointReader reader(plot, {index}, tracemill::View::kStored);
  std::vector<double> block(1024 * reader.stride());
  double least = std::numeric_limits<double>::infinity();
  double greatest = -least;
  for (std::size_t n; (n = reader.read(block.data(), 1024)) > 0;) {
    for (std::size_t k = 0; k < n; ++k) {
      const double value = plot.complex() ? std::hypot(block[2 * k], block[2 * k + 1]) : block[k];
      least = std::min(least, value);
      greatest = std::max(greatest, value);
    }
  }
  std::printf("  %s: min %.17g max %.17g\n", name, least, greatest);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: raw_summary FILE [SIGNAL]\n");
    return 4;
  }
  try {
    const tracemill::RawFile file(argv[1]);
    for (std::size_t k = 0; k < file.plot_count(); ++k) {
      const tracemill::Plot plot = file.plot(k);
      std::printf("plot %d: %s; %lld points, %s\n", plot.number(), plot.plot_name().c_str(),
                  static_cast<long long>(plot.points(tracemill::View::kStored)),
                  plot.complex() ? "complex" : "real");
      for (const tracemill::Variable& v : plot.variables()) {
        std::printf("    %zu %s %s\n", v.index, v.name.c_str(), v.type.c_str());
      }
      for (const std::string& warning : plot.warnings()) std::printf("%s", warning.c_str());
      if (argc == 3) {
        if (const auto index = plot.find(argv[2])) PrintRange(plot, *index, argv[2]);
      }
    }
  } catch (const tracemill::Error& error) {
    std::fprintf(stderr, "%s%s", error.message().c_str(), error.note().c_str());
    return error.exit_code();
  }
  return 0;
}
