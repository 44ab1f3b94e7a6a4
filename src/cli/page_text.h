// Console pages kept as data.
//
// A page is one or more tables of text, printed one after another. Each entry
// carries its own line ends ("\n"), tabs and blanks exactly as they appear on
// the console, so a table reads like the page it prints. Entries are plain
// text, never formats: a '%' in a page is printed as it stands.
#ifndef TRACEMILL_CLI_PAGE_TEXT_H_
#define TRACEMILL_CLI_PAGE_TEXT_H_

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tracemill {

using PageLines = std::span<const std::string_view>;

// The text of the tables, joined in the order given.
std::string PageText(std::initializer_list<PageLines> tables);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_PAGE_TEXT_H_
