/*
 * Builds the bytes of a random raw file: the spec fixes the header's names and flags, then each
 * sweep walks x from the same start and fills the other columns with random values. The finished
 * rows go to the real or the complex file builder. Every draw comes from the caller's generator,
 * so the same spec and generator state give the same file.
 */
#include "interp/random_raw.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "raw_fixture.h"

namespace tracemill::testing {

namespace {

// Of 16 equally likely draws one gives a special value, two repeat the column's previous value,
// one takes any bit pattern and twelve give an ordinary number.
double RandomValue(double previous, std::mt19937_64& rng) {
  static const double kSpecials[] = {0.0,
                                     -0.0,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     1e-310,
                                     -3e-320,
                                     1e300,
                                     -4e38,
                                     1e-45};
  switch (rng() % 16) {
    case 0:
      return kSpecials[rng() % std::size(kSpecials)];
    case 1:
    case 2:
      return previous;
    case 3:
      return std::bit_cast<double>(rng());
    default: {
      // unit runs from -1 to 1 in millionths; the scale is a power of two from 2^-20 to 2^20.
      const double unit = static_cast<double>(rng() % 2000001) / 1000000.0 - 1.0;
      return unit * std::ldexp(1.0, static_cast<int>(rng() % 41) - 20);
    }
  }
}

}  // namespace

std::string RandomRawFile(const RandomRawSpec& spec, std::mt19937_64& rng) {
  RawSpec raw;
  const bool complex = spec.type == kValComplex;
  raw.binary = spec.binary;
  raw.plotname = spec.sim == kSimAc          ? "AC Analysis"
                 : spec.sim == kSimDc        ? "DC transfer characteristic"
                 : spec.sim == kSimTransient ? "Transient Analysis"
                                             : "Noise Spectral Density Curves";
  raw.flags = std::string(complex ? "complex" : "real") + (spec.reverse ? " reverse" : " forward") +
              (spec.log ? " log" : " linear") + (spec.sweeps > 1 ? " stepped" : "") +
              (spec.dbl ? " double" : "");
  raw.variables = {{"x", spec.sim == kSimAc ? "frequency" : "time"}};
  for (int i = 1; i < spec.variables; ++i) {
    raw.variables.push_back({"v" + std::to_string(i), i % 3 == 0 ? "current" : "voltage"});
  }
  std::vector<std::vector<double>> rows;
  // A complex row holds x as one number and two for each other variable: 3 variables need 5 slots.
  // At least one variable is needed, since row[0] is always written.
  std::vector<double> row(
      static_cast<std::size_t>(complex ? 2 * spec.variables - 1 : spec.variables));
  // Log steps multiply, so a log sweep can't start at 0.
  const double first = spec.log ? 10.0 : (spec.reverse ? 64.0 : 0.0);
  for (int s = 0; s < spec.sweeps; ++s) {
    double x = first;
    for (int k = 0; k < spec.points; ++k) {
      if (k > 0) {
        // Steps of a quarter or more, now and then none or one back.
        const int r = static_cast<int>(rng() % 20);
        // With r = 7 this is 4 quarters: a linear step of 1, or a log factor of 2^0.5.
        const double quarters = r == 0 ? 0.0 : r == 1 ? -2.0 : static_cast<double>(1 + r % 4);
        const double step = spec.log ? std::exp2(quarters / 8.0) : quarters / 4.0;
        if (spec.log) {
          x = spec.reverse ? x / step : x * step;
        } else {
          x = spec.reverse ? x - step : x + step;
        }
      }
      row[0] = x;
      // row still holds the last point, even across sweeps, so a repeat stays within its column.
      for (std::size_t v = 1; v < row.size(); ++v) row[v] = RandomValue(row[v], rng);
      rows.push_back(row);
    }
  }
  return complex ? ComplexRawFile(raw, rows) : RealRawFile(raw, rows);
}

}  // namespace tracemill::testing
