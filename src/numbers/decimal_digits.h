// Decimal digits of whole numbers, eight at a time, for the printers.
//
// EightDigitsWord(x) gives the eight decimal digits of x < 10^8 (zeros in
// front) as the bytes of one 64-bit word, the first digit in the lowest
// byte, so that one little-endian store writes them in order: x is split
// into 4-digit halves, each into 2-digit pairs and those into digits, all
// lanes at once, with multiplications in place of divisions. One store of
// the whole word, where narrower stores would be read back wide, saves the
// stall.
#ifndef TRACEMILL_NUMBERS_DECIMAL_DIGITS_H_
#define TRACEMILL_NUMBERS_DECIMAL_DIGITS_H_

#include <cstdint>

namespace tracemill {

/// 10^k for k from 0 to 19, every power a 64-bit number holds.
inline constexpr std::uint64_t kPowersOfTenU64[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

/// The eight ASCII digits of `x` as one word, the first in the lowest byte.
/// REQUIRES: x < 10^8.
inline std::uint64_t EightDigitsWord(std::uint32_t x) {
  const std::uint64_t halves = x / 10000 | (static_cast<std::uint64_t>(x % 10000) << 32);
  const std::uint64_t top = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;  // / 100
  const std::uint64_t pairs = ((halves - 100 * top) << 16) + top;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;  // / 10
  return tens + ((pairs - 10 * tens) << 8) + 0x3030303030303030ULL;
}

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_DECIMAL_DIGITS_H_
