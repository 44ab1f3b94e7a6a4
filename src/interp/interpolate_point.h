// The interpolation arithmetic of equalize, merge and n-merge: every value of
// one point at a requested x, from two stored points A and B of one file.
//
// The requested x stands in entry 0 of the result's real array; the kernel
// reads it, never writes it, and sets entry 0 of the imaginary array to 0.
// With t = (x - xa) / (xb - xa), taken on x itself also on a log axis:
//   real data (valType 1)   linear, whatever the code; imaginary parts 0
//   complex, code > 0       linear in real and imaginary part
//   complex, code < 0       the same straight line by the two-point formula
//                           ((b - a) * x + a * xb - b * xa) / (xb - xa)
//   complex, code 0         vector: magnitude and phase linear in t; the
//                           phase of B is unwrapped against A's so the phase
//                           moves along the shorter arc (exactly half a turn:
//                           rising when A's phase is above 0, else falling)
// Only the sign of the code counts.
#ifndef TRACEMILL_INTERP_INTERPOLATE_POINT_H_
#define TRACEMILL_INTERP_INTERPOLATE_POINT_H_

#include <vector>

#include "points/binary_point.h"
#include "points/point_codec.h"
#include "raw/raw_file_info.h"

namespace tracemill {

// The interpolation a command asks for, as the code the kernel takes.
enum class Interpolation : int { kVector = 0, kLinear = 1, kTwoPoint = -1 };

/// The kernel's code of `mode`.
constexpr int InterpCode(Interpolation mode) { return static_cast<int>(mode); }

/// Writes result.im[0] and entries 1 .. info.noVariables - 1 of both of
/// result's arrays, from A and B, points of the file `info` describes (its
/// noVariables and flagValType count). A and B with the same x give B's
/// values (t would be undefined); the commands never ask for that.
void InterpolatePoint(Point& result, int interpMode, const Point& a, const Point& b,
                      const RawFileInfo& info);

// The fast path of the vector mode for passes that step along a file, where
// each point is B of one pair and then A of the next (or the same pair
// serves several x values): the magnitude and raw phase of the last two
// points are kept and used again for a point with the very same bits, so
// each point's atan2 and sqrt are taken once. The values are the same as
// InterpolatePoint's.
class PolarCache {
 public:
  void Interpolate(Point& result, int interpMode, const Point& a, const Point& b,
                   const RawFileInfo& info);

  // The vector mode for one pair A, B at several x values in a row: the
  // pair's magnitudes and phases are looked up once, B's phase unwrapped
  // against A's and the differences taken once, as InterpolatePoint takes
  // them. False (nothing kept) when Interpolate would not use the cache
  // for the pair: real data, a code other than 0, A and B at the same x,
  // fewer than two values.
  bool SetPair(const Point& a, const Point& b, int interpMode, const RawFileInfo& info);
  // The values at result.re[0] from the pair set last, as Interpolate gives them.
  void AtPair(Point& result) const;

  struct Entry {
    std::vector<double> re, im;  // the point's values
    std::vector<double> mag, phase;
    bool valid = false;
  };

 private:
  // The entry of `p`, computed into a slot other than `keep` when missing.
  const Entry& Lookup(const Point& p, int n, const Entry* keep);
  Entry slots_[2];
  int next_ = 0;
  // The pair of SetPair: x of A, xb - xa, and per value A's magnitude and
  // phase and their differences to B's (entry 0 unused).
  double xa_ = 0.0, dx_ = 0.0;
  int n_ = 0;
  std::vector<double> magA_, dMag_, phA_, dPh_;
};

// The fast path of the linear modes (real data, and complex data with a
// code > 0) for passes that ask one pair A, B for several x values in a row:
// xb - xa and every B - A are taken once per pair; each x then costs its t
// and one product and sum per value. The values are InterpolatePoint's, bit
// for bit: the same expressions, only not taken again.
class LinearSpan {
 public:
  // Takes the pair; false (nothing kept) when it is not for this path: a
  // complex mode other than linear, or A and B at the same x.
  bool Set(const Point& a, const Point& b, int interpMode, const RawFileInfo& info);
  // The values at result.re[0], as InterpolatePoint writes them. A's
  // values are read from A itself: A must not change after Set.
  void At(Point& result) const;

