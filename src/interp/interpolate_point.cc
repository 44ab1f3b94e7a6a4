/*
 * Computes a point's values at a requested x from two stored points, once in a plain form and
 * again in faster forms meant to give the same bits. InterpolatePoint is the plain form and picks
 * its arithmetic from the value type and the sign of the code. BinaryInterpolator runs the
 * straight-line modes on stored bytes through a kernel fixed at construction. LinearSpan,
 * PolarCache and BinaryVectorSpan keep the work that depends only on the pair, so the pair is set
 * first and then asked for one x after another. An expression changed in one path has to change in
 * the others too, or their results drift apart.
 */
#include "interp/interpolate_point.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tracemill {

namespace {

// B's phase moved by a turn when that takes the shorter arc from A's.
double UnwrapPhase(double a, double b) {
  // Both phases come from std::atan2 and lie within -pi to pi, so one turn is enough and only one
  // side needs testing: with a above 0, b cannot lie more than pi above it. For a = 3.0 and b =
  // -3.0, b is at or below 3.0 - pi and becomes about 3.283, a step of 0.283 instead of -6.
  const double pi = 4.0 * std::atan(1.0);
  const double turn = 2.0 * pi;
  if (a > 0.0) {
    if (b <= a - pi) b += turn;
  } else if (b >= a + pi) {
    b -= turn;
  }
  return b;
}

// The magnitudes and raw phases of some values of one point (as std::sqrt
// and std::atan2 give them).
struct PolarValues {
  const double* mag;
  const double* phase;
};

// The vector interpolation of `count` values at t from those of A and B,
// into `re` and `im`.
void InterpolateVector(double* re, double* im, double t, PolarValues a, PolarValues b,
                       int count) {
  for (int i = 0; i < count; ++i) {
    const double phB = UnwrapPhase(a.phase[i], b.phase[i]);
    // The interpolated phase may leave the range of atan2; it goes only into cos and sin, so it is
    // not wrapped back.
    const double ph = (phB - a.phase[i]) * t + a.phase[i];
    const double mag = (b.mag[i] - a.mag[i]) * t + a.mag[i];
    re[i] = mag * std::cos(ph);
    im[i] = mag * std::sin(ph);
  }
}

}  // namespace

void InterpolatePoint(Point& result, int interpMode, const Point& a, const Point& b,
                      const RawFileInfo& info) {
  double* const resultRe = result.re.data();
  double* const resultIm = result.im.data();
  const double* const aRe = a.re.data();
  const double* const aIm = a.im.data();
  const double* const bRe = b.re.data();
  const double* const bIm = b.im.data();
  const int noVariables = info.noVariables;
  // The requested x is read from the result itself, so the caller has to store it there before the
  // call.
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

  // Real data: linear, imaginary parts 0.
  if (info.flagValType == kValReal) {
    // The value loops start at 1 because entry 0 holds x.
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
      // With A = 2 at x 1, B = 6 at x 3 and xq = 2 this gives (4 * 2 + 2 * 3 - 6 * 1) / 2 = 4, the
      // value the linear form gives at t = 0.5; rounding can make the two differ in the last bits.
      resultRe[i] = ((bRe[i] - aRe[i]) * xq + aRe[i] * xb - bRe[i] * xa) / dx;
      resultIm[i] = ((bIm[i] - aIm[i]) * xq + aIm[i] * xb - bIm[i] * xa) / dx;
    }
    return;
  }

  // Complex data, vector: magnitude and unwrapped phase.
  for (int i = 1; i < noVariables; ++i) {
    // PolarCache and BinaryVectorSpan use these same sqrt and atan2 expressions. Replacing them
    // here alone, say by std::hypot, would break the bit equality between the paths.
    const double magA = std::sqrt(aRe[i] * aRe[i] + aIm[i] * aIm[i]);
    const double magB = std::sqrt(bRe[i] * bRe[i] + bIm[i] * bIm[i]);
    const double phA = std::atan2(aIm[i], aRe[i]);
    const double phB = std::atan2(bIm[i], bRe[i]);
    InterpolateVector(resultRe + i, resultIm + i, t, {&magA, &phA}, {&magB, &phB}, 1);
  }
}

bool InterpolatesBinary(const RawFileInfo& info, int interpMode) {
  return info.flagValType == kValReal || (info.flagValType == kValComplex && interpMode != 0);
}

