// One point of a raw file's binary data section ("Binary:"): its layout, and
// its decoding and encoding. The numbers are IEEE 754, little-endian, with no
// separators and no point index:
//   real            x an 8-byte double, each further value a 4-byte single
//   real, "double"  every value an 8-byte double
//   complex         every value 16 bytes: double real part, double imaginary
// Real transient data read their x as its absolute value. Past the end of the
// file every byte reads as 0xFF, a value that is not a number. Encoding
// rounds a real variable to single precision when the form stores singles.
//
// BinaryPointForm is the one place that knows this layout; every reader and
// writer of binary points goes through it. A pass works it out once
// (MakeBinaryPointForm); its loops choose the number form once per point and
// never test anything per value.
#ifndef TRACEMILL_POINTS_BINARY_POINT_H_
#define TRACEMILL_POINTS_BINARY_POINT_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/byte_io.h"
#include "numbers/little_endian.h"
#include "raw/raw_file_info.h"

namespace tracemill {

/// How one value is stored; the enumerator is its size in bytes.
enum class BinaryNumber : std::uint8_t { kSingle = 4, kDouble = 8, kComplex = 16 };

/// Bytes of one value stored as `number`.
constexpr std::size_t BinaryNumberSize(BinaryNumber number) {
  return static_cast<std::size_t>(number);
}

/// The value stored as `number` at `p`; the imaginary part is 0 unless complex.
inline void DecodeBinaryNumber(const char* p, BinaryNumber number, double* re, double* im) {
  switch (number) {
    case BinaryNumber::kSingle: *re = LoadLittle<float>(p); *im = 0.0; return;
    case BinaryNumber::kDouble: *re = LoadLittle<double>(p); *im = 0.0; return;
    case BinaryNumber::kComplex:
      *re = LoadLittle<double>(p);
      *im = LoadLittle<double>(p + 8);
      return;
  }
}

/// Stores the value as `number` at `p` (BinaryNumberSize bytes); `im` is
/// written only for complex values, a single is `re` rounded to a float.
inline void EncodeBinaryNumber(char* p, BinaryNumber number, double re, double im) {
  switch (number) {
    case BinaryNumber::kSingle: StoreLittle<float>(p, static_cast<float>(re)); return;
    case BinaryNumber::kDouble: StoreLittle<double>(p, re); return;
    case BinaryNumber::kComplex:
      StoreLittle<double>(p, re);
      StoreLittle<double>(p + 8, im);
      return;
  }
}

/// Whether any of the `count` single-width values at `bytes` is a signalling
/// NaN: its exponent bits all set, its quiet bit clear, the rest of its
/// mantissa not zero. Widening such a value to a double makes it quiet.
inline bool HasSignallingSingle(const char* bytes, int count) {
  // Without its sign such a word lies above the infinity 0x7F800000 and
  // below the quiet NaNs from 0x7FC00000; as signed words the compiler
  // takes four of them at a time.
  std::uint32_t signalling = 0;
  for (int i = 0; i < count; ++i) {
    const auto word =
        static_cast<std::int32_t>(LoadLittle<std::uint32_t>(bytes + 4 * i) & 0x7FFFFFFFu);
    signalling |= static_cast<std::uint32_t>(word > 0x7F800000) &
                  static_cast<std::uint32_t>(word < 0x7FC00000);
  }
  return signalling != 0;
}

/// The layout of the binary points of one file. Values 0 to noVariables - 1
/// follow one another; value 0, the x value, is a double unless the values
/// are complex. A point in memory is two arrays of noVariables doubles, real
/// and imaginary parts (0 for real data).
struct BinaryPointForm {
  int noVariables = 0;                          // values per point, x included
  BinaryNumber values = BinaryNumber::kSingle;  // how the values after x are stored
  bool absoluteX = false;                       // real transient: x read as its absolute value
  std::size_t size = 0;                         // bytes of one point; 0 without values

  bool complex() const { return values == BinaryNumber::kComplex; }
  /// How x is stored: complex like the other values, else a double.
  BinaryNumber x() const { return complex() ? BinaryNumber::kComplex : BinaryNumber::kDouble; }
  /// The number of single-width values of a point (those after x), else 0.
  int singles() const {
    return values == BinaryNumber::kSingle && noVariables > 1 ? noVariables - 1 : 0;
  }

