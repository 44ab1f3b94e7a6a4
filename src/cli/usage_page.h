// The banner that opens every run, the usage page that follows every usage
// error (and "-hu", "--help"), and the version line of "--version".
#ifndef TRACEMILL_CLI_USAGE_PAGE_H_
#define TRACEMILL_CLI_USAGE_PAGE_H_

#include <string>
#include <string_view>

namespace tracemill {

/// What "--version" prints, alone.
inline constexpr const char* kVersionLine = "tracemill 2.95a\n";

/// The banner that opens every run,
/// "\nTracemill.exe: Voltrix/Gridcad utility version 2.95a\n".
std::string_view BannerText();

/// The text of the usage page.
std::string UsagePageText();

}  // namespace tracemill

#endif  // TRACEMILL_CLI_USAGE_PAGE_H_
