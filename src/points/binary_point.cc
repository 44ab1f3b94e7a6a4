/*
 * Decodes a point that is not whole in the reader's buffer, and copies runs of points without
 * decoding them; both put 0xFF where the input has ended.
 */
#include "points/binary_point.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tracemill {

const char* ReadBinaryPointPadded(ByteReader& in, const BinaryPointForm& form, double* re,
                                  double* im) {
  std::vector<char> bytes(form.size);
  const std::size_t got = in.Read(bytes.data(), bytes.size());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), '\xFF');
  form.Decode(bytes.data(), re, im);
  return nullptr;
}

void CopyBinaryPoints(ByteReader& in, ByteWriter& out, const BinaryPointForm& form,
                      std::uint64_t count) {
  for (std::uint64_t n = count * form.size; n > 0;) {
    const std::size_t avail = in.Available();
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, kIoBufferSize));
    // With n = 40 and 24 bytes available, one pass copies 24; the remaining 16 are copied next, or
    // written as 0xFF if nothing is left.
    if (avail == 0) {
      std::memset(out.Reserve(take), 0xFF, take);
      out.Commit(take);
    } else {
      take = std::min(take, avail);
      out.Write(in.Data(), take);
      in.Consume(take);
    }
    n -= take;
  }
}

}  // namespace tracemill