  /// Bytes of the x value.
  std::size_t XSize() const { return BinaryNumberSize(x()); }
  /// Encodes `value` as the x of a point written at a given x (imaginary
  /// part 0) at `p`; returns the end of it.
  char* EncodeX(char* p, double value) const {
    EncodeBinaryNumber(p, x(), value, 0.0);
    return p + XSize();
  }

  /// Bytes of values `first` to noVariables - 1 (first 0: the whole point).
  std::size_t ValuesSize(int first) const {
    if (first >= noVariables) return 0;
    if (first <= 0) return size;
    return BinaryNumberSize(values) * static_cast<std::size_t>(noVariables - first);
  }

  /// x as stored in the point at `p` (its real part), before any absolute value.
  static double StoredX(const char* p) { return LoadLittle<double>(p); }
  /// x of the point at `p` as Decode gives it.
  double X(const char* p) const { return absoluteX ? std::fabs(StoredX(p)) : StoredX(p); }

  /// True when decoding the point at `p` and encoding it again gives back
  /// its very bytes, so that it can be copied as it is. It does not for a
  /// real transient point whose x is stored negative (x reads as its
  /// absolute value) nor for a single that is a signalling NaN (widening
  /// makes it quiet). RoundTripsAs makes the same test with its two parts
  /// chosen by the caller, once per pass.
  /// REQUIRES: kSignedX == absoluteX, kSingles == (singles() > 0).
  template <bool kSignedX, bool kSingles>
  bool RoundTripsAs(const char* p) const {
    if constexpr (kSignedX) {
      if (std::signbit(StoredX(p))) return false;
    }
    if constexpr (kSingles) {
      if (HasSignallingSingle(p + 8, noVariables - 1)) return false;
    }
    return true;
  }
  bool RoundTrips(const char* p) const {
    if (absoluteX && std::signbit(StoredX(p))) return false;
    return singles() == 0 || !HasSignallingSingle(p + 8, singles());
  }

  /// Decodes value `k` (0 the x) of the point at `p` into `re` and `im`,
  /// as Decode gives it. REQUIRES: 0 <= k < noVariables.
  void DecodeValue(const char* p, int k, double* re, double* im) const {
    if (k == 0) {
      DecodeBinaryNumber(p, x(), re, im);
      if (absoluteX) *re = std::fabs(*re);
      return;
    }
    DecodeBinaryNumber(p + XSize() + BinaryNumberSize(values) * static_cast<std::size_t>(k - 1),
                       values, re, im);
  }

  /// Decodes the point at `p` (size bytes) into `re` and `im`.
  void Decode(const char* p, double* re, double* im) const {
    const int n = noVariables;
    if (n <= 0) return;
    if (complex()) {
      for (int i = 0; i < n; ++i, p += 16) {
        re[i] = LoadLittle<double>(p);
        im[i] = LoadLittle<double>(p + 8);
      }
      if (absoluteX) re[0] = std::fabs(re[0]);
      return;
    }
    re[0] = absoluteX ? std::fabs(StoredX(p)) : StoredX(p);
    im[0] = 0.0;
    p += 8;
    if (values == BinaryNumber::kDouble) {
      for (int i = 1; i < n; ++i, p += 8) re[i] = LoadLittle<double>(p);
    } else {
      for (int i = 1; i < n; ++i, p += 4) re[i] = LoadLittle<float>(p);
    }
    std::fill(im + 1, im + n, 0.0);
  }

