#include "core/line_reader.h"

#include <cstring>

namespace tracemill {

namespace {

// True for a character that no text line holds (ReadLineLimited).
bool IsBinaryCharacter(unsigned c) { return c < 32 && c != '\t' && c != '\r' && c != '\n'; }

// Appends the bytes [p, p+n) to `line` in their read form; with kFindBinary,
// sets *binary when one of them is a binary character.
template <bool kFindBinary>
void AppendMasked(std::string& line, const char* p, std::size_t n, bool* binary) {
  std::size_t old = line.size();
  line.resize(old + n);
  char* out = line.data() + old;
  bool found = false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if constexpr (kFindBinary) found |= IsBinaryCharacter(c);
    if (c == '\r') continue;
    c &= 0x7F;
    *out++ = c < 32 ? ' ' : static_cast<char>(c);
  }
  line.resize(out - line.data());
  if constexpr (kFindBinary) *binary |= found;
}

void AppendMasked(std::string& line, const char* p, std::size_t n, bool* binary) {
  if (binary != nullptr) {
    AppendMasked<true>(line, p, n, binary);
  } else {
    AppendMasked<false>(line, p, n, nullptr);
  }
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
