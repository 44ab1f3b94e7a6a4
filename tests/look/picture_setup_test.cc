// Pictures of real files: an ngspice AC analysis (a log axis and a Bode
// pair), checked against the RC low-pass's own formula, and the stepped
// example (a trace per sweep).
#include "look/picture_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "intake/raw_input.h"
#include "interp/sweep_reader.h"
#include "io/byte_io.h"
#include "look/svg_check.h"
#include "look/svg_writer.h"
#include "ngspice_fixture.h"
#include "raw/raw_header.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

const double kPi = 3.14159265358979323846;

// The picture of the variables `signals` of `path`, read as the commands
// read: taken in, then its cleaned copy sweep by sweep.
WaveformPicture Draw(const std::string& path, const std::vector<int>& signals) {
  testing::TempDir dir;
  const RawInput input =
      TakeRawInput(testing::OutsideRun(), path, {dir.File("w1"), dir.File("w0")}, "");
  ByteReader in;
  EXPECT_TRUE(in.Open(input.workFile));
  RawHeader header;
  header.Parse(in);
  WaveformPicture picture(PictureSetupOf(header, input.info, signals, PlotSize{}));
  SweepReader reader(testing::OutsideRun(), input.workFile, input.info, input.sweeps);
  std::vector<double> re(signals.size()), im(signals.size());
  for (int s = 0; s < input.info.noSweeps; ++s) {
    reader.StartSweep(s);
    for (;;) {
      for (std::size_t k = 0; k < signals.size(); ++k) {
        re[k] = reader.current().re[signals[k]];
        im[k] = reader.current().im[signals[k]];
      }
      picture.Add(s, reader.x(), re, im);
      if (reader.AtSweepEnd()) break;
      reader.Advance();
    }
  }
  return picture;
}

// The text after "Title: " in the bytes of `path`.
std::string TitleIn(const std::string& path) {
  const std::string bytes = testing::ReadFile(path);
  const std::size_t at = bytes.find("Title: ") + 7;
  return bytes.substr(at, bytes.find('\n', at) - at);
}

TEST(PictureSetup, NgspiceAcIsABodePairOnALogAxisThatMatchesTheLowPass) {
  const std::string path = testing::NgspiceFile("ac_binary.raw");
  const WaveformPicture picture = Draw(path, {2});  // v(out)
  const PictureSetup& setup = picture.setup();
  EXPECT_EQ(setup.title, TitleIn(path));
  EXPECT_EQ(setup.plotName, "AC Analysis");
  EXPECT_EQ(setup.x.name, "frequency");
  EXPECT_TRUE(setup.xSpan.log);  // "grid=3" on the x variable's line
  EXPECT_NEAR(setup.xSpan.lo, 10.0, 1e-9);  // as ngspice steps it
  EXPECT_NEAR(setup.xSpan.hi, 1e5, 1e-9);
  ASSERT_EQ(picture.panels().size(), 2u);
  // 4 points a decade from 10 Hz to 100 kHz, each in a column of its own
  // (its place on the log axis), at 20 log10 |H| and arg H of
  // H = 1 / (1 + j 2 pi f R C), R 1k, C 100n.
  const ColumnEnvelope& db = picture.traces()[0].envelope;
  const ColumnEnvelope& phase = picture.traces()[1].envelope;
  int seen = 0;
  for (int c = 0; c < db.columns(); ++c) {
    if (db.column(c).count == 0) continue;
    ASSERT_EQ(db.column(c).count, 1u);
    const double f = std::pow(10.0, 1.0 + seen / 4.0);
    const double wrc = 2 * kPi * f * 1e3 * 100e-9;
    EXPECT_NEAR(db.column(c).min, -10.0 * std::log10(1.0 + wrc * wrc), 1e-6) << f;
    EXPECT_NEAR(phase.column(c).min, -std::atan(wrc) * 180.0 / kPi, 1e-6) << f;
    // Its column on the log axis, give or take the one that a decade's
    // rounding in ngspice puts it beside.
    EXPECT_NEAR(c, (std::log10(f) - 1.0) / 4.0 * db.columns(), 1.0) << f;
    ++seen;
  }
  EXPECT_EQ(seen, 17);
  const std::string svg = SvgText(picture);
  for (const char* label : {">10Hz<", ">100Hz<", ">1kHz<", ">10kHz<", ">100kHz<", ">phase<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  testing::ExpectWellFormedAndDrawn(svg);
}

TEST(PictureSetup, EachSweepOfASteppedFileIsATrace) {
  const std::string path = std::string(TRACEMILL_SOURCE_DIR) + "/examples/stepped.raw";
  const WaveformPicture picture = Draw(path, {1, 2});
  ASSERT_EQ(picture.setup().sweeps, 3);
  ASSERT_EQ(picture.panels().size(), 1u);
  ASSERT_EQ(picture.traces().size(), 6u);
  const char* const kLabels[] = {"V(in) sweep 1", "V(out) sweep 1", "V(in) sweep 2",
                                 "V(out) sweep 2", "V(in) sweep 3", "V(out) sweep 3"};
  for (int t = 0; t < 6; ++t) {
    const PictureTrace& trace = picture.traces()[t];
    EXPECT_EQ(trace.label, kLabels[t]);
    // The sweeps are the same: so are their envelopes.
    const ColumnEnvelope& first = picture.traces()[t % 2].envelope;
    std::uint64_t points = 0;
    for (int c = 0; c < trace.envelope.columns(); ++c) {
      points += trace.envelope.column(c).count;
      EXPECT_EQ(trace.envelope.column(c).count, first.column(c).count);
      EXPECT_EQ(trace.envelope.column(c).max, first.column(c).max);
    }
    EXPECT_EQ(points, 9u);
  }
  // Colours differ within the panel.
  for (int a = 0; a < 6; ++a) {
    for (int b = a + 1; b < 6; ++b) {
      EXPECT_NE(picture.traces()[a].colour, picture.traces()[b].colour);
    }
  }
  testing::ExpectWellFormedAndDrawn(SvgText(picture));
}

// The command draws the points of a binary file of one sweep while the
// clean-up pass writes them: its picture is the one drawn from the cleaned
// copy, also where the pass drops points (an x that repeats, an x that is
// not a number), for a spike of one point, and for points of 20 bytes cut
// where the pass hands on its buffer of a MiB.
TEST(PictureSetup, TheCommandDrawsWhileCleaningWhatTheCleanedCopyHolds) {
  testing::TempDir dir;
  testing::RawSpec spec;
  spec.binary = true;
  spec.variables.push_back({"I(R1)", "current"});
  spec.variables.push_back({"V(in)", "voltage"});
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < 120000; ++k) {
    const double x = k * 1e-7;
    rows.push_back({x, std::sin(k / 3000.0), k == 77777 ? 7.0 : 1e-3 * std::cos(k / 700.0),
                    k % 2 == 0 ? 1.0 : -1.0});
    if (k % 997 == 0) rows.push_back({x, 5.0, 5.0, 5.0});  // repeats x: dropped
    if (k == 1234) rows.push_back({std::nan(""), -5.0, -5.0, -5.0});
  }
  spec.points = static_cast<int>(rows.size());
  const std::string made = dir.File("made.raw");
  testing::WriteFile(made, testing::RealRawFile(spec, rows));
  for (const std::string& path : {made, testing::NgspiceFile("tran_binary.raw")}) {
    testing::TempDir run;
    const testing::RunResult r = testing::RunTool(run.path(), {"-g", path, "-", "3", "1", "2"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, SvgText(Draw(path, {3, 1, 2}))) << path;
  }
}

}  // namespace
}  // namespace tracemill
