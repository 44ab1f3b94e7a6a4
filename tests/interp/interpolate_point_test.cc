#include "interp/interpolate_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tracemill {
namespace {

const double kPi = 4.0 * std::atan(1.0);

// A point of two variables: x and one value.
Point At(double x, std::complex<double> v) {
  Point p(2);
  p.re = {x, v.real()};
  p.im = {0.0, v.imag()};
  return p;
}

// The value of variable 1 between a (x 0) and b (x 1) at x.
std::complex<double> Between(std::complex<double> a, std::complex<double> b, double x, int mode,
                             int valType = kValComplex) {
  Point result(2);
  result.re[0] = x;
  result.im[0] = 99.0;
  RawFileInfo info;
  info.noVariables = 2;
  info.flagValType = valType;
  InterpolatePoint(result, mode, At(0, a), At(1, b), info);
  EXPECT_EQ(result.re[0], x);    // the requested x stays
  EXPECT_EQ(result.im[0], 0.0);  // the x's imaginary part is cleared
  return {result.re[1], result.im[1]};
}

std::complex<double> Polar(double mag, double degrees) {
  return std::polar(mag, degrees * kPi / 180);
}

TEST(InterpolatePoint, VectorTakesTheShortArc) {
  // 170 degrees to -170 degrees passes 180 degrees, not 0.
  for (auto [a, b] : {std::pair{Polar(1, 170), Polar(1, -170)}, {Polar(1, -170), Polar(1, 170)}}) {
    std::complex<double> mid = Between(a, b, 0.5, 0);
    EXPECT_NEAR(std::abs(mid), 1.0, 1e-12);
    EXPECT_NEAR(mid.real(), -1.0, 1e-12);
    EXPECT_NEAR(mid.imag(), 0.0, 1e-12);
  }
  // Exactly half a turn apart: rising phase from +j, falling from -j; both
  // reach -1 at the middle. Linear and two-point give 0.
  const std::complex<double> up(0, 1), down(0, -1);
  for (auto [a, b] : {std::pair{up, down}, {down, up}}) {
    std::complex<double> mid = Between(a, b, 0.5, 0);
    EXPECT_NEAR(mid.real(), -1.0, 1e-12);
    EXPECT_NEAR(mid.imag(), 0.0, 1e-12);
    for (int mode : {1, -1}) {
      std::complex<double> line = Between(a, b, 0.5, mode);
      EXPECT_NEAR(std::abs(line), 0.0, 1e-15) << mode;
    }
  }
  // A quarter of the way from +j to -j rising through -1: phase 135 degrees.
  std::complex<double> quarter = Between(up, down, 0.25, 0);
  EXPECT_NEAR(std::arg(quarter) * 180 / kPi, 135.0, 1e-9);
  EXPECT_NEAR(std::arg(Between(down, up, 0.25, 0)) * 180 / kPi, -135.0, 1e-9);
  // Magnitudes are linear: 1 and 3 at the same phase give 2 halfway.
  EXPECT_NEAR(std::abs(Between(Polar(1, 30), Polar(3, 30), 0.5, 0)), 2.0, 1e-12);
  EXPECT_NEAR(std::arg(Between(Polar(1, 30), Polar(3, 30), 0.5, 0)) * 180 / kPi, 30.0, 1e-9);
}

TEST(InterpolatePoint, EndsReproduceTheStoredPointsInEveryMode) {
  const std::complex<double> a(0.3, -0.7), b = Polar(2, -170), c = Polar(1, 170);
  for (int mode : {0, 1, -1, 3, -3, 2, -2}) {
    for (auto [p, q] : {std::pair{a, b}, {c, b}, {b, c}}) {
      std::complex<double> at0 = Between(p, q, 0.0, mode), at1 = Between(p, q, 1.0, mode);
      EXPECT_NEAR(at0.real(), p.real(), 1e-12) << mode;
      EXPECT_NEAR(at0.imag(), p.imag(), 1e-12) << mode;
      EXPECT_NEAR(at1.real(), q.real(), 1e-12) << mode;
      EXPECT_NEAR(at1.imag(), q.imag(), 1e-12) << mode;
    }
  }
}

TEST(InterpolatePoint, OnlyTheSignOfTheCodeCounts) {
  const std::complex<double> a(1, 2), b(-3, 0.5);
  for (double x : {0.25, 0.7}) {
    const std::complex<double> linear = a + (b - a) * x;
    for (int mode : {1, 2, 3, -1, -2, -3}) {
      std::complex<double> v = Between(a, b, x, mode);
      EXPECT_NEAR(v.real(), linear.real(), 1e-14) << mode;
      EXPECT_NEAR(v.imag(), linear.imag(), 1e-14) << mode;
    }
    EXPECT_EQ(Between(a, b, x, 2), Between(a, b, x, 1));
    EXPECT_EQ(Between(a, b, x, -3), Between(a, b, x, -1));
    EXPECT_NE(Between(a, b, x, 0), Between(a, b, x, 1));  // vector is another curve
  }
}

TEST(InterpolatePoint, RealDataIsAlwaysLinearWithImaginaryZero) {
  // Stray imaginary parts in the stored points do not reach the result.
  for (int mode : {0, 1, -1}) {
    std::complex<double> v = Between({2, 5}, {-6, 5}, 0.75, mode, kValReal);
    EXPECT_EQ(v.real(), -4.0) << mode;
    EXPECT_EQ(v.imag(), 0.0) << mode;
  }
}

TEST(InterpolatePoint, ManyVariablesAndOneVariable) {
  // Two stored points x 10 and 20 of three variables, asked at x 12.5.
  Point a(3), b(3), result(3);
  a.re = {10, 1, -1};
  b.re = {20, 5, 3};
  result.re = {12.5, 7, 7};
  RawFileInfo info;
  info.noVariables = 3;
  info.flagValType = kValReal;
  InterpolatePoint(result, 0, a, b, info);
  EXPECT_EQ(result.re, (std::vector<double>{12.5, 2, 0}));
  // With the x axis alone only the x's imaginary part is written.
  Point x_only(1);
  x_only.re[0] = 3;
  x_only.im[0] = 4;
  info.noVariables = 1;
  InterpolatePoint(x_only, 0, a, b, info);
  EXPECT_EQ(x_only.re[0], 3.0);
  EXPECT_EQ(x_only.im[0], 0.0);
  // Two stored points at the same x: B's values, never a division by zero.
  info.noVariables = 3;
  b.re[0] = 10;
  InterpolatePoint(result, 0, a, b, info);
  EXPECT_EQ(result.re, (std::vector<double>{12.5, 5, 3}));
}

// The polar cache (point by point and by whole pairs) and the linear span
// against the plain kernel, bit for bit, on random walks along a file: each
// point is B of one pair and A of the next, a pair may serve several x
// values, and now and then a pair comes back or two points hold the same
// values (all modes, real and complex data, values of every size incl.
// zero, inf and nan). The span takes every pair of real data and of the
// complex linear mode, the pair cache every pair of the vector mode, but
// not those at one x.
TEST(InterpolatePoint, FastPathsGiveThePlainValues) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double specials[] = {0.0,
                             -0.0,
                             1e-310,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  const int n = 4;
  auto random_point = [&](double x) {
    Point p(n);
    p.re[0] = x;
    for (int i = 1; i < n; ++i) {
      const bool special = rng() % 16 == 0;
      p.re[i] = special ? specials[rng() % 6] : unit(rng) * std::pow(10.0, rng() % 20 - 10.0);
      p.im[i] = special ? specials[rng() % 6] : unit(rng) * std::pow(10.0, rng() % 20 - 10.0);
    }
    return p;
  };
  auto same_bits = [](const Point& u, const Point& v) {
    return std::memcmp(u.re.data(), v.re.data(), sizeof(double) * n) == 0 &&
           std::memcmp(u.im.data(), v.im.data(), sizeof(double) * n) == 0;
  };
  int faults = 0;
  for (int valType : {kValComplex, kValReal}) {
    for (int mode : {0, 1, -1}) {
      RawFileInfo info;
      info.noVariables = n;
      info.flagValType = valType;
      PolarCache cache;
      Point a = random_point(0.0), b = random_point(1.0);
      LinearSpan span;
      PolarCache paired;
      for (int step = 0; step < 3000; ++step) {
        const bool linear = span.Set(a, b, mode, info);
        const bool wanted = (valType == kValReal || mode > 0) && a.re[0] != b.re[0];
        if (linear != wanted && ++faults <= 5) ADD_FAILURE() << "span taken: mode " << mode;
        const bool vector = paired.SetPair(a, b, mode, info);
        const bool vector_wanted = valType == kValComplex && mode == 0 && a.re[0] != b.re[0];
        if (vector != vector_wanted && ++faults <= 5) ADD_FAILURE() << "pair taken: mode " << mode;
        // Several x values between the pair, one beyond its ends now and then.
        for (int j = 0, count = 1 + static_cast<int>(rng() % 3); j < count; ++j) {
          Point plain(n), fast(n), spanned(n);
          plain.re[0] = fast.re[0] = a.re[0] + (b.re[0] - a.re[0]) * (unit(rng) + 0.5);
          spanned.re[0] = plain.re[0];
          spanned.im.assign(n, 7.0);  // every value of the result is written
          InterpolatePoint(plain, mode, a, b, info);
          cache.Interpolate(fast, mode, a, b, info);
          if (!same_bits(plain, fast) && ++faults <= 5) {
            ADD_FAILURE() << "mode " << mode << " step " << step;
          }
          if (linear) {
            span.At(spanned);
            if (!same_bits(plain, spanned) && ++faults <= 5) {
              ADD_FAILURE() << "span: mode " << mode << " step " << step;
            }
          }
          if (vector) {
            Point at_pair(n);
            at_pair.re[0] = plain.re[0];
            at_pair.im.assign(n, 7.0);
            paired.AtPair(at_pair);
            if (!same_bits(plain, at_pair) && ++faults <= 5) {
              ADD_FAILURE() << "pair: mode " << mode << " step " << step;
            }
          }
        }
        switch (rng() % 8) {
          case 0:
            std::swap(a, b);
            break;  // a pair seen before, turned round
          case 1:
            b.re[0] += 1.0;
            break;  // the same values at another x
          case 2:
            a = b;
            b = random_point(b.re[0]);
            break;  // the same x: B's values
          case 3:
            b.im = random_point(0.0).im;
            break;  // only the imaginary parts new
          default:
            a = b;
            b = random_point(a.re[0] + 1.0);
            break;  // on along the file
        }
      }
    }
  }
  EXPECT_EQ(faults, 0);
}

// An x a pass may ask at that is no number or beyond every number: a NaN of
// random sign and payload, or an infinity.
double OddX(std::mt19937_64& rng) {
  if (rng() % 4 == 0) return rng() % 2 == 0 ? HUGE_VAL : -HUGE_VAL;
  return std::bit_cast<double>(rng() | 0x7FF0000000000001ull);
}

// The interpolation on binary values against the plain kernel on decoded
// points followed by the encoding, bit for bit, for every pair of number
// forms a pass uses (a single source value into a double output and back
// too) and every mode binary values take, on random values of every kind,
// asked inside, at and beyond both ends, at NaN and infinite x, and with A
// and B at the same x.
TEST(InterpolatePoint, BinaryValuesGiveThePlainBits) {
  using N = BinaryNumber;
  const std::pair<N, N> forms[] = {{N::kSingle, N::kSingle},
                                   {N::kSingle, N::kDouble},
                                   {N::kDouble, N::kSingle},
                                   {N::kDouble, N::kDouble},
                                   {N::kComplex, N::kComplex}};
  std::mt19937_64 rng(17);
  auto random_value = [&]() {
    switch (rng() % 6) {
      case 0:
        return std::bit_cast<double>(rng());
      case 1:
        return std::ldexp(static_cast<double>(rng() % 2001) - 1000.0,
                          -static_cast<int>(rng() % 150));
      case 2:
        return rng() % 2 == 0 ? 0.0 : std::numeric_limits<double>::infinity();
      default:
        return static_cast<double>(static_cast<std::int64_t>(rng() % 20001) - 10000) / 3.0;
    }
  };
  const int n = 6;
  int faults = 0, cases = 0;
  for (const auto& [from, to] : forms) {
    const bool complex = from == N::kComplex;
    for (const int mode : complex ? std::vector<int>{1, -1, 3, -2} : std::vector<int>{0, 1, -1}) {
      RawFileInfo info;
      info.noVariables = n;
      info.flagValType = complex ? kValComplex : kValReal;
      ASSERT_TRUE(InterpolatesBinary(info, mode));
      const BinaryInterpolator interpolate(from, to, mode);
      const std::size_t in = BinaryNumberSize(from), out = BinaryNumberSize(to);
      for (int trial = 0; trial < 2000; ++trial) {
        // A and B as stored: random values, decoded as a reader decodes them.
        std::string a(in * (n - 1), '\0'), b(in * (n - 1), '\0');
        Point pa(n), pb(n);
        pa.re[0] = static_cast<double>(rng() % 64) / 4;
        pb.re[0] = trial % 50 == 0 ? pa.re[0] : pa.re[0] + static_cast<double>(1 + rng() % 64) / 8;
        for (int i = 1; i < n; ++i) {
          EncodeBinaryNumber(&a[in * (i - 1)], from, random_value(), random_value());
          EncodeBinaryNumber(&b[in * (i - 1)], from, random_value(), random_value());
          DecodeBinaryNumber(&a[in * (i - 1)], from, &pa.re[i], &pa.im[i]);
          DecodeBinaryNumber(&b[in * (i - 1)], from, &pb.re[i], &pb.im[i]);
        }
        const double xq =
            trial % 11 == 0
                ? OddX(rng)
                : pa.re[0] + (pb.re[0] - pa.re[0] + 1.0) * (static_cast<double>(rng() % 13) / 8 - 0.25);
        Point plain(n);
        plain.re[0] = xq;
        InterpolatePoint(plain, mode, pa, pb, info);
        std::string want(out * (n - 1), '\0'), got(out * (n - 1) + 1, '\x5A');
        for (int i = 1; i < n; ++i)
          EncodeBinaryNumber(&want[out * (i - 1)], to, plain.re[i], plain.im[i]);
        const char* end =
            interpolate(got.data(), a.data(), b.data(), n - 1, {xq, pa.re[0], pb.re[0]});
        ++cases;
        if ((end != got.data() + want.size() || got.compare(0, want.size(), want) != 0 ||
             got.back() != '\x5A') &&
            ++faults <= 5) {
          ADD_FAILURE() << "from " << in << " to " << out << " mode " << mode << " trial " << trial;
        }
      }
    }
  }
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(cases, 2000 * (4 * 3 + 4));
}

bool HasNaN(const Point& p) {
  for (std::size_t i = 1; i < p.re.size(); ++i) {
    if (std::isnan(p.re[i]) || std::isnan(p.im[i])) return true;
  }
  return false;
}

// The vector mode on binary values against the plain kernel on decoded
// points followed by the encoding, bit for bit: points walked along a file
// by their numbers, each pair asked at several x values inside, at and
// beyond its ends and at NaN and infinite x, now and then a pair turned
// round, a point left out (its polar form never taken), a pair at one x
// (B's values), values of every kind, zero, inf and nan among them. The
// span leaves to the decoded points exactly the pairs that hold a NaN and
// the x values whose t is a NaN, and writes nothing for them.
TEST(InterpolatePoint, BinaryVectorSpanGivesThePlainBits) {
  std::mt19937_64 rng(29);
  auto random_value = [&]() {
    switch (rng() % 24) {
      case 0:
        return std::bit_cast<double>(rng());
      case 1: {
        const double specials[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
        return specials[rng() % 4];
      }
      default:
        return std::ldexp(static_cast<double>(rng() % 20001) - 10000.0,
                          -static_cast<int>(rng() % 40));
    }
  };
  const int n = 5;
  RawFileInfo info;
  info.noVariables = n;
  info.flagValType = kValComplex;
  // The points of the file: their values as stored and decoded.
  struct Stored {
    std::string bytes;
    Point point{n};
  };
  auto make_point = [&](double x) {
    Stored s;
    s.bytes.assign(16 * (n - 1), '\0');
    s.point.re[0] = x;
    for (int i = 1; i < n; ++i) {
      EncodeBinaryNumber(&s.bytes[16 * (i - 1)], BinaryNumber::kComplex, random_value(),
                         random_value());
      DecodeBinaryNumber(&s.bytes[16 * (i - 1)], BinaryNumber::kComplex, &s.point.re[i],
                         &s.point.im[i]);
    }
    return s;
  };
  std::vector<Stored> file;
  double x = 0.0;
  for (int k = 0; k < 6000; ++k) {
    if (rng() % 40 != 0) x += static_cast<double>(1 + rng() % 64) / 8;  // else the same x
    file.push_back(make_point(x));
  }
  BinaryVectorSpan span(n - 1);
  int faults = 0, asked = 0, leftOver = 0;
  for (int k = 1; k < static_cast<int>(file.size()); k += rng() % 9 == 0 ? 2 : 1) {
    int ia = k - 1, ib = k;
    if (rng() % 10 == 0) std::swap(ia, ib);
    const Point& a = file[ia].point;
    const Point& b = file[ib].point;
    span.Set(file[ia].bytes.data(), ia, a.re[0], file[ib].bytes.data(), ib, b.re[0]);
    for (int j = 0, count = 1 + static_cast<int>(rng() % 3); j < count; ++j) {
      const double xq =
          rng() % 11 == 0
              ? OddX(rng)
              : a.re[0] + (b.re[0] - a.re[0] + 1.0) * (static_cast<double>(rng() % 13) / 8 - 0.25);
      Point plain(n);
      plain.re[0] = xq;
      InterpolatePoint(plain, 0, a, b, info);
      std::string want(16 * (n - 1), '\0'), got(16 * (n - 1) + 1, '\x5A');
      for (int i = 1; i < n; ++i) {
        EncodeBinaryNumber(&want[16 * (i - 1)], BinaryNumber::kComplex, plain.re[i], plain.im[i]);
      }
      const char* end = span.At(got.data(), xq);
      ++asked;
      // The pairs and x values the span leaves to the decoded points.
      const bool left = a.re[0] != b.re[0] &&
                        (HasNaN(a) || HasNaN(b) || std::isnan((xq - a.re[0]) / (b.re[0] - a.re[0])));
      if (left) {
        ++leftOver;
        if ((end != nullptr || got != std::string(got.size(), '\x5A')) && ++faults <= 5) {
          ADD_FAILURE() << "not left: pair " << ia << " " << ib << " at " << xq;
        }
        continue;
      }
      if ((end != got.data() + want.size() || got.compare(0, want.size(), want) != 0 ||
           got.back() != '\x5A') &&
          ++faults <= 5) {
        ADD_FAILURE() << "pair " << ia << " " << ib << " at " << xq;
      }
    }
  }
  EXPECT_EQ(faults, 0);
  EXPECT_GT(asked, 6000);
  EXPECT_LT(leftOver, asked / 2);  // most pairs are the span's own
}

}  // namespace
}  // namespace tracemill