namespace {

// The values of InterpolatePoint, one number form to another chosen at
// compile time, so that the loops take no decision per value: linear in t
// (real data, complex by a code > 0), or by the two-point formula (complex,
// code < 0). Real data leave the imaginary parts, which the encoding
// ignores. A and B at the same x give B's values, as InterpolatePoint does.
template <BinaryNumber kFrom, BinaryNumber kTo, bool kTwoPoint>
char* InterpolateValuesAs(char* __restrict out, const char* __restrict a, const char* __restrict b,
                          int count, const BinarySpan& span) {
  constexpr std::size_t from_size = BinaryNumberSize(kFrom);
  constexpr std::size_t to_size = BinaryNumberSize(kTo);
  if (count <= 0) return out;
  const double xq = span.xq, xa = span.xa, xb = span.xb;
  // Tested before either division by xb - xa; B's values still go through the conversion, since
  // the two number forms may differ.
  if (xa == xb) return ConvertBinaryValues(out, kTo, b, kFrom, count);
  if constexpr (kTwoPoint) {
    const double dx = xb - xa;
    for (int i = 0; i < count; ++i) {
      double aRe, aIm, bRe, bIm;
      DecodeBinaryNumber(a + i * from_size, kFrom, &aRe, &aIm);
      DecodeBinaryNumber(b + i * from_size, kFrom, &bRe, &bIm);
      EncodeBinaryNumber(out + i * to_size, kTo, ((bRe - aRe) * xq + aRe * xb - bRe * xa) / dx,
                         ((bIm - aIm) * xq + aIm * xb - bIm * xa) / dx);
    }
  } else {
    const double t = (xq - xa) / (xb - xa);
    for (int i = 0; i < count; ++i) {
      double aRe, aIm, bRe, bIm;
      DecodeBinaryNumber(a + i * from_size, kFrom, &aRe, &aIm);
      DecodeBinaryNumber(b + i * from_size, kFrom, &bRe, &bIm);
      EncodeBinaryNumber(out + i * to_size, kTo, (bRe - aRe) * t + aRe, (bIm - aIm) * t + aIm);
    }
  }
  return out + to_size * static_cast<std::size_t>(count);
}

}  // namespace

BinaryInterpolator::BinaryInterpolator(BinaryNumber from, BinaryNumber to, int interpMode) {
  using N = BinaryNumber;
  // Complex values are written as complex whatever `to` says, and code 0 would end up in the
  // linear kernel, which is why InterpolatesBinary is to be asked first. For real data the code is
  // not looked at, as in InterpolatePoint.
  if (from == N::kComplex) {
    kernel_ = interpMode < 0 ? InterpolateValuesAs<N::kComplex, N::kComplex, true>
                             : InterpolateValuesAs<N::kComplex, N::kComplex, false>;
  } else if (from == N::kSingle) {
    kernel_ = to == N::kSingle ? InterpolateValuesAs<N::kSingle, N::kSingle, false>
                               : InterpolateValuesAs<N::kSingle, N::kDouble, false>;
  } else {
    kernel_ = to == N::kSingle ? InterpolateValuesAs<N::kDouble, N::kSingle, false>
                               : InterpolateValuesAs<N::kDouble, N::kDouble, false>;
  }
}

bool LinearSpan::Set(const Point& a, const Point& b, int interpMode, const RawFileInfo& info) {
  complex_ = info.flagValType != kValReal;
  // The two-point code is turned away along with the vector one, because its formula rounds
  // differently from the product and sum in At.
  if ((complex_ && interpMode <= 0) || a.re[0] == b.re[0]) return false;
  n_ = info.noVariables;
  // Only pointers into A are kept, so A's arrays must also not be resized or destroyed while At is
  // in use. B is no longer needed once the differences are taken.
  aRe_ = a.re.data();
  aIm_ = a.im.data();
  xa_ = a.re[0];
  dx_ = b.re[0] - a.re[0];
  dRe_.resize(static_cast<std::size_t>(n_));
  dIm_.resize(static_cast<std::size_t>(n_));
  for (int i = 1; i < n_; ++i) dRe_[i] = b.re[i] - a.re[i];
  if (complex_) {
    for (int i = 1; i < n_; ++i) dIm_[i] = b.im[i] - a.im[i];
  }
  return true;
}

