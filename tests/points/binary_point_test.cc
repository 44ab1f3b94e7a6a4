#include "points/binary_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "points/point_codec.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::DoubleBytes;
using testing::FloatBytes;
using testing::FormInfo;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The layouts of every kind of binary point, with their sizes worked out by
// hand: an 8-byte x, then 4-byte singles, 8-byte doubles, or 16-byte
// complex values for all (x included).
struct Layout {
  int type, vars, dbl, sim;
  std::size_t size;
  BinaryNumber values;
  bool absoluteX;
};
const Layout kLayouts[] = {
    {kValReal, 5, 0, kSimTransient, 8 + 4 * 4, BinaryNumber::kSingle, true},
    {kValReal, 5, 0, kSimDc, 8 + 4 * 4, BinaryNumber::kSingle, false},
    {kValReal, 4, 1, kSimTransient, 4 * 8, BinaryNumber::kDouble, true},
    {kValReal, 3, 1, kSimNoise, 3 * 8, BinaryNumber::kDouble, false},
    {kValComplex, 3, 0, kSimAc, 3 * 16, BinaryNumber::kComplex, false},
    {kValComplex, 2, 1, kSimTransient, 2 * 16, BinaryNumber::kComplex, false},  // keeps its sign
    {kValUnstated, 2, 0, kSimTransient, 8 + 4, BinaryNumber::kSingle, true},    // read as real
    {kValReal, 1, 0, kSimTransient, 8, BinaryNumber::kSingle, true},            // x alone
    {kValReal, 0, 0, kSimTransient, 0, BinaryNumber::kSingle, true},            // no values
};

RawFileInfo InfoOf(const Layout& l) { return FormInfo(l.type, l.vars, 1, l.dbl, l.sim); }

// The bytes of one point as the format describes them, value by value.
std::string ReferenceBytes(const Layout& l, const std::vector<double>& re,
                           const std::vector<double>& im) {
  std::string bytes;
  for (int i = 0; i < l.vars; ++i) {
    if (l.type == kValComplex) {
      bytes += DoubleBytes(re[i]) + DoubleBytes(im[i]);
    } else if (i == 0 || l.dbl == 1) {
      bytes += DoubleBytes(re[i]);
    } else {
      bytes += FloatBytes(static_cast<float>(re[i]));
    }
  }
  return bytes;
}

