// The table of 128-bit powers of ten, checked with exact integers made here
// by multiplying by ten alone (the generator divides): for k >= 0, T is
// floor(10^k / 2^s); for k < 0, T * 10^-k < 2^-s < (T + 1) * 10^-k.
#include "numbers/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tracemill {
namespace {

using Big = std::vector<std::uint32_t>;  // little-endian limbs

void TimesTen(Big& a) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : a) {
    const std::uint64_t v = std::uint64_t{limb} * 10 + carry;
    limb = static_cast<std::uint32_t>(v);
    carry = v >> 32;
  }
  if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

Big FromT(const PowerOfTen& p) {
  return {static_cast<std::uint32_t>(p.low), static_cast<std::uint32_t>(p.low >> 32),
          static_cast<std::uint32_t>(p.high), static_cast<std::uint32_t>(p.high >> 32)};
}

bool BitAt(const Big& a, int i) {
  return i >= 0 && static_cast<std::size_t>(i / 32) < a.size() && ((a[i / 32] >> (i % 32)) & 1);
}

int BitLength(const Big& a) {
  for (int i = 32 * static_cast<int>(a.size()) - 1; i >= 0; --i) {
    if (BitAt(a, i)) return i + 1;
  }
  return 0;
}

bool IsPowerOfTwo(const Big& a) {
  const int top = BitLength(a) - 1;
  for (int i = 0; i < top; ++i) {
    if (BitAt(a, i)) return false;
  }
  return top >= 0;
}

TEST(PowersOfTenTest, EveryEntryIsTenToTheKCut) {
  Big power{1};  // 10^k for k >= 0
  for (int k = 0; k <= kPowerOfTenMax; ++k, TimesTen(power)) {
    const PowerOfTen& p = PowerOfTenCut(k);
    ASSERT_EQ(p.high >> 63, 1u) << k;
    // floor(10^k / 2^s): bits s to s + 127 of 10^k, and none above.
    EXPECT_EQ(BitLength(power), p.exponent + 128) << k;
    const Big t = FromT(p);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(BitAt(power, p.exponent + i), BitAt(t, i)) << k;
    bool exact = true;
    for (int i = 0; i < p.exponent; ++i) exact = exact && !BitAt(power, i);
    EXPECT_EQ(exact, k <= 55) << k;
  }
  for (int k = -1; k >= kPowerOfTenMin; --k) {
    const PowerOfTen& p = PowerOfTenCut(k);
    ASSERT_EQ(p.high >> 63, 1u) << k;
    Big low = FromT(p), high = FromT(p);
    for (std::uint32_t& limb : high) {  // T + 1
      if (++limb != 0) break;
    }
    for (int i = 0; i < -k; ++i) {
      TimesTen(low);
      TimesTen(high);
    }
    // T 10^j < 2^n < (T + 1) 10^j, n = -s: low has at most n bits, high more
    // and is no power of two.
    EXPECT_LE(BitLength(low), -p.exponent) << k;
    EXPECT_GT(BitLength(high), -p.exponent) << k;
    EXPECT_FALSE(BitLength(high) == -p.exponent + 1 && IsPowerOfTwo(high)) << k;
  }
}

}  // namespace
}  // namespace tracemill
