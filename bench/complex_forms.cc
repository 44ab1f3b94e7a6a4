// Times the library math the export's "d" and "p" forms need for the values
// of make_raw's AC file: |z| (sqrt), 20 log10 |z| and atan2(im, re) of each
// complex signal value, the 8 signals of every point. The values are made as
// make_raw makes them, a block at a time, outside the timing; the seconds
// printed are those of the math alone, the least of three passes.
//
//   complex_forms POINTS
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSignals = 8;
constexpr long long kBlock = 1 << 14;

double Noise(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) * 0x1.0p-52 - 1.0;
}

double Pass(long long points, double* sink) {
  std::vector<double> re(kBlock * kSignals), im(kBlock * kSignals);
  std::uint64_t state = 12345;
  double seconds = 0.0, sum = 0.0;
  for (long long first = 0; first < points; first += kBlock) {
    const long long n = first + kBlock < points ? kBlock : points - first;
    for (long long k = 0; k < n; ++k) {
      const double f = std::pow(10.0, 1.0 + 6.0 * static_cast<double>(first + k) / (points - 1));
      for (int i = 1; i <= kSignals; ++i) {
        const double w = f / (1.0e3 * i);
        re[k * kSignals + i - 1] = 1.0 / (1.0 + w * w) + 1.0e-6 * Noise(state);
        im[k * kSignals + i - 1] = -w / (1.0 + w * w);
      }
    }
    const auto start = std::chrono::steady_clock::now();
    for (long long j = 0; j < n * kSignals; ++j) {
      const double magnitude = std::sqrt(re[j] * re[j] + im[j] * im[j]);
      sum += std::log10(magnitude) * 20.0 + std::atan2(im[j], re[j]);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  *sink += sum;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: complex_forms POINTS\n", stderr);
    return 4;
  }
  const long long points = std::atoll(argv[1]);
  double sink = 0.0, best = 0.0;
  for (int pass = 0; pass < 3; ++pass) {
    const double s = Pass(points, &sink);
    if (pass == 0 || s < best) best = s;
  }
  std::printf("%.3f\n", best);
  return sink == 0.12345 ? 1 : 0;  // keeps the sum alive
}
