// The banner and the usage page, line by line as the console shows them.
#include "cli/usage_page.h"

#include <string_view>

#include "cli/page_text.h"

namespace tracemill {

namespace {

// The text carries its own line feeds: one before it, which sets it off from earlier console
// output, and one after it, so a caller adds none. The version stands here and again in
// kVersionLine in the header, as separate literals, so a new version has to be entered in both.
constexpr std::string_view kBanner = "\nTracemill.exe: Voltrix/Gridcad utility version 2.95a\n";

// Each entry holds its own line ends, and one that ends in two, such as the "-command" line,
// leaves a blank line below it. The array's length follows from its entries, so a line can be
// added or removed without adjusting a count.
constexpr std::string_view kUsagePage[] = {
    "\n",
    "Usage: \n",
    "  Tracemill.exe -command [param1] [param2] [param3] [..] ... [paramN]\n\n",
    "    Options for commands:\n",
    "    -a           About this utility program.\n",
    "    -c[o][a|b][s][z] source destination\n",
    "                 Converts (binary file <--> ASCII file, zero x-offset)\n",
    "    -e[o][a|b][l|v] source dest stepnum [varext] [xstart xend]\n",
    "                 Equalize steps, new stepsize is  x-axis/(stepnum-1)\n",
    "                 Extension string is added to the variable(node) names.\n",
    "    -m[o][a|b][l|v] source1 source2 destination extension1 extension2\n",
    "                 Merge two raw files and extend variable names.\n",
    "    -n[o][a|b][l|v] source1 source2 destination extension1 extension2\n",
    "                 N-Merge data of two raw files and extend variable names.\n",
    "    -t[o][a|b][z] source dest [sweepNo] \n",
    "                 Convert text file to raw file \n",
    "    -x[o][s|t][nn][list] source dest varfmt delimfmt infofmt sig1 [sig2] ..\n",
    "                 Export data from raw file to different column formatted\n",
    "                 file(s). 'nn' selects different headers in output file(s).\n",
    "                 [list]: Any combination of [i][d,a,p,r,c] \n",
    "                 d=dB, a=abs, p=phase, q=phase +/-pi, r=real, c=complex,\n",
    "                 i=index. inffmt is the preceeding string of the info line.\n",
    "                 varfmt and delimfmt are C-syntax printf() controls\n",
    "    -i source\n",
    "                 Info about raw file\n",
    "    -h[n]        n = a|c|e|h|i||m|n|t|x|z  '-hz' prints all help pages.\n",
    "\n",
    "    General options:\n",
    "      [o]verwrite existing output files, [s]eperate swept files, \n",
    "      [l|v] linear/vector interpolation, [z]ero x-axis offset\n",
    "\t  [a|b] ASCII or binary format of result file.\n",
};

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and nothing is
// allocated.
std::string_view BannerText() { return kBanner; }

// Builds a new string on each call, which the caller owns, by handing the table to PageText as the
// sole element of a braced list.
std::string UsagePageText() { return PageText({kUsagePage}); }

}  // namespace tracemill
