#include "io/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tracemill {

namespace {

// True for a character that no text line holds (ReadLineLimited).
bool IsBinaryCharacter(unsigned c) { return c < 32 && c != '\t' && c != '\r' && c != '\n'; }

// Appends the bytes [p, p+n) to `line` in their read form; with kFindBinary,
// sets *binary when one of them is a binary character. Without a carriage
// return every byte gives one character, in a loop the compiler makes
// vector operations.
template <bool kFindBinary>
void AppendMasked(std::string& line, const char* p, std::size_t n, bool* binary) {
  if constexpr (kFindBinary) {
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
      found |= IsBinaryCharacter(static_cast<unsigned char>(p[i]));
    }
    *binary |= found;
  }
  std::size_t old = line.size();
  line.resize(old + n);
  char* out = line.data() + old;
  if (std::memchr(p, '\r', n) == nullptr) {
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(p[i]) & 0x7F;
      out[i] = c < 32 ? ' ' : static_cast<char>(c);
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == '\r') continue;
    c &= 0x7F;
    *out++ = c < 32 ? ' ' : static_cast<char>(c);
  }
  line.resize(out - line.data());
}

void AppendMasked(std::string& line, const char* p, std::size_t n, bool* binary) {
  if (binary != nullptr) {
    AppendMasked<true>(line, p, n, binary);
  } else {
    AppendMasked<false>(line, p, n, nullptr);
  }
}

// Whether every byte of the word is a tab or in [32, 128): the high bit of
// each lane is set for a byte from 32 on without its own high bit, and for
// a tab.
bool IsPlainWord(std::uint64_t w) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t from_blank = ((w & kLow7) + 0x6060606060606060ULL) & ~w & kHigh;
  const std::uint64_t t = w ^ 0x0909090909090909ULL;
  const std::uint64_t tab = ~(((t & kLow7) + kLow7) | t) & kHigh;
  return (from_blank | tab) == kHigh;
}

// ---- UTF-16 little-endian text ----
// Each 2-byte unit is one character and goes through the same rules as a
// byte: LF ends the line, CR is dropped, the rest is masked to 7 bits.

// The next unit without taking it; -1 at the end of the file. A lone last
// byte is a unit of its own.
int PeekUnit(ByteReader& in) {
  std::size_t n = in.Available(2);
  if (n == 0) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.Data());
  return n == 1 ? p[0] : p[0] | (p[1] << 8);
}

void ConsumeUnit(ByteReader& in) { in.Consume(in.Available(2) >= 2 ? 2 : 1); }

bool ReadUtf16Line(ByteReader& in, std::string& line, std::size_t limit, bool* binary) {
  for (;;) {
    int unit = PeekUnit(in);
    if (unit < 0) return true;
    ConsumeUnit(in);
    if (binary != nullptr && IsBinaryCharacter(static_cast<unsigned>(unit))) *binary = true;
    if (unit == '\n') return false;
    if (unit == '\r') continue;
    unit &= 0x7F;
    line.push_back(unit < 32 ? ' ' : static_cast<char>(unit));
    if (limit != 0 && line.size() == limit) {
      // A line of exactly the limit still ends at its own line feed.
      while (PeekUnit(in) == '\r') ConsumeUnit(in);
      if (PeekUnit(in) == '\n') ConsumeUnit(in);
      return false;
    }
  }
}

}  // namespace

bool ReadLineLimited(ByteReader& in, std::string& line, std::size_t limit, bool* binary) {
  line.clear();
  if (binary != nullptr) *binary = false;
  if (in.text_form() == TextForm::kUtf16Le) return ReadUtf16Line(in, line, limit, binary);
  for (;;) {
    std::size_t avail = in.Available();
    if (avail == 0) return true;
    const char* data = in.Data();
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', avail));
    std::size_t chunk = lf ? static_cast<std::size_t>(lf - data) : avail;
    if (limit != 0) {
      // Take no more bytes than can still be stored; carriage returns do not
      // count, so take byte by byte near the limit.
      std::size_t room = limit - line.size();
      if (chunk > room) {
        std::size_t taken = 0;
        while (taken < chunk && line.size() < limit) {
          AppendMasked(line, data + taken, 1, binary);
          ++taken;
        }
        in.Consume(taken);
        if (line.size() == limit) {
          // A line of exactly the limit still ends at its own line feed.
          while (in.Available() > 0 && in.Data()[0] == '\r') in.Consume(1);
          if (in.Available() > 0 && in.Data()[0] == '\n') in.Consume(1);
          return false;
        }
        continue;
      }
    }
    AppendMasked(line, data, chunk, binary);
    if (lf) {
      in.Consume(chunk + 1);
      return false;
    }
    in.Consume(chunk);
  }
}

bool IsPlainText(const char* bytes, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    if (!IsPlainWord(w)) return false;
  }
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (!(c == '\t' || (c >= 32 && c < 128))) return false;
  }
  return true;
}

bool PeekPlainLine(ByteReader& in, std::string_view* line) {
  if (in.text_form() != TextForm::kSingleByte) return false;
  const std::size_t n = std::min(in.Available(kLineLimit + 1), kLineLimit + 1);
  const char* data = in.Data();
  const char* lf = static_cast<const char*>(std::memchr(data, '\n', n));
  if (lf == nullptr) return false;
  const std::size_t size = static_cast<std::size_t>(lf - data);
  if (!IsPlainText(data, size)) return false;
  *line = std::string_view(data, size);
  return true;
}

bool SkipLine(ByteReader& in, bool* blank) {
  if (in.text_form() == TextForm::kSingleByte) {
    // A line feed within the first kLineLimit + 1 bytes: the line is read
    // whole (its carriage returns only make it shorter), and it is blank
    // when every byte masks to a blank or below.
    const std::size_t n = std::min(in.Available(kLineLimit + 1), kLineLimit + 1);
    const char* data = in.Data();
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', n));
    if (lf != nullptr) {
      const char* p = data;
      while (p < lf && (static_cast<unsigned char>(*p) & 0x7F) <= ' ') ++p;
      *blank = p == lf;
      in.Consume(static_cast<std::size_t>(lf - data) + 1);
      return false;
    }
  }
  std::string line;
  const bool at_end = ReadLine(in, line);
  *blank = line.find_first_not_of(' ') == std::string::npos;
  return at_end;
}

std::string_view FirstWord(std::string_view line) { return NthWord(line, 0); }

std::string_view NthWord(std::string_view line, int n) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = 0;
  for (int w = 0;; ++w) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return {};
    std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (w == n) return line.substr(start, i - start);
  }
}

std::string_view AfterWord(std::string_view line, int n) {
  std::string_view word = NthWord(line, n);
  if (word.empty()) return {};
  std::size_t end = static_cast<std::size_t>(word.data() - line.data()) + word.size();
  return line.substr(end);
}

}  // namespace tracemill
