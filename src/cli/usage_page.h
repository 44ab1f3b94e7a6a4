// The banner and the usage page.
#ifndef TRACEMILL_CLI_USAGE_PAGE_H_
#define TRACEMILL_CLI_USAGE_PAGE_H_

namespace tracemill {

void PrintBanner();
void PrintUsage();

}  // namespace tracemill

#endif  // TRACEMILL_CLI_USAGE_PAGE_H_