  /// Decodes value `k` (0 the x) of each of the `count` whole points at `p`,
  /// one after the other, as Decode gives it: point i's real part into
  /// out[i * step], and for complex values its imaginary part into
  /// out[i * step + 1]. One loop over the points for the value's number
  /// form, which is chosen once. REQUIRES: 0 <= k < noVariables; out has
  /// room for the points.
  void DecodeColumn(const char* p, std::size_t count, int k, double* out, std::size_t step) const {
    const std::size_t n = size;
    if (k == 0) {
      if (complex()) return DecodeComplexColumn(p, count, n, out, step);
      if (absoluteX) {
        for (std::size_t i = 0; i < count; ++i) out[i * step] = std::fabs(StoredX(p + i * n));
      } else {
        for (std::size_t i = 0; i < count; ++i) out[i * step] = StoredX(p + i * n);
      }
      return;
    }
    p += XSize() + BinaryNumberSize(values) * static_cast<std::size_t>(k - 1);
    switch (values) {
      case BinaryNumber::kSingle:
        for (std::size_t i = 0; i < count; ++i) out[i * step] = LoadLittle<float>(p + i * n);
        return;
      case BinaryNumber::kDouble:
        for (std::size_t i = 0; i < count; ++i) out[i * step] = LoadLittle<double>(p + i * n);
        return;
      case BinaryNumber::kComplex: return DecodeComplexColumn(p, count, n, out, step);
    }
  }

  /// Encodes the whole point into the size bytes at `p`; returns the end of
  /// them.
  char* Encode(char* p, const double* re, const double* im) const {
    const int n = noVariables;
    if (n <= 0) return p;
    if (complex()) return EncodeValues(p, values, re, im, n);
    StoreLittle<double>(p, re[0]);
    return EncodeValues(p + 8, values, re + 1, im + 1, n - 1);
  }
  /// Encodes values `first` to noVariables - 1 of a point, without its x,
  /// into the ValuesSize(first) bytes at `p`; returns the end of them.
  /// REQUIRES: first >= 1.
  char* EncodeFrom(char* p, const double* re, const double* im, int first) const {
    if (first >= noVariables) return p;
    return EncodeValues(p, values, re + first, im + first, noVariables - first);
  }

 private:
  // The complex values `size` bytes apart from `p` into out[i * step] and
  // out[i * step + 1].
  static void DecodeComplexColumn(const char* p, std::size_t count, std::size_t size, double* out,
                                  std::size_t step) {
    for (std::size_t i = 0; i < count; ++i, p += size, out += step) {
      out[0] = LoadLittle<double>(p);
      out[1] = LoadLittle<double>(p + 8);
    }
  }