 private:
  const double* aRe_ = nullptr;
  const double* aIm_ = nullptr;
  double xa_ = 0.0;
  double dx_ = 0.0;  // xb - xa
  std::vector<double> dRe_, dIm_;  // B - A
  bool complex_ = false;
  int n_ = 0;
};

/// True when a BinaryInterpolator serves data of `info` by `interpMode`:
/// real data, and complex data by a code other than 0 (the vector mode
/// needs the decoded points, PolarCache).
bool InterpolatesBinary(const RawFileInfo& info, int interpMode);

// Where a BinaryInterpolator asks: at xq, between A at xa and B at xb.
struct BinarySpan {
  double xq = 0.0;
  double xa = 0.0;
  double xb = 0.0;
};

// The interpolation on points in their binary form (points/binary_point.h),
// for passes that take points as their bytes: values of A and of B stored
// as `from`, interpolated and stored as `to`; the bits that decoding,
// InterpolatePoint and encoding give. The number forms and the mode are
// chosen once, so that no choice is made per point.
class BinaryInterpolator {
 public:
  /// REQUIRES: from and to both complex or both not; complex values only by
  /// a code other than 0 (InterpolatesBinary).
  BinaryInterpolator(BinaryNumber from, BinaryNumber to, int interpMode);

  /// Writes `count` values at `out`, interpolated between those of A at `a`
  /// and of B at `b` at span.xq; returns the end of them.
  char* operator()(char* out, const char* a, const char* b, int count,
                   const BinarySpan& span) const {
    return kernel_(out, a, b, count, span);
  }

  using Kernel = char* (*)(char* out, const char* a, const char* b, int count,
                           const BinarySpan& span);

 private:
  Kernel kernel_;
};

// The vector mode (complex data, code 0) on points in their binary form,
// for passes that step along a file and take points as their bytes: the
// magnitudes and raw phases of the last two points of the pairs it was
// given are kept, so that each point's atan2 and sqrt are taken once; a
// point is known by the number its pass gives it (its place in the file).
// The differences of a pair are taken once, however many x values ask it.
// The values are PolarCache's and InterpolatePoint's, bit for bit.
//
// Where two NaNs meet in one operation, the bits of the result are those of
// the one the compiled code happens to hold first, so the span leaves to the
// decoded points' way the pairs that hold a NaN and the x values that give
// no number for t; every other NaN it makes comes from an invalid operation
// (inf - inf, 0 * inf, the sine of inf), which gives the same default NaN
// whatever the order.
class BinaryVectorSpan {
 public:
  /// For points with `count` complex values after their x.
  explicit BinaryVectorSpan(int count);

  /// Takes the pair A, B: the values after x of point number `numberA` at
  /// `a`, at x `xa`, and those of point `numberB`. The bytes at `b` are read
  /// again by At, so they must stay as they are until the next Set.
  void Set(const char* a, long long numberA, double xa, const char* b, long long numberB,
           double xb);
  /// Writes the count values at xq from the pair set last at `out`; returns
  /// the end of them. A and B at the same x give B's values. Returns null,
  /// having written nothing, for a pair that holds a NaN or an xq whose t is
  /// a NaN: the caller takes the decoded points' way.
  char* At(char* out, double xq) const;

 private:
  struct Polar {
    long long number = -1;  // of the point it holds; -1: none
    bool numbers = true;    // no value of it is a NaN
    std::vector<double> mag, phase;
  };
  // The polar form of point `number` (values at `p`), computed into a slot
  // that does not hold point `keep` when neither slot holds it.
  const Polar& Take(const char* p, long long number, long long keep);

  int count_;
  Polar slots_[2];
  long long pairA_ = -1, pairB_ = -1;  // the numbers of the pair set last
  const char* b_ = nullptr;
  bool sameX_ = false;
  bool numbers_ = true;  // no value of the pair is a NaN
  double xa_ = 0.0, dx_ = 0.0;
  std::vector<double> magA_, dMag_, phA_, dPh_;
};

}  // namespace tracemill

#endif  // TRACEMILL_INTERP_INTERPOLATE_POINT_H_
