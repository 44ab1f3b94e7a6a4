#include "look/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numbers/format.h"

namespace tracemill {

namespace {

// 10^k, exact for |k| <= 22 (the powers of ten a double holds exactly), the
// nearest double of it for negative k down to -22.
double PowerOfTen(int k) {
  if (k < -22 || k > 22) return std::pow(10.0, k);
  double p = 1.0;
  for (int i = 0; i < std::abs(k); ++i) p *= 10.0;
  return k < 0 ? 1.0 / p : p;
}

// i * m * 10^k with one rounding where 10^|k| is exact.
double Scaled(double mantissa, int k) {
  return k < 0 ? mantissa / PowerOfTen(-k) : mantissa * PowerOfTen(k);
}

// The exponent e with 10^e <= |v| < 10^(e+1), for a finite v other than 0.
int DecimalExponent(double v) {
  v = std::fabs(v);
  int e = static_cast<int>(std::floor(std::log10(v)));
  if (v >= PowerOfTen(e + 1)) ++e;
  if (v < PowerOfTen(e)) --e;
  return e;
}

// A step of m * 10^k, m one of 1, 2, 5.
struct Step {
  int m = 1;
  int k = 0;
  double Value(long long i) const { return Scaled(static_cast<double>(i) * m, k); }
  double Size() const { return Scaled(m, k); }
  // The first and last multiples within lo..hi, allowing for the rounding of
  // a multiple that is meant to be an end.
  long long First(double lo) const { return static_cast<long long>(std::ceil(lo / Size() - 1e-9)); }
  long long Last(double hi) const { return static_cast<long long>(std::floor(hi / Size() + 1e-9)); }
  Step Next() const { return m == 5 ? Step{1, k + 1} : Step{m == 1 ? 2 : 5, k}; }
};

// The smallest step with at most `most` multiples in lo..hi, or, with
// `outward`, in the span widened to multiples of it.
Step ChooseStep(double lo, double hi, int most, bool outward) {
  Step s{1, DecimalExponent((hi - lo) / most) - 1};
  for (;;) {
    const double first = outward ? std::floor(lo / s.Size() + 1e-9) : s.First(lo);
    const double last = outward ? std::ceil(hi / s.Size() - 1e-9) : s.Last(hi);
    if (last - first + 1 <= most) return s;
    s = s.Next();
  }
}

std::vector<Tick> LinearTicks(double lo, double hi, int most, const AxisUnit& unit) {
  const Step s = ChooseStep(lo, hi, most, false);
  std::vector<Tick> ticks;
  for (long long i = s.First(lo), last = s.Last(hi); i <= last; ++i) {
    const double v = s.Value(i);
    ticks.push_back(Tick{v, true, TickLabel(v, s.k, unit)});
  }
  return ticks;
}

std::vector<Tick> LogTicks(const AxisScale& scale, int most, const AxisUnit& unit) {
  const double lo = std::log10(scale.lo);
  const double hi = std::log10(scale.hi);
  const int first = static_cast<int>(std::ceil(lo - 1e-9));
  const int last = static_cast<int>(std::floor(hi + 1e-9));
  // Every `every`-th decade, every one of 1, 2, 5, 10, 20, ...
  Step every{1, 0};
  while ((last - first) / every.Size() + 1 > most) every = every.Next();
  const int stride = static_cast<int>(every.Size());
  const bool close = hi - lo < 3.0;  // 2 and 5 times each decade labelled too
  std::vector<Tick> ticks;
  for (int k = first - 1; k <= last; ++k) {
    const bool labelled = (k - first) % stride == 0 && k >= first;
    if (labelled) ticks.push_back(Tick{PowerOfTen(k), true, TickLabel(PowerOfTen(k), k, unit)});
    if (stride != 1) continue;
    for (int m = 2; m <= 9; ++m) {
      const double v = Scaled(m, k);
      if (v < scale.lo * (1 - 1e-12) || v > scale.hi * (1 + 1e-12)) continue;
      const bool major = close && (m == 2 || m == 5);
      ticks.push_back(Tick{v, major, major ? TickLabel(v, k, unit) : std::string()});
    }
  }
  int majors = 0;
  for (const Tick& t : ticks) majors += t.major;
  if (majors >= 2) return ticks;
  // Within less than a decade: equal steps, placed on the log scale.
  return LinearTicks(scale.lo, scale.hi, most, unit);
}

// Trailing zeros of a fraction removed, and the point when none is left.
void TrimFraction(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

std::string FixedText(double v, int decimals) {
  std::string text = Format("%.*f", decimals, v);
  TrimFraction(text);
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

AxisUnit UnitOfType(std::string_view type) {
  if (type == "time") return {"s", true};
  if (type == "voltage") return {"V", true};
  if (type == "current" || type == "device_current") return {"A", true};
  if (type == "frequency") return {"Hz", true};
  return {"", true};
}

AxisScale RoundOut(const AxisScale& scale, int most) {
  if (scale.log) return scale;
  // A span across zero widened to whole steps holds three at least.
  const Step s = ChooseStep(scale.lo, scale.hi, std::max(most, 3), true);
  const auto first = static_cast<long long>(std::floor(scale.lo / s.Size() + 1e-9));
  const auto last = static_cast<long long>(std::ceil(scale.hi / s.Size() - 1e-9));
  return AxisScale{s.Value(first), s.Value(last), false};
}

std::vector<Tick> AxisTicks(const AxisScale& scale, int most, const AxisUnit& unit) {
  if (scale.log) return LogTicks(scale, most, unit);
  return LinearTicks(scale.lo, scale.hi, most, unit);
}

std::string TickLabel(double value, int stepExponent, const AxisUnit& unit) {
  if (value == 0.0) return "0" + unit.symbol;
  if (!unit.prefixes) return FixedText(value, std::max(0, -stepExponent)) + unit.symbol;
  static const char* const kPrefixes[] = {"y", "z", "a", "f", "p", "n", "\xC2\xB5", "m", "",
                                          "k", "M", "G", "T", "P", "E", "Z", "Y"};
  int e3 = DecimalExponent(value);
  e3 = (e3 >= 0 ? e3 / 3 : -((-e3 + 2) / 3)) * 3;
  for (int pass = 0; pass < 2; ++pass) {
    if (e3 < -24 || e3 > 24) return Format("%g", value) + unit.symbol;
    const double mantissa = value / Scaled(1.0, e3);
    const std::string text = FixedText(mantissa, std::max(0, e3 - stepExponent));
    // A mantissa that rounds up to 1000 takes the next prefix.
    const std::size_t digits = text.find('.') == std::string::npos ? text.size() : text.find('.');
    if (digits - (text[0] == '-') < 4 || pass == 1) {
      return text + kPrefixes[(e3 + 24) / 3] + unit.symbol;
    }
    e3 += 3;
  }
  return std::string();
}

}  // namespace tracemill