// The values of one point's bytes as the format describes them.
void ReferenceValues(const Layout& l, const char* p, std::vector<double>& re,
                     std::vector<double>& im) {
  for (int i = 0; i < l.vars; ++i) {
    im[i] = 0.0;
    if (l.type == kValComplex) {
      std::memcpy(&re[i], p, 8);
      std::memcpy(&im[i], p + 8, 8);
      p += 16;
    } else if (i == 0 || l.dbl == 1) {
      std::memcpy(&re[i], p, 8);
      p += 8;
    } else {
      float f;
      std::memcpy(&f, p, 4);
      re[i] = f;
      p += 4;
    }
  }
  if (l.absoluteX && l.vars > 0) re[0] = std::fabs(re[0]);
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Random bytes for a point: x of both signs, singles often NaNs (quiet and
// signalling) or infinities, now and then a plain 1.0.
std::string RandomPointBytes(const Layout& l, std::mt19937_64& rng) {
  std::string bytes(l.size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  if (l.type != kValComplex && l.dbl == 0) {
    for (std::size_t at = 8; at + 4 <= l.size; at += 4) {
      std::uint32_t u;
      std::memcpy(&u, &bytes[at], 4);
      if (rng() % 3 == 0) u |= 0x7F800000u;   // a NaN or an infinity
      if (rng() % 2 == 0) u &= ~0x00400000u;  // signalling when a NaN
      if (rng() % 5 == 0) u = 0x3F800000u;    // 1.0
      std::memcpy(&bytes[at], &u, 4);
    }
  }
  if (l.size >= 8 && rng() % 2 == 0) bytes[7] = static_cast<char>(bytes[7] & 0x3F);  // x positive
  return bytes;
}

TEST(BinaryPointForm, LayoutOfEveryForm) {
  for (const Layout& l : kLayouts) {
    const BinaryPointForm form = MakeBinaryPointForm(InfoOf(l));
    EXPECT_EQ(form.size, l.size) << l.type << " " << l.vars << " " << l.dbl;
    EXPECT_EQ(form.values, l.values) << l.type << " " << l.vars;
    EXPECT_EQ(form.absoluteX, l.absoluteX) << l.type << " " << l.sim;
    EXPECT_EQ(form.noVariables, l.vars);
    EXPECT_EQ(form.singles(), l.values == BinaryNumber::kSingle && l.vars > 0 ? l.vars - 1 : 0);
    EXPECT_EQ(form.ValuesSize(0), l.size);
    // Without x: every value after it, in its own width.
    const std::size_t x_size = l.vars == 0 ? 0 : (l.type == kValComplex ? 16 : 8);
    EXPECT_EQ(form.ValuesSize(1), l.size - x_size) << l.type << " " << l.vars;
    EXPECT_EQ(form.ValuesSize(l.vars), 0u);
  }
}

// Encoding and decoding against the value-by-value description above, on
// random values of every kind for encoding and random bytes for decoding.
TEST(BinaryPointForm, EncodesAndDecodesAsTheFormatSays) {
  std::mt19937_64 rng(21);
  for (const Layout& l : kLayouts) {
    const BinaryPointForm form = MakeBinaryPointForm(InfoOf(l));
    const std::size_t n = static_cast<std::size_t>(l.vars);
    std::vector<double> re(n), im(n), want_re(n), want_im(n);
    for (int trial = 0; trial < 500; ++trial) {
      for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t small = static_cast<std::int64_t>(rng() % 4001) - 2000;
        re[i] = trial % 2 == 0 ? std::bit_cast<double>(rng()) : static_cast<double>(small) / 7.0;
        im[i] = std::bit_cast<double>(rng());
      }
      const std::string want = ReferenceBytes(l, re, im);
      std::string got(l.size + 1, '#');
      EXPECT_EQ(form.Encode(got.data(), re.data(), im.data()), got.data() + l.size);
      EXPECT_EQ(got.substr(0, l.size), want) << "layout size " << l.size << " trial " << trial;
      EXPECT_EQ(got[l.size], '#');  // nothing written beyond the point
      // The values after x alone, as a merged point's second part is written.
      std::string rest(form.ValuesSize(1), '\0');
      EXPECT_EQ(form.EncodeFrom(rest.data(), re.data(), im.data(), 1), rest.data() + rest.size());
      EXPECT_EQ(rest, want.substr(l.size - rest.size())) << "layout size " << l.size;

      const std::string bytes = RandomPointBytes(l, rng);
      std::fill(re.begin(), re.end(), 7.0);
      std::fill(im.begin(), im.end(), 7.0);  // every part is written, zeros too
      form.Decode(bytes.data(), re.data(), im.data());
      ReferenceValues(l, bytes.data(), want_re, want_im);
      EXPECT_TRUE(SameBits(re, want_re)) << "layout size " << l.size << " trial " << trial;
      EXPECT_TRUE(SameBits(im, want_im)) << "layout size " << l.size << " trial " << trial;
      if (n > 0) {
        const double x = form.X(bytes.data());
        EXPECT_EQ(std::memcmp(&x, &want_re[0], 8), 0);
      }
      // Each value alone, as the whole point gives it.
      for (std::size_t k = 0; k < n; ++k) {
        double one_re = 7.0, one_im = 7.0;
        form.DecodeValue(bytes.data(), static_cast<int>(k), &one_re, &one_im);
        EXPECT_TRUE(SameBits({one_re}, {want_re[k]})) << "layout size " << l.size << " value " << k;
        EXPECT_TRUE(SameBits({one_im}, {want_im[k]})) << "layout size " << l.size << " value " << k;
      }
    }
  }
}

// A point round-trips when decoding and encoding give back its bytes: the
// test against doing just that, on random bytes with negative times and
// signalling NaNs, for the plain test and the one chosen once per pass.
TEST(BinaryPointForm, RoundTripsExactlyWhenDecodingAndEncodingKeepTheBytes) {
  std::mt19937_64 rng(8);
  for (const Layout& l : kLayouts) {
    if (l.vars == 0) continue;
    const BinaryPointForm form = MakeBinaryPointForm(InfoOf(l));
    const std::size_t n = static_cast<std::size_t>(l.vars);
    std::vector<double> re(n), im(n);
    int kept = 0;
    for (int trial = 0; trial < 3000; ++trial) {
      const std::string bytes = RandomPointBytes(l, rng);
      ReferenceValues(l, bytes.data(), re, im);
      const bool same = ReferenceBytes(l, re, im) == bytes;
      kept += same ? 1 : 0;
      EXPECT_EQ(form.RoundTrips(bytes.data()), same) << "layout size " << l.size;
      bool chosen = false;
      if (form.absoluteX) {
        chosen = form.singles() > 0 ? form.RoundTripsAs<true, true>(bytes.data())
                                    : form.RoundTripsAs<true, false>(bytes.data());
      } else {
        chosen = form.singles() > 0 ? form.RoundTripsAs<false, true>(bytes.data())
                                    : form.RoundTripsAs<false, false>(bytes.data());
      }
      EXPECT_EQ(chosen, same) << "layout size " << l.size;
    }
    // Complex and non-transient double points always round-trip; the others
    // took both ways.
    if (!l.absoluteX && l.values != BinaryNumber::kSingle) {
      EXPECT_EQ(kept, 3000) << "layout size " << l.size;
    } else if (l.absoluteX || l.vars > 1) {
      EXPECT_LT(kept, 3000) << "layout size " << l.size;
    }
    EXPECT_GT(kept, 0);
  }
}

// A value of many points at once, into every second or third double, is
// what the format's description gives for each point, bit for bit.
TEST(BinaryPointForm, DecodesOneValueOfManyPointsAsEachPointGivesIt) {
  std::mt19937_64 rng(34);
  for (const Layout& l : kLayouts) {
    const BinaryPointForm form = MakeBinaryPointForm(InfoOf(l));
    const std::size_t n = static_cast<std::size_t>(l.vars);
    const std::size_t count = 37;
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += RandomPointBytes(l, rng);
    const std::size_t per = l.type == kValComplex ? 2 : 1;
    const std::size_t step = per + 1;  // a gap after each value, left alone
    std::vector<double> re(n), im(n);
    for (std::size_t k = 0; k < n; ++k) {
      std::vector<double> got(count * step, 7.0);
      form.DecodeColumn(bytes.data(), count, static_cast<int>(k), got.data(), step);
      for (std::size_t i = 0; i < count; ++i) {
        ReferenceValues(l, bytes.data() + i * l.size, re, im);
        std::vector<double> want = {re[k]};
        if (per == 2) want.push_back(im[k]);
        want.push_back(7.0);
        const std::vector<double> at(got.begin() + static_cast<std::ptrdiff_t>(i * step),
                                     got.begin() + static_cast<std::ptrdiff_t>((i + 1) * step));
        EXPECT_TRUE(SameBits(at, want)) << "layout size " << l.size << " value " << k
                                        << " point " << i;
      }
    }
  }
}

// Reading and writing through the byte layer on a file of random points
// larger than the reader's buffer, so points straddle a refill, ending with
// a point cut short: ReadBinaryPoint gives what ReadPoint gives, and the
// point's bytes while they are whole in the buffer; WriteBinaryPoint writes
// what WritePoint writes; CopyBinaryPoints copies the bytes, 0xFF past the end.
TEST(BinaryPointForm, ReadsAndWritesAsThePointCodec) {
  std::mt19937_64 rng(4);
  for (const Layout& l : kLayouts) {
    if (l.vars == 0) continue;
    const RawFileInfo info = InfoOf(l);
    const BinaryPointForm form = MakeBinaryPointForm(info);
    const int count = static_cast<int>(kIoBufferSize * 3 / 2 / l.size) + 5;
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += RandomPointBytes(l, rng);
    const std::size_t cut = l.size / 2 + 1;
    bytes += std::string(cut, '\x3F');  // the last point, cut short
    TempDir dir;
    WriteFile(dir.File("in"), bytes);
    ByteReader fast, plain, copy_in;
    ASSERT_TRUE(fast.Open(dir.File("in")));
    ASSERT_TRUE(plain.Open(dir.File("in")));
    ASSERT_TRUE(copy_in.Open(dir.File("in")));
    ByteWriter by_form, by_codec, copied;
    ASSERT_TRUE(by_form.Open(dir.File("form")));
    ASSERT_TRUE(by_codec.Open(dir.File("codec")));
    ASSERT_TRUE(copied.Open(dir.File("copied")));
    Point got(l.vars), want(l.vars), ref(l.vars);
    int faults = 0;
    for (int k = 0; k <= count; ++k) {
      const char* at = ReadBinaryPoint(fast, form, got.re.data(), got.im.data());
      ReadPoint(plain, info, want, k);
      if ((!SameBits(got.re, want.re) || !SameBits(got.im, want.im)) && ++faults <= 5) {
        ADD_FAILURE() << "layout size " << l.size << " point " << k;
      }
      const std::string stored = bytes.substr(k * l.size, l.size);
      if (k < count) {
        ASSERT_NE(at, nullptr) << "point " << k;
        EXPECT_EQ(std::string(at, l.size), stored);
        ReferenceValues(l, stored.data(), ref.re, ref.im);
        EXPECT_TRUE(SameBits(got.re, ref.re) && SameBits(got.im, ref.im)) << "point " << k;
      } else {
        EXPECT_EQ(at, nullptr);  // the cut point: its missing bytes read as 0xFF
        const std::string padded = stored + std::string(l.size - cut, '\xFF');
        ReferenceValues(l, padded.data(), ref.re, ref.im);
        EXPECT_TRUE(SameBits(got.re, ref.re) && SameBits(got.im, ref.im));
      }
      WriteBinaryPoint(by_form, form, got.re.data(), got.im.data());
      WritePoint(by_codec, info, want, k, 1);
    }
    CopyBinaryPoints(copy_in, copied, form, static_cast<std::uint64_t>(count) + 2);
    by_form.Close();
    by_codec.Close();
    copied.Close();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(ReadFile(dir.File("form")), ReadFile(dir.File("codec")));
    EXPECT_EQ(ReadFile(dir.File("form")).size(), (count + 1) * l.size);
    EXPECT_EQ(ReadFile(dir.File("copied")),
              bytes + std::string(2 * l.size - cut, '\xFF'));
  }
}

}  // namespace
}  // namespace tracemill
