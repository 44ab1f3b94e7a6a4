#include "look/plot_size.h"

#include <string>

#include "io/run_error.h"

namespace tracemill {

namespace {

constexpr int kMaxSide = 16000;

// The whole decimal number at the start of `text` (digits only, at most
// five of them), advancing `text` past it; -1 when it starts with no digit.
int TakeNumber(std::string_view& text) {
  int n = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 6 && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
  }
  if (i == 0 || i == 6) return -1;
  text.remove_prefix(i);
  return n;
}

}  // namespace

PlotSize ParsePlotSize(std::string_view text) {
  if (text.empty()) return PlotSize{};
  std::string_view rest = text;
  const int width = TakeNumber(rest);
  const bool by = !rest.empty() && (rest[0] == 'x' || rest[0] == 'X');
  if (by) rest.remove_prefix(1);
  const int height = by ? TakeNumber(rest) : -1;
  if (width < 320 || height < 200 || width > kMaxSide || height > kMaxSide || !rest.empty()) {
    Fail(kExitUsage, "\nERROR: Not a plot size:>>>" + std::string(text) +
                         "<<< (width x height in pixels, from 320x200 to 16000x16000, such as "
                         "1200x600)\n");
  }
  return PlotSize{width, height};
}

}  // namespace tracemill
