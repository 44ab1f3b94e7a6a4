// Fuzz target: the line reader and the word helpers on a file made of the
// fuzzed bytes, in the text form its first bytes show. Every line holds
// printable 7-bit characters only and no more than its limit, every call
// moves on, and the words of a line lie inside it. Then the lines in place
// (PeekPlainLine, SkipLine) against ReadLine on readers of their own: the
// same lines, blank ones alike, and the same positions after each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/text_form.h"
#include "workspace/source_file.h"

using namespace tracemill;

namespace {

void CheckWords(std::string_view line) {
  const char* begin = line.data();
  const char* end = begin + line.size();
  auto inside = [&](std::string_view part) {
    return part.empty() || (part.data() >= begin && part.data() + part.size() <= end);
  };
  for (int n = 0; n < 4; ++n) {
    std::string_view word = NthWord(line, n);
    if (!inside(word)) fuzz::Fail("a word outside its line");
    if (word.find_first_of(" \t") != std::string_view::npos) fuzz::Fail("a word with a blank");
    if (!inside(AfterWord(line, n))) fuzz::Fail("the text after a word outside its line");
  }
  if (FirstWord(line) != NthWord(line, 0)) fuzz::Fail("first word and word 0 differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  fuzz::WriteInput("lines.txt", data, size);
  ByteReader in;
  WorkSpace space{WorkSpace::OutsideRun{}};
  if (!OpenRawSource(space, in, "lines.txt", "rb")) fuzz::Fail("cannot open the input");
  static const std::size_t kLimits[] = {kLineLimit, kLongLineLimit, 0, 7};
  std::string line;
  for (std::size_t calls = 0;; ++calls) {
    if (calls > size + 2) fuzz::Fail("the line reader does not move on");
    const std::size_t limit = kLimits[calls % 4];
    const bool at_end = ReadLineLimited(in, line, limit);
    if (limit != 0 && line.size() > limit) fuzz::Fail("a line longer than its limit");
    for (char c : line) {
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 127) {
        fuzz::Fail("a line holds a control or 8-bit character");
      }
    }
    CheckWords(line);
    if (at_end) break;
  }

  ByteReader plain, peeked, skipped;
  if (!OpenRawSource(space, plain, "lines.txt", "rb") ||
      !OpenRawSource(space, peeked, "lines.txt", "rb") ||
      !OpenRawSource(space, skipped, "lines.txt", "rb")) {
    fuzz::Fail("cannot open the input again");
  }
  std::string again;
  for (std::size_t calls = 0;; ++calls) {
    if (calls > size + 2) fuzz::Fail("the line reader does not move on");
    const bool at_end = ReadLine(plain, line);
    bool blank = false;
    if (SkipLine(skipped, &blank) != at_end) fuzz::Fail("SkipLine ends elsewhere than ReadLine");
    if (blank != (line.find_first_not_of(' ') == std::string::npos)) {
      fuzz::Fail("SkipLine sees a blank line otherwise than ReadLine");
    }
    std::string_view view;
    if (PeekPlainLine(peeked, &view)) {
      std::string as_read(view);
      for (char& c : as_read) {
        if (c == '\t') c = ' ';
      }
      if (as_read != line || at_end) fuzz::Fail("PeekPlainLine gives another line than ReadLine");
      peeked.Consume(view.size() + 1);
    } else {
      ReadLine(peeked, again);
    }
    if (peeked.Position() != plain.Position() || skipped.Position() != plain.Position()) {
      fuzz::Fail("the lines in place end elsewhere than ReadLine");
    }
    if (at_end) break;
  }
  return 0;
}