  // `count` values stored as `number` at `p` from `re` and `im`; returns the
  // end of them.
  static char* EncodeValues(char* p, BinaryNumber number, const double* re, const double* im,
                            int count) {
    if (number == BinaryNumber::kComplex) {
      for (int i = 0; i < count; ++i, p += 16) {
        StoreLittle<double>(p, re[i]);
        StoreLittle<double>(p + 8, im[i]);
      }
    } else if (number == BinaryNumber::kDouble) {
      for (int i = 0; i < count; ++i, p += 8) StoreLittle<double>(p, re[i]);
    } else {
      for (int i = 0; i < count; ++i, p += 4) StoreLittle<float>(p, static_cast<float>(re[i]));
    }
    return p;
  }
};

/// The form of the binary points `info` describes: complex when its flags say
/// so, else real, with doubles under the "double" flag.
inline BinaryPointForm MakeBinaryPointForm(const RawFileInfo& info) {
  BinaryPointForm form;
  const bool complex = IsComplex(info);
  form.noVariables = info.noVariables > 0 ? info.noVariables : 0;
  if (complex) {
    form.values = BinaryNumber::kComplex;
  } else {
    form.values = info.flagValDouble == 1 ? BinaryNumber::kDouble : BinaryNumber::kSingle;
  }
  form.absoluteX = !complex && info.flagSimType == kSimTransient;
  const std::size_t n = static_cast<std::size_t>(form.noVariables);
  form.size = n == 0 ? 0 : BinaryNumberSize(form.x()) + BinaryNumberSize(form.values) * (n - 1);
  return form;
}

/// Bytes one point of `info` takes in binary form.
inline std::size_t BinaryPointSize(const RawFileInfo& info) {
  return MakeBinaryPointForm(info).size;
}

/// Copies the `n` bytes of binary values at `in` to `out` (n a multiple of
/// 4, as every binary value's size is) in words the compiler moves inline,
/// so that the few dozen bytes of a point take no call of memcpy.
inline void CopyValueBytes(char* out, const char* in, std::size_t n) {
  for (; n >= 16; n -= 16, in += 16, out += 16) std::memcpy(out, in, 16);
  if (n >= 8) {
    std::memcpy(out, in, 8);
    n -= 8, in += 8, out += 8;
  }
  if (n >= 4) std::memcpy(out, in, 4);
}

/// Stores the `count` values stored as `from` at `in` as `to` at `out`: as
/// they are when the forms agree, else each decoded and encoded (a single
/// widened, a double rounded). Returns the end of the values written.
inline char* ConvertBinaryValues(char* out, BinaryNumber to, const char* in, BinaryNumber from,
                                 int count) {
  if (count <= 0) return out;
  if (to == from) {
    const std::size_t n = BinaryNumberSize(to) * static_cast<std::size_t>(count);
    CopyValueBytes(out, in, n);
    return out + n;
  }
  for (int i = 0; i < count; ++i, in += BinaryNumberSize(from), out += BinaryNumberSize(to)) {
    double re = 0.0, im = 0.0;
    DecodeBinaryNumber(in, from, &re, &im);
    EncodeBinaryNumber(out, to, re, im);
  }
  return out;
}

/// True when points of forms `a` and `b` are stored in the same bytes.
inline bool SameLayout(const BinaryPointForm& a, const BinaryPointForm& b) {
  return a.noVariables == b.noVariables && a.values == b.values;
}

/// ReadBinaryPoint's way for a point that is not whole in the buffer: its
/// bytes are read into a buffer of their own, 0xFF past the end of the
/// file, and decoded from there; returns null.
const char* ReadBinaryPointPadded(ByteReader& in, const BinaryPointForm& form, double* re,
                                  double* im);

/// Reads one point of `form` from `in` and decodes it into `re` and `im`.
/// Returns the point's bytes in the reader's buffer, valid until the next
/// read, when they were there whole; else null, when the point runs past the
/// end of the file (the missing bytes read as 0xFF) or is larger than the
/// buffer.
inline const char* ReadBinaryPoint(ByteReader& in, const BinaryPointForm& form, double* re,
                                   double* im) {
  if (in.Available(form.size) < form.size) return ReadBinaryPointPadded(in, form, re, im);
  const char* p = in.Data();
  form.Decode(p, re, im);
  in.Consume(form.size);
  return p;
}

/// Writes one whole point in `form` into one reserved stretch of `out`.
inline void WriteBinaryPoint(ByteWriter& out, const BinaryPointForm& form, const double* re,
                             const double* im) {
  if (form.size == 0) return;
  form.Encode(out.Reserve(form.size), re, im);
  out.Commit(form.size);
}
/// Writes values `first` to noVariables - 1 of a point in `form`, without
/// its x, into one reserved stretch of `out`. REQUIRES: first >= 1.
inline void WriteBinaryValues(ByteWriter& out, const BinaryPointForm& form, const double* re,
                              const double* im, int first) {
  const std::size_t n = form.ValuesSize(first);
  if (n == 0) return;
  form.EncodeFrom(out.Reserve(n), re, im, first);
  out.Commit(n);
}

/// Copies one point of `form` from `in` to `out` in the same form: as its
/// bytes when it round-trips, else decoded into `re` and `im` and encoded.
inline void CopyBinaryPoint(ByteReader& in, ByteWriter& out, const BinaryPointForm& form,
                            double* re, double* im) {
  if (form.size > 0 && in.Available(form.size) >= form.size && form.RoundTrips(in.Data())) {
    out.Write(in.Data(), form.size);
    in.Consume(form.size);
    return;
  }
  ReadBinaryPoint(in, form, re, im);
  WriteBinaryPoint(out, form, re, im);
}

/// Copies the bytes of `count` points of `form` from `in` to `out` as they
/// are; bytes past the end of the file are 0xFF, as a reader has them.
void CopyBinaryPoints(ByteReader& in, ByteWriter& out, const BinaryPointForm& form,
                      std::uint64_t count);

}  // namespace tracemill

#endif  // TRACEMILL_POINTS_BINARY_POINT_H_
