// Tick places and labels, worked out by hand: the smallest 1-2-5 step that
// gives at most `most` ticks, labels in engineering notation.
#include "look/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tracemill {
namespace {

std::vector<std::string> MajorLabels(double a, double b, bool log, int most, const char* type) {
  std::vector<std::string> labels;
  for (const Tick& t : AxisTicks(AxisSpan(a, b, log), most, UnitOfType(type))) {
    if (t.major) labels.push_back(t.label);
  }
  return labels;
}

using Labels = std::vector<std::string>;

TEST(AxisTicks, LinearSpansFromAttoToExa) {
  const struct {
    double a, b;
    int most;
    const char* type;
    Labels labels;
  } kCases[] = {
      {0, 1e-9, 6, "time", {"0s", "200ps", "400ps", "600ps", "800ps", "1ns"}},
      {0, 2.5e-3, 6, "time", {"0s", "500µs", "1ms", "1.5ms", "2ms", "2.5ms"}},
      {0, 1e9, 6, "voltage", {"0V", "200MV", "400MV", "600MV", "800MV", "1GV"}},
      {0, 3e-18, 4, "notype", {"0", "1a", "2a", "3a"}},
      {0, 3e18, 4, "notype", {"0", "1E", "2E", "3E"}},
      {1e9, 1e9 + 40, 5, "frequency", {"1GHz", "1.00000001GHz", "1.00000002GHz",
                                       "1.00000003GHz", "1.00000004GHz"}},
      // negative spans, given in either order
      {-1e-3, -5e-3, 5, "current", {"-5mA", "-4mA", "-3mA", "-2mA", "-1mA"}},
      {-2.5, 2.5, 6, "device_current", {"-2A", "-1A", "0A", "1A", "2A"}},
      {-0.7, 0.3, 6, "voltage", {"-600mV", "-400mV", "-200mV", "0V", "200mV"}},
      // one value: a tenth of it on each side, or -1 to 1 around zero
      {5, 5, 6, "voltage", {"4.6V", "4.8V", "5V", "5.2V", "5.4V"}},
      {0, 0, 5, "voltage", {"-1V", "-500mV", "0V", "500mV", "1V"}},
      {-2e-6, -2e-6, 5, "time", {"-2.2µs", "-2.1µs", "-2µs", "-1.9µs", "-1.8µs"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MajorLabels(c.a, c.b, false, c.most, c.type), c.labels) << c.a << " to " << c.b;
  }
}

TEST(AxisTicks, LogSpansTickDecades) {
  const struct {
    double a, b;
    int most;
    Labels labels;
  } kCases[] = {
      {1, 1e6, 10, {"1Hz", "10Hz", "100Hz", "1kHz", "10kHz", "100kHz", "1MHz"}},
      // fewer than three decades: 2 and 5 times each labelled too
      {10, 1000, 10, {"10Hz", "20Hz", "50Hz", "100Hz", "200Hz", "500Hz", "1kHz"}},
      // too many decades for `most`: every fifth
      {1e-3, 1e12, 6, {"1mHz", "100Hz", "10MHz", "1THz"}},
      // within a decade: equal steps
      {1.2, 1.8, 6, {"1.2Hz", "1.4Hz", "1.6Hz", "1.8Hz"}},
      // one value: a factor of sqrt(10) on each side
      {1e3, 1e3, 10, {"500Hz", "1kHz", "2kHz"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MajorLabels(c.a, c.b, true, c.most, "frequency"), c.labels) << c.a << " to " << c.b;
  }
  // Every 2 to 9 times a decade is a grid line where decades are labelled one by one.
  const std::vector<Tick> ticks = AxisTicks(AxisSpan(1, 1e6, true), 10, AxisUnit{});
  EXPECT_EQ(ticks.size(), 7u + 6 * 8);
  // A log span that reaches zero is drawn linear.
  EXPECT_FALSE(AxisSpan(0, 1e3, true).log);
}

TEST(AxisTicks, LabelsOfSingleValues) {
  const struct {
    double value;
    int stepExponent;
    AxisUnit unit;
    const char* label;
  } kCases[] = {
      {1e-5, -6, {"s", true}, "10µs"},
      {2.5e-3, -4, {"V", true}, "2.5mV"},
      {1e3, 2, {"Hz", true}, "1kHz"},
      {-0.2, -1, {"A", true}, "-200mA"},
      {999.9999, -6, {"", true}, "999.9999"},
      {0.9999999, -3, {"", true}, "1"},  // rounds up into the next prefix
      {1e-30, -30, {"", true}, "1e-030"},  // beyond the prefixes
      {-20, 1, {"dB", false}, "-20dB"},
      {-22.5, -1, {"dB", false}, "-22.5dB"},
      {1500, 2, {"\xC2\xB0", false}, "1500°"},
  };
  for (const auto& c : kCases) EXPECT_EQ(TickLabel(c.value, c.stepExponent, c.unit), c.label);
}

TEST(AxisTicks, RoundOutWidensToWholeSteps) {
  const AxisScale s = RoundOut(AxisSpan(-0.93, 0.41, false), 6);
  EXPECT_EQ(s.lo, -1.0);
  EXPECT_DOUBLE_EQ(s.hi, 0.5);
  // Across zero it takes three ticks at least, whatever `most` asks.
  const AxisScale across = RoundOut(AxisSpan(-0.9, 0.9, false), 2);
  EXPECT_EQ(across.lo, -1.0);
  EXPECT_EQ(across.hi, 1.0);
}

TEST(AxisTicks, ExtremeSpansGiveFiniteLabelledTicks) {
  const double kMax = 1.7976931348623157e308;
  const struct {
    double a, b;
    bool log;
  } kCases[] = {
      {-kMax, kMax, false}, {kMax, kMax, false}, {0, 5e-324, false}, {5e-324, 5e-324, true},
      {1e-300, 1e300, true}, {-1e-300, 1e-300, false}, {1, 1 + 1e-15, false},
  };
  for (const auto& c : kCases) {
    const AxisScale span = RoundOut(AxisSpan(c.a, c.b, c.log), 8);
    ASSERT_LT(span.lo, span.hi) << c.a << " to " << c.b;
    int majors = 0;
    for (const Tick& t : AxisTicks(span, 8, UnitOfType("voltage"))) {
      EXPECT_TRUE(std::isfinite(t.value)) << c.a << " to " << c.b;
      EXPECT_EQ(t.major, !t.label.empty()) << c.a << " to " << c.b;
      majors += t.major;
    }
    EXPECT_GE(majors, 2) << c.a << " to " << c.b;
    EXPECT_LE(majors, 8) << c.a << " to " << c.b;
  }
}

}  // namespace
}  // namespace tracemill
