// The SVG of waveform pictures: well-formed XML (xmllint), drawn by
// rsvg-convert without a word on its output, self-contained, and of a size
// set by the picture, not by the number of points.
#include "look/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "look/svg_check.h"
#include "look/waveform_picture.h"
#include "test_support.h"

namespace tracemill {
namespace {

const double kPi = 3.14159265358979323846;

// Three sweeps of two voltages and a current, x from 0 to 1 ms.
WaveformPicture TransientPicture(int points) {
  PictureSetup setup;
  // Holds an ampersand, both angle brackets and quotes, so the title test sees each of them
  // escaped.
  setup.title = "RC & filter <\"step\">";
  setup.plotName = "Transient Analysis";
  setup.x = {"time", "time"};
  setup.xSpan = AxisSpan(0.0, 1e-3, false);
  setup.sweeps = 3;
  setup.signals = {{"v(in)", "voltage"}, {"i(v1)", "current"}, {"v(out)", "voltage"}};
  WaveformPicture picture(setup);
  std::vector<double> re(3), im(3);
  for (int s = 0; s < 3; ++s) {
    // Time constants of 0.1, 0.2 and 0.3 ms keep the sweeps' curves apart after the step at 0.1
    // ms.
    const double tau = 1e-4 * (s + 1);
    for (int i = 0; i < points; ++i) {
      // Dividing by points - 1 puts the last point exactly at the axis end; `points` must be at
      // least 2, or this is 0/0.
      const double t = 1e-3 * i / (points - 1);
      re[0] = t > 1e-4 ? 1.0 : 0.0;
      re[2] = t > 1e-4 ? 1.0 - std::exp(-(t - 1e-4) / tau) : 0.0;
      // Computed last, since it needs both voltages: their difference over 1 kOhm, at most 1 mA.
      re[1] = (re[0] - re[2]) * 1e-3;
      picture.Add(s, t, re, im);
    }
  }
  return picture;
}

// One complex signal of a low pass at 1 kHz, 1 Hz to 1 MHz on a log axis.
WaveformPicture AcPicture() {
  PictureSetup setup;
  setup.title = "low pass";
  setup.plotName = "AC Analysis";
  setup.x = {"frequency", "frequency"};
  setup.xSpan = AxisSpan(1.0, 1e6, true);
  setup.complex = true;
  setup.signals = {{"v(out)", "voltage"}};
  WaveformPicture picture(setup);
  std::vector<double> re(1), im(1);
  for (int i = 0; i <= 600; ++i) {
    // A hundred points per decade: i = 300 gives 1 kHz, where w = 1 and the value is 0.5 - 0.5j,
    // about -3 dB at -45°.
    const double f = std::pow(10.0, i / 100.0);
    const double w = f / 1e3;  // 1 / (1 + j w)
    re[0] = 1.0 / (1.0 + w * w);
    im[0] = -w / (1.0 + w * w);
    picture.Add(0, f, re, im);
  }
  return picture;
}

// The picture of `points` points of one noisy sine, 1200x600.
std::string SineSvg(int points) {
  PictureSetup setup;
  setup.x = {"time", "time"};
  setup.xSpan = AxisSpan(0.0, 1.0, false);
  setup.signals = {{"v(osc)", "voltage"}};
  WaveformPicture picture(setup);
  std::vector<double> re(1), im(1);
  for (int i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) / (points - 1);
    // The small fast sine has over six periods per pixel even across the full 1200, so with enough
    // points every column has a height of its own to draw.
    re[0] = std::sin(2 * kPi * 5 * t) + 0.05 * std::sin(2 * kPi * 7919 * t);
    picture.Add(0, t, re, im);
  }
  return SvgText(picture);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Matches may overlap, as the search resumes one character on.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgWriter, PanelsPerUnitTracesPerSweepAndASafeSelfContainedDocument) {
  const WaveformPicture picture = TransientPicture(2000);
  ASSERT_EQ(picture.panels().size(), 2u);
  EXPECT_EQ(picture.panels()[0].title, "voltage");
  // Two voltages times three sweeps; v(out) joins v(in)'s panel although the current stands
  // between them in the signal list.
  EXPECT_EQ(picture.panels()[0].traces.size(), 6u);
  EXPECT_EQ(picture.panels()[1].title, "current");
  const std::string svg = SvgText(picture);
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_NE(svg.find("width=\"1200\" height=\"600\""), std::string::npos);
  EXPECT_NE(svg.find("<title>RC &amp; filter &lt;&quot;step&quot;&gt; \xE2\x80\x94 Transient "
                     "Analysis</title>"),
            std::string::npos);
  // The angle brackets around each label make it match a whole text element, so 0A cannot be found
  // inside 10A.
  for (const char* label : {">v(in) sweep 1<", ">v(out) sweep 3<", ">i(v1) sweep 2<",
                            ">time (s)<", ">200µs<", ">1ms<", ">1V<", ">0A<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  // One clip path per panel; closing tags start with a slash and are not counted.
  EXPECT_EQ(Count(svg, "<clipPath"), 2);
  EXPECT_EQ(Count(svg, "<script"), 0);
  EXPECT_EQ(Count(svg, "href"), 0);
  EXPECT_EQ(Count(svg, "font-family"), 1);
  EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
  testing::ExpectWellFormedAndDrawn(svg);
}

TEST(SvgWriter, ComplexSignalsAreABodePairOnALogAxis) {
  const WaveformPicture picture = AcPicture();
  ASSERT_EQ(picture.panels().size(), 2u);
  EXPECT_EQ(picture.panels()[0].title, "voltage magnitude");
  EXPECT_EQ(picture.panels()[1].title, "phase");
  // The envelopes hold dB and degrees: 0 dB and 0° at 1 Hz, -60 dB and
  // nearly -90° at 1 MHz.
  const ColumnEnvelope& db = picture.traces()[0].envelope;
  const ColumnEnvelope& phase = picture.traces()[1].envelope;
  // At 1 Hz w is 0.001, so the exact values are about -0.0000043 dB and -0.057°, which is why the
  // phase gets the wider tolerance. At 1 MHz w is 1000 and the phase is about -89.943°.
  EXPECT_NEAR(db.column(0).first, 0.0, 1e-5);
  EXPECT_NEAR(db.column(db.columns() - 1).last, -60.0, 1e-5);
  EXPECT_NEAR(phase.column(0).first, 0.0, 0.06);
  EXPECT_NEAR(phase.column(phase.columns() - 1).last, -90.0, 0.06);
  const std::string svg = SvgText(picture);
  for (const char* label : {">1Hz<", ">1kHz<", ">1MHz<", ">frequency (Hz)<", ">-60dB<", ">0°<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  testing::ExpectWellFormedAndDrawn(svg);
}

TEST(SvgWriter, SizeIsSetByThePictureNotByThePoints) {
  const std::size_t small = SineSvg(10000).size();
  const std::size_t large = SineSvg(1000000).size();
  // A hundred times the points may at most double the text; the fixed limit below also catches
  // both sizes being large.
  EXPECT_LE(large, 2 * small) << small << " and " << large << " bytes";
  EXPECT_LT(large, 200000u);
}

TEST(WaveformPicture, RefusesMoreTracesThanItHoldsAndGrowsForManyPanels) {
  PictureSetup setup;
  setup.xSpan = AxisSpan(0, 1, false);
  setup.complex = true;
  setup.sweeps = 501;
  setup.signals = {{"v(a)", "voltage"}};
  // The constructor itself must refuse, before any point is added: 1 signal times 501 sweeps times
  // 2 is 1002, while 500 sweeps would just reach the limit of 1000.
  const RunError error = testing::ErrorOf([&] { WaveformPicture picture(setup); });
  EXPECT_EQ(error.exitCode, kExitInputError);
  EXPECT_EQ(error.message,
            "\nERROR: Too many traces to draw: 1002 (1 signals of 501 sweeps, magnitude and "
            "phase; at most 1000)\n");

  // The same setup is made acceptable again: real values, one sweep, and ten signals of ten
  // different types, each getting its own panel.
  setup.complex = false;
  setup.sweeps = 1;
  setup.signals.clear();
  for (const char* type :
       {"voltage", "current", "time", "frequency", "a", "b", "c", "d", "e", "f"}) {
    setup.signals.push_back({"x", type});
  }
  const WaveformPicture tall(setup);
  EXPECT_EQ(tall.panels().size(), 10u);
  EXPECT_GE(tall.frame().panelHeight, 60);
  // Ten panels of at least 60 already need 600, so with anything around them the picture must grow
  // beyond the usual height.
  EXPECT_GT(tall.frame().height, 600);
  testing::ExpectWellFormedAndDrawn(SvgText(tall));
}

}  // namespace
}  // namespace tracemill
