// The number text hot paths against the C library on the same values:
// the fixed-precision printer, FormatDouble, std::to_chars with a precision
// and snprintf in "%24.15le", "%14.6e" and "%.9g"; ScanDouble against strtod
// on the texts the program writes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numbers/fixed_precision_printer.h"
#include "numbers/format.h"
#include "numbers/number_text.h"

namespace tracemill {
namespace {

// Values of every sign and of magnitudes from 1e-30 to 1e30.
const std::vector<double>& Values() {
  // Built on the first call and shared by the benchmarks; the fixed seed gives each of them the
  // same 4096 values in the same order, so their rates can be compared.
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> v(4096);
    // Drawing the exponent on its own makes each of the 61 powers of ten equally likely; a uniform
    // draw over the whole range would give almost only values near its top. An odd draw, mantissa
    // 2.5 and exponent -3 give -0.0025.
    for (double& d : v) d = (rng() & 1 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng));
    return v;
  }();
  return values;
}

// The "l" of "%24.15le" has no effect on a double in printf, so a plain 'e' spec describes the
// same format.
NumberSpec Spec(int width, int precision) {
  NumberSpec spec;
  spec.conversion = 'e';
  spec.width = width;
  spec.precision = precision;
  return spec;
}

void FormatDoubleLoop(benchmark::State& state, int width, int precision) {
  const NumberSpec spec = Spec(width, precision);
  char buf[kMaxNumberChars];
  for (auto _ : state) {
    for (double v : Values()) {
      // DoNotOptimize keeps the returned result, and ClobberMemory makes the compiler treat memory
      // as read, so that writing the characters is not dropped as dead work.
      benchmark::DoNotOptimize(FormatDouble(buf, v, spec));
      benchmark::ClobberMemory();
    }
  }
  // One iteration prints the whole set, so the count is scaled to values: 1000 iterations report
  // 4,096,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

void SnprintfLoop(benchmark::State& state, const char* format) {
  // The longest text here is a negative value in "%24.15le": 22 characters padded to 24, so 25
  // bytes with the closing NUL.
  char buf[64];
  for (auto _ : state) {
    for (double v : Values()) {
      benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, format, v));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

void PrinterLoop(benchmark::State& state, const NumberSpec& spec) {
  // Built before the timed loop, so only Print is measured, while FormatDouble is handed the spec
  // anew for every value.
  const FixedPrecisionPrinter printer(spec);
  char buf[kMaxNumberChars];
  for (auto _ : state) {
    for (double v : Values()) {
      benchmark::DoNotOptimize(printer.Print(buf, v));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

// Takes a finished spec so that the 'g' form can be timed; FormatDoubleLoop builds 'e' specs only.
void GeneralFormatLoop(benchmark::State& state, const NumberSpec& spec) {
  char buf[kMaxNumberChars];
  for (auto _ : state) {
    for (double v : Values()) {
      benchmark::DoNotOptimize(FormatDouble(buf, v, spec));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

// std::to_chars has no field width and writes no NUL, so the 24 and 14 in the benchmark names do
// not apply here: a positive value at precision 15 gives 21 characters, unpadded.
void ToCharsLoop(benchmark::State& state, std::chars_format form, int precision) {
  char buf[64];
  for (auto _ : state) {
    for (double v : Values()) {
      benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, v, form, precision).ptr);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

NumberSpec GeneralSpec(int precision) {
  NumberSpec spec;
  spec.conversion = 'g';
  // For 'g' the precision counts significant digits, so 9 means 9 of them, while 15 in an 'e' spec
  // means 16, one before the point.
  spec.precision = precision;
  return spec;
}

void BM_Printer_24_15le(benchmark::State& state) { PrinterLoop(state, Spec(24, 15)); }
void BM_ToChars_24_15le(benchmark::State& state) {
  ToCharsLoop(state, std::chars_format::scientific, 15);
}
void BM_Printer_14_6e(benchmark::State& state) { PrinterLoop(state, Spec(14, 6)); }
void BM_ToChars_14_6e(benchmark::State& state) {
  ToCharsLoop(state, std::chars_format::scientific, 6);
}
void BM_Printer_9g(benchmark::State& state) { PrinterLoop(state, GeneralSpec(9)); }
void BM_FormatDouble_9g(benchmark::State& state) { GeneralFormatLoop(state, GeneralSpec(9)); }
void BM_ToChars_9g(benchmark::State& state) { ToCharsLoop(state, std::chars_format::general, 9); }
void BM_Snprintf_9g(benchmark::State& state) { SnprintfLoop(state, "%.9g"); }

void BM_FormatDouble_24_15le(benchmark::State& state) { FormatDoubleLoop(state, 24, 15); }
void BM_Snprintf_24_15le(benchmark::State& state) { SnprintfLoop(state, "%24.15le"); }
void BM_FormatDouble_14_6e(benchmark::State& state) { FormatDoubleLoop(state, 14, 6); }
void BM_Snprintf_14_6e(benchmark::State& state) { SnprintfLoop(state, "%14.6e"); }

// The texts of the values as the program writes them ("%24.15le").
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (double v : Values()) t.push_back(Format("%24.15le", v));
    return t;
  }();
  return texts;
}

void BM_ScanDouble(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& t : Texts()) {
      double v;
      benchmark::DoNotOptimize(ScanDouble(t.data(), t.data() + t.size(), &v));
      // The number arrives through the pointer, so v has to be kept alive besides the returned
      // result.
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}

void BM_Strtod(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& t : Texts()) {
      char* end;
      // strtod is given no end and stops at the NUL, hence c_str() here and a pointer pair for
      // ScanDouble.
      benchmark::DoNotOptimize(std::strtod(t.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}

// A warm-up first, so that the first benchmark is not timed while the CPU
// is still clocking up.
BENCHMARK(BM_Printer_24_15le)->MinWarmUpTime(0.5);
// Benchmarks run in the order of registration, so the rivals for one format follow each other.
BENCHMARK(BM_FormatDouble_24_15le)->MinWarmUpTime(0.5);
BENCHMARK(BM_ToChars_24_15le)->MinWarmUpTime(0.5);
BENCHMARK(BM_Snprintf_24_15le)->MinWarmUpTime(0.5);
BENCHMARK(BM_Printer_14_6e)->MinWarmUpTime(0.5);
BENCHMARK(BM_FormatDouble_14_6e)->MinWarmUpTime(0.5);
BENCHMARK(BM_ToChars_14_6e)->MinWarmUpTime(0.5);
BENCHMARK(BM_Snprintf_14_6e)->MinWarmUpTime(0.5);
BENCHMARK(BM_Printer_9g)->MinWarmUpTime(0.5);
BENCHMARK(BM_FormatDouble_9g)->MinWarmUpTime(0.5);
BENCHMARK(BM_ToChars_9g)->MinWarmUpTime(0.5);
BENCHMARK(BM_Snprintf_9g)->MinWarmUpTime(0.5);
// The warm-up also absorbs the building of Texts(), which the first pass through the loop sets
// off.
BENCHMARK(BM_ScanDouble)->MinWarmUpTime(0.5);
BENCHMARK(BM_Strtod)->MinWarmUpTime(0.5);

}  // namespace
}  // namespace tracemill
