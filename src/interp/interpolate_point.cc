#include "interp/interpolate_point.h"

#include <cmath>

namespace tracemill {

void InterpolatePoint(double* resultRe, double* resultIm, int interpMode, const double* aRe,
                      const double* aIm, const double* bRe, const double* bIm, int noVariables,
                      int valType) {
  const double xq = resultRe[0];
  const double xa = aRe[0];
  const double xb = bRe[0];
  resultIm[0] = 0.0;
  if (xa == xb) {
    for (int i = 1; i < noVariables; ++i) {
      resultRe[i] = bRe[i];
      resultIm[i] = bIm[i];
    }
    return;
  }
  const double t = (xq - xa) / (xb - xa);
  const double pi = 4.0 * std::atan(1.0);
  const double turn = 2.0 * pi;

  // Real data: linear, imaginary parts 0.
  if (valType == kValReal) {
    for (int i = 1; i < noVariables; ++i) {
      resultRe[i] = (bRe[i] - aRe[i]) * t + aRe[i];
      resultIm[i] = 0.0;
    }
    return;
  }

  // Complex data, linear.
  if (interpMode > 0) {
    for (int i = 1; i < noVariables; ++i) {
      resultRe[i] = (bRe[i] - aRe[i]) * t + aRe[i];
      resultIm[i] = (bIm[i] - aIm[i]) * t + aIm[i];
    }
    return;
  }

  // Complex data, the two-point formula.
  if (interpMode < 0) {
    const double dx = xb - xa;
    for (int i = 1; i < noVariables; ++i) {
      resultRe[i] = ((bRe[i] - aRe[i]) * xq + aRe[i] * xb - bRe[i] * xa) / dx;
      resultIm[i] = ((bIm[i] - aIm[i]) * xq + aIm[i] * xb - bIm[i] * xa) / dx;
    }
    return;
  }

  // Complex data, vector: magnitude and unwrapped phase.
  for (int i = 1; i < noVariables; ++i) {
    const double magA = std::sqrt(aRe[i] * aRe[i] + aIm[i] * aIm[i]);
    const double magB = std::sqrt(bRe[i] * bRe[i] + bIm[i] * bIm[i]);
    const double phA = std::atan2(aIm[i], aRe[i]);
    double phB = std::atan2(bIm[i], bRe[i]);
    if (phA > 0.0) {
      if (phB <= phA - pi) phB += turn;
    } else if (phB >= phA + pi) {
      phB -= turn;
    }
    const double ph = (phB - phA) * t + phA;
    const double mag = (magB - magA) * t + magA;
    resultRe[i] = mag * std::cos(ph);
    resultIm[i] = mag * std::sin(ph);
  }
}

}  // namespace tracemill