void LinearSpan::At(Point& result) const {
  double* re = result.re.data();
  double* im = result.im.data();
  // For A = 2 at x 1 and B = 6 at x 3, the kept difference is 4; x = 2 gives t = 0.5 and 4 * 0.5 +
  // 2 = 4.
  const double t = (re[0] - xa_) / dx_;
  im[0] = 0.0;
  for (int i = 1; i < n_; ++i) re[i] = dRe_[i] * t + aRe_[i];
  if (complex_) {
    for (int i = 1; i < n_; ++i) im[i] = dIm_[i] * t + aIm_[i];
  } else {
    for (int i = 1; i < n_; ++i) im[i] = 0.0;
  }
}

namespace {

// True when `count` doubles hold the same bits.
bool SameBits(const double* u, const double* v, int count) {
  for (int i = 0; i < count; ++i) {
    std::uint64_t a, b;
    // Bits are compared rather than values because 0.0 == -0.0 although atan2 tells them apart (pi
    // against -pi for a negative real part), and because a NaN never equals itself and would be
    // computed anew each time.
    std::memcpy(&a, u + i, sizeof a);
    std::memcpy(&b, v + i, sizeof b);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

const PolarCache::Entry& PolarCache::Lookup(const Point& p, int n, const Entry* keep) {
  for (const Entry& e : slots_) {
    // The comparison includes entry 0, so points with equal values at different x take separate
    // entries.
    if (e.valid && SameBits(e.re.data(), p.re.data(), n) && SameBits(e.im.data(), p.im.data(), n)) {
      return e;
    }
  }
  // The caller still holds a reference to `keep`, so its slot must not be overwritten. Otherwise
  // next_ names the slot filled longer ago: after P0 and P1 the pair P1, P2 finds P1 in slot 1 and
  // puts P2 in slot 0.
  if (&slots_[next_] == keep) next_ ^= 1;
  Entry& e = slots_[next_];
  next_ ^= 1;
  e.re.assign(p.re.begin(), p.re.begin() + n);
  e.im.assign(p.im.begin(), p.im.begin() + n);
  e.mag.resize(static_cast<std::size_t>(n));
  e.phase.resize(static_cast<std::size_t>(n));
  for (int i = 1; i < n; ++i) {
    e.mag[i] = std::sqrt(p.re[i] * p.re[i] + p.im[i] * p.im[i]);
    e.phase[i] = std::atan2(p.im[i], p.re[i]);
  }
  e.valid = true;
  return e;
}

void PolarCache::Interpolate(Point& result, int interpMode, const Point& a, const Point& b,
                             const RawFileInfo& info) {
  const int n = info.noVariables;
  const double xa = a.re[0];
  const double xb = b.re[0];
  // These cases need no polar form or have no usable t, so the plain kernel takes them and the
  // slots stay as they are.
  if (info.flagValType == kValReal || interpMode != 0 || xa == xb || n < 2) {
    InterpolatePoint(result, interpMode, a, b, info);
    return;
  }
  const Entry& ea = Lookup(a, n, nullptr);
  // Passing &ea keeps A's slot out of reach while B is looked up; without it, computing B could
  // overwrite the values ea refers to.
  const Entry& eb = Lookup(b, n, &ea);
  const double t = (result.re[0] - xa) / (xb - xa);
  result.im[0] = 0.0;
  // The offset of 1 skips x, leaving n - 1 values.
  const PolarValues polarA{ea.mag.data() + 1, ea.phase.data() + 1};
  const PolarValues polarB{eb.mag.data() + 1, eb.phase.data() + 1};
  InterpolateVector(result.re.data() + 1, result.im.data() + 1, t, polarA, polarB, n - 1);
}

bool PolarCache::SetPair(const Point& a, const Point& b, int interpMode, const RawFileInfo& info) {
  const int n = info.noVariables;
  // xa_ is replaced before the pair is tested, so AtPair may be called only after a SetPair that
  // returned true.
  xa_ = a.re[0];
  const double xb = b.re[0];
  if (info.flagValType == kValReal || interpMode != 0 || xa_ == xb || n < 2) return false;
  const Entry& ea = Lookup(a, n, nullptr);
  const Entry& eb = Lookup(b, n, &ea);
  n_ = n;
  dx_ = xb - xa_;
  const std::size_t size = static_cast<std::size_t>(n);
  magA_.resize(size);
  dMag_.resize(size);
  phA_.resize(size);
  dPh_.resize(size);
  for (int i = 1; i < n; ++i) {
    magA_[i] = ea.mag[i];
    dMag_[i] = eb.mag[i] - ea.mag[i];
    phA_[i] = ea.phase[i];
    // Unwrapping here, once per pair, leaves AtPair a plain product and sum for the phase.
    dPh_[i] = UnwrapPhase(ea.phase[i], eb.phase[i]) - ea.phase[i];
  }
  return true;
}

// The vectors are sized from count_, which works because count_ is declared before them in the
// class; a negative count becomes 0.
BinaryVectorSpan::BinaryVectorSpan(int count)
    : count_(count > 0 ? count : 0),
      magA_(static_cast<std::size_t>(count_)),
      dMag_(static_cast<std::size_t>(count_)),
      phA_(static_cast<std::size_t>(count_)),
      dPh_(static_cast<std::size_t>(count_)) {
  for (Polar& slot : slots_) {
    slot.mag.resize(static_cast<std::size_t>(count_));
    slot.phase.resize(static_cast<std::size_t>(count_));
  }
}

const BinaryVectorSpan::Polar& BinaryVectorSpan::Take(const char* p, long long number,
                                                      long long keep) {
  for (const Polar& slot : slots_) {
    // On a hit the bytes at `p` are not read, so a number must stand for the same values
    // throughout the life of the object.
    if (slot.number == number) return slot;
  }
  // After the pair 4, 5 slot 0 holds 4 and slot 1 holds 5. For the pair 5, 6 point 5 is found, and
  // 6 goes into slot 0 because that slot does not hold 5.
  Polar& slot = slots_[0].number == keep ? slots_[1] : slots_[0];
  slot.number = number;
  bool nan = false;
  // Each complex value takes 16 bytes, the real part as a little-endian double followed by the
  // imaginary part.
  for (int i = 0; i < count_; ++i, p += 16) {
    const double re = LoadLittle<double>(p);
    const double im = LoadLittle<double>(p + 8);
    nan = nan || std::isnan(re) || std::isnan(im);
    slot.mag[i] = std::sqrt(re * re + im * im);
    slot.phase[i] = std::atan2(im, re);
  }
  slot.numbers = !nan;
  return slot;
}

void BinaryVectorSpan::Set(const char* a, long long numberA, double xa, const char* b,
                           long long numberB, double xb) {
  // Stored ahead of the early return, since the same pair may come again with its bytes at another
  // address.
  b_ = b;
  sameX_ = xa == xb;
  // With equal x the differences and pair numbers of the earlier pair stay untouched and still
  // match each other, so a return to that pair needs no new work.
  if (sameX_ || (numberA == pairA_ && numberB == pairB_)) return;
  // Each call names the other point as the one to keep, so a point already held for this pair
  // survives, whether the pass moves forward or backward.
  const Polar& pa = Take(a, numberA, numberB);
  const Polar& pb = Take(b, numberB, numberA);
  pairA_ = numberA;
  pairB_ = numberB;
  numbers_ = pa.numbers && pb.numbers;
  xa_ = xa;
  dx_ = xb - xa;
  for (int i = 0; i < count_; ++i) {
    magA_[i] = pa.mag[i];
    dMag_[i] = pb.mag[i] - pa.mag[i];
    phA_[i] = pa.phase[i];
    dPh_[i] = UnwrapPhase(pa.phase[i], pb.phase[i]) - pa.phase[i];
  }
}

char* BinaryVectorSpan::At(char* out, double xq) const {
  // This has to come first: with equal x, xa_, dx_ and the differences still belong to an earlier
  // pair.
  if (sameX_) {
    return ConvertBinaryValues(out, BinaryNumber::kComplex, b_, BinaryNumber::kComplex, count_);
  }
  const double t = (xq - xa_) / dx_;
  // Decided before the loop, so that a null return leaves `out` unwritten. Infinite values are not
  // turned away here, only NaNs.
  if (!numbers_ || std::isnan(t)) return nullptr;
  for (int i = 0; i < count_; ++i, out += 16) {
    const double ph = dPh_[i] * t + phA_[i];
    const double mag = dMag_[i] * t + magA_[i];
    StoreLittle<double>(out, mag * std::cos(ph));
    StoreLittle<double>(out + 8, mag * std::sin(ph));
  }
  return out;
}

void PolarCache::AtPair(Point& result) const {
  // Uses the state left by the last successful SetPair; the slots are not consulted, so Lookup
  // calls made since then do not matter.
  const double t = (result.re[0] - xa_) / dx_;
  result.im[0] = 0.0;
  for (int i = 1; i < n_; ++i) {
    const double ph = dPh_[i] * t + phA_[i];
    const double mag = dMag_[i] * t + magA_[i];
    result.re[i] = mag * std::cos(ph);
    result.im[i] = mag * std::sin(ph);
  }
}

}  // namespace tracemill
