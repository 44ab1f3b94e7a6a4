// Powers of ten cut to 128 bits, for printing decimal digits without big
// numbers: for k in [kPowerOfTenMin, kPowerOfTenMax],
//   T * 2^s <= 10^k < (T + 1) * 2^s,   2^127 <= T < 2^128,
// that is the first 128 bits of 10^k, never rounded up; exact (T * 2^s =
// 10^k) for k in [0, 55], where 5^k < 2^128. The table is made by
// tools/make_powers_of_ten.cc.
#ifndef TRACEMILL_NUMBERS_POWERS_OF_TEN_H_
#define TRACEMILL_NUMBERS_POWERS_OF_TEN_H_

#include <cstdint>

namespace tracemill {

struct PowerOfTen {
  std::uint64_t high, low;  // T = high * 2^64 + low
  int exponent;             // s
};

constexpr int kPowerOfTenMin = -330;
constexpr int kPowerOfTenMax = 350;

inline constexpr PowerOfTen kPowersOfTen[] = {
#include "numbers/powers_of_ten_table.inc"
};
static_assert(sizeof kPowersOfTen / sizeof kPowersOfTen[0] == kPowerOfTenMax - kPowerOfTenMin + 1);

/// 10^k cut to 128 bits. REQUIRES: kPowerOfTenMin <= k <= kPowerOfTenMax.
constexpr const PowerOfTen& PowerOfTenCut(int k) { return kPowersOfTen[k - kPowerOfTenMin]; }

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_POWERS_OF_TEN_H_
