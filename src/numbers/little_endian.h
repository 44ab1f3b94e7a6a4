// Binary numbers as raw files store them: IEEE 754 doubles and singles and
// 32-bit words, little-endian, at any alignment.
#ifndef TRACEMILL_NUMBERS_LITTLE_ENDIAN_H_
#define TRACEMILL_NUMBERS_LITTLE_ENDIAN_H_

#include <bit>
#include <cstddef>
#include <cstring>

namespace tracemill {

// The value whose little-endian bytes start at p.
template <typename T>
inline T LoadLittle(const char* p) {
  T v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    char tmp[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) tmp[i] = p[sizeof(T) - 1 - i];
    std::memcpy(&v, tmp, sizeof v);
  }
  return v;
}

// Stores v's little-endian bytes at p.
template <typename T>
inline void StoreLittle(char* p, T v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    char tmp[sizeof(T)];
    std::memcpy(tmp, &v, sizeof v);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = tmp[sizeof(T) - 1 - i];
  }
}

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_LITTLE_ENDIAN_H_
