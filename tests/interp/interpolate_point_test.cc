#include "interp/interpolate_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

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
  InterpolatePoint(result.re.data(), result.im.data(), mode, At(0, a).re.data(),
                   At(0, a).im.data(), At(1, b).re.data(), At(1, b).im.data(), 2, valType);
  EXPECT_EQ(result.re[0], x);    // the requested x stays
  EXPECT_EQ(result.im[0], 0.0);  // the x's imaginary part is cleared
  return {result.re[1], result.im[1]};
}

std::complex<double> Polar(double mag, double degrees) { return std::polar(mag, degrees * kPi / 180); }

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

}  // namespace
}  // namespace tracemill
