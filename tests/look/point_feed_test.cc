// The feed of binary points in pieces against the points added one by one,
// each decoded whole: every trace's columns the same, whatever the cuts, and
// the same values left out (not numbers, x off the axis).
#include "look/point_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "raw_fixture.h"

namespace tracemill {
namespace {

constexpr int kPoints = 3000;

PictureSetup SetupOf(const RawFileInfo& info, std::size_t signals) {
  PictureSetup setup;
  setup.x = {"time", "time"};
  setup.xSpan = AxisSpan(0.0, kPoints - 100.0, false);  // the last points off the axis
  setup.complex = IsComplex(info);
  for (std::size_t k = 0; k < signals; ++k) setup.signals.push_back({"v", "voltage"});
  return setup;
}

void ExpectSameTraces(const WaveformPicture& got, const WaveformPicture& want) {
  ASSERT_EQ(got.traces().size(), want.traces().size());
  for (std::size_t t = 0; t < got.traces().size(); ++t) {
    const ColumnEnvelope& a = got.traces()[t].envelope;
    const ColumnEnvelope& b = want.traces()[t].envelope;
    std::uint64_t points = 0;
    for (int c = 0; c < a.columns(); ++c) {
      const EnvelopeColumn& x = a.column(c);
      const EnvelopeColumn& y = b.column(c);
      points += x.count;
      ASSERT_EQ(x.count, y.count) << "trace " << t << " column " << c;
      if (x.count == 0) continue;
      EXPECT_EQ(x.min, y.min);
      EXPECT_EQ(x.max, y.max);
      EXPECT_EQ(x.first, y.first);
      EXPECT_EQ(x.last, y.last);
      EXPECT_EQ(x.minFirst, y.minFirst);
    }
    EXPECT_EQ(a.leftOut(), b.leftOut()) << "trace " << t;
    EXPECT_EQ(points + a.leftOut(), static_cast<std::uint64_t>(kPoints)) << "trace " << t;
    EXPECT_GT(a.leftOut(), 0u) << "trace " << t;
  }
}

TEST(PointFeed, PiecesOfAnyLengthGiveThePointsAddedOneByOne) {
  // Singles (20-byte points), doubles, complex values; x stored negative
  // reads as its absolute value in a transient.
  const RawFileInfo forms[] = {
      testing::FormInfo(kValReal, 4, 1, 0, kSimTransient),
      testing::FormInfo(kValReal, 3, 1, 1, kSimDc),
      testing::FormInfo(kValComplex, 3, 1, 0, kSimAc),
  };
  const std::vector<int> signals = {2, 1};
  for (const RawFileInfo& info : forms) {
    const BinaryPointForm form = MakeBinaryPointForm(info);
    std::string bytes(form.size * kPoints, '\0');
    std::vector<double> re(info.noVariables), im(info.noVariables);
    for (int i = 0; i < kPoints; ++i) {
      re[0] = info.flagSimType == kSimTransient && i % 5 == 0 ? -i : i;
      for (int v = 1; v < info.noVariables; ++v) {
        re[v] = i == 1777 ? 1e3 : i % 101 == 0 ? std::nan("") : std::sin(i / (30.0 * v));
        im[v] = std::cos(i / 45.0);
      }
      form.Encode(bytes.data() + form.size * i, re.data(), im.data());
    }
    // The points one by one, each decoded whole.
    WaveformPicture want(SetupOf(info, signals.size()));
    std::vector<double> r(signals.size()), m(signals.size());
    for (int i = 0; i < kPoints; ++i) {
      form.Decode(bytes.data() + form.size * i, re.data(), im.data());
      for (std::size_t k = 0; k < signals.size(); ++k) r[k] = re[signals[k]], m[k] = im[signals[k]];
      want.Add(0, re[0], r, m);
    }
    // The same bytes in pieces: cut within points, at their ends, and whole.
    for (const std::vector<std::size_t>& cuts :
         {std::vector<std::size_t>{1}, {7, 13}, {form.size}, {form.size + 3, 1, 250}, {bytes.size()}}) {
      WaveformPicture got(SetupOf(info, signals.size()));
      PointFeed feed(info, signals, got);
      std::size_t at = 0;
      for (std::size_t c = 0; at < bytes.size(); ++c) {
        const std::size_t n = std::min(cuts[c % cuts.size()], bytes.size() - at);
        feed.Take(bytes.data() + at, n);
        at += n;
      }
      feed.Finish();
      SCOPED_TRACE("point size " + std::to_string(form.size) + ", first cut " +
                   std::to_string(cuts[0]));
      ExpectSameTraces(got, want);
    }
  }
}

}  // namespace
}  // namespace tracemill
