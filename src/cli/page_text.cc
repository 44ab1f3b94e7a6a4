// Joining the tables of a page into its text.
#include "cli/page_text.h"

namespace tracemill {

std::string PageText(std::initializer_list<PageLines> tables) {
  std::size_t size = 0;
  for (PageLines table : tables) {
    for (std::string_view line : table) size += line.size();
  }
  std::string text;
  text.reserve(size);
  for (PageLines table : tables) {
    for (std::string_view line : table) text += line;
  }
  return text;
}

}  // namespace tracemill
