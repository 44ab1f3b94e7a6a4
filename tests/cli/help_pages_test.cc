// The help pages: the lines they must print exactly, in order, with tabs as
// tab characters and formats with a single percent sign.
#include "cli/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/help_route.h"
#include "cli/usage_page.h"

namespace tracemill {
namespace {

// Each expected line must stand in `text` as a whole line (at the start of the
// text or right after a line end), later than the one before it.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string_view>& lines) {
  // Where the search for the next expected line begins. It moves past each match, so a line listed
  // twice must stand twice in the text.
  std::size_t from = 0;
  for (std::string_view line : lines) {
    // A hit in the middle of a line does not count, so the search restarts one character further
    // on. With the text "ab\nb\n" and the line "b\n", the hit at 1 follows 'a' and is passed over;
    // the hit at 3 follows a line end and is taken. An expected entry that itself begins with "\n"
    // therefore matches only at the very start or where an empty line stands.
    std::size_t at = from;
    while ((at = text.find(line, at)) != std::string::npos && at > 0 && text[at - 1] != '\n') ++at;
    // A fatal assertion returns from this helper alone, not from the calling test, so the first
    // missing line ends the check of this page and the caller goes on with the next one.
    ASSERT_NE(at, std::string::npos) << "missing or out of order: [" << line << "]";
    // The position just after the match. As the entry normally ends in its line end, the character
    // before this position is '\n' and an entry that follows directly can match here.
    from = at + line.size();
  }
}

// Cuts the text after each line end and keeps the '\n' in its piece, so "a\n\nb" gives "a\n", "\n"
// and "b", and an empty text gives no pieces. The pieces are views into the caller's text, which
// must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // The not-found value has to be tested before 1 is added: npos + 1 wraps to 0, which would cut
    // off nothing and loop forever. A last line without a line end is taken whole.
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

// One help page by its letter, with the text expected in it. The views point at string literals,
// which live as long as the program.
struct PageCase {
  char letter;
  // An entry may span several lines: literals with no comma between them join into one, and must
  // then stand in the page without a gap. Separate entries may have other lines between them.
  std::vector<std::string_view> lines;
};

// A handful of the exact lines of each page, in page order: titles, option
// lines (with their tabs), example command lines and closing lines.
const PageCase kPageCases[] = {
    {'u',
     {"\nUsage: \n",
      "  Tracemill.exe -command [param1] [param2] [param3] [..] ... [paramN]\n\n",
      "    -t[o][a|b][z] source dest [sweepNo] \n",
      "    -h[n]        n = a|c|e|h|i||m|n|t|x|z  '-hz' prints all help pages.\n",
      "      [o]verwrite existing output files, [s]eperate swept files, \n",
      "\t  [a|b] ASCII or binary format of result file.\n"}},
    {'h',
     {"\n  Help\n  ----\n\n  Usage:\n    Tracemill.exe -h[]\n",
      "       []   : The command character  a|c|e|h|i|m|n|t|x|z\n\n",
      "      -ha   : About this program.\n",
      "      -hn   : NMerge two raw files.\n",
      "      -hx   : Export data.\n"
      "      -hz   : tracemill -hz >> help.txt   Prints all help to file\n"}},
    {'a', {"\n  About this program.\n  -------------------\n", "  \n  Enjoy it!\n"}},
    {'c',
     {"\n  Conversion between binary raw file and ASCII raw file format.\n"
      "  -------------------------------------------------------------\n",
      "\n  Usage\n    Tracemill.exe -c[o][a|b][z][s] source destination\n",
      "\t\t  Option 'a|b' : Output data format is 'a'SCII or 'b'inary.\n",
      "\t\t                 Example: out.raw -> out1.raw, out2.raw ...\n",
      "\n  Example\n\tTracemill.exe -c mybin.raw myascii.raw\n",
      "\n  Example\n\tTracemill.exe -cbzs myxy.raw mybin.raw\n"}},
    {'e',
     {"\n  Equalize stepsize of a Voltrix raw file.\n  ----------------------------------------\n",
      "\n  General usage:\n"
      "    Tracemill.exe -e[o][l|v][a|b] source dest stepnum [varext] [xstart xend]\n",
      "\t\t  Option 'a'   : Output data format is ASCII.\n",
      "          Optional a x-axis start and end value can be specified.\n",
      "    Tracemill.exe -e my.raw myeq.raw 1001 \"\"\n",
      "  Example: \n    Tracemill.exe -el my.raw myeq.raw 1001 \"_e\"\n",
      "  Example: \n    Tracemill.exe -ea my.raw myeq.raw 1001 \"_e\" 2.5e0 5.5e0\n"}},
    {'i',
     {"\n  Info about a file\n  -----------------\n",
      "\n  Usage:\n  \tTracemill.exe -i[v] source\n",
      "          Option 'v'   : List the variables after the report, one line\n",
      "\n  Example:\n",
      "      Result:\n",
      "    Tracemill.exe -iv my.raw\n",
      "         VARIABLES:\n          0 time time\n"}},
    {'m',
     {"\n  Merge data of two raw files\n  ---------------------------\n",
      "\n  General usage:\n"
      "   Tracemill.exe -m[o][l|v][a|b] source1 source2 destination \"ext1\" \"ext2\"\n"
      "          Option 'o'   : Overwrite an existing output file.\n",
      "\t\t                 'b'inary is assumed as default if none is set.\n",
      "\n  Example 1: ",
      "     Tracemill.exe -m in1.raw in2.raw out.raw \"_1\" \"_2\"\n",
      "\n     Tracemill.exe -ml in1.raw in2.raw out.raw \"\" \"_\"\n",
      "\n     Tracemill.exe -moa in1.raw in2.raw out.raw \"\" \"_\"\n"}},
    {'n',
     {"\n  N-Merge data of two raw files\n  ----------------------------\n",
      "   Tracemill.exe -n[o][l|v][a|b] source1 source2 destination \"ext1\" \"ext2\"\n",
      "\t\t  Option 'a'   : Output data format is ASCII.\n",
      "     Tracemill.exe -n in1.raw in2.raw out.raw \"_1\" \"_2\"\n",
      "     Tracemill.exe -n in1.raw in2.raw out.raw \"\" \"_\"\n",
      "     Tracemill.exe -nl in1.raw in2.raw out.raw \"\" \"_\"\n",
      "     Tracemill.exe -noa in1.raw in2.raw out.raw \"\" \"_\"\n"}},
    {'p',
     {"\n  Split or join the plots of a raw file.\n  --------------------------------------\n",
      "\n  Usage\n    Tracemill.exe -p[o][a|b][j] source destination\n"
      "          Option 'o'   : Overwrite an existing output file.\n"
      "\t\t  Option 'a|b' : Output data format is 'a'SCII or 'b'inary.\n",
      "\t\t  Option 'j'   : Join the plots into one file, one sweep each.\n",
      "\t\t                 Example: out.raw -> out1.raw, out2.raw ...\n",
      "\n  Example\n\tTracemill.exe -p batch.raw plot.raw\n",
      "\n  Example\n\tTracemill.exe -poaj sweep.raw stepped.raw\n"}},
    {'t',
     {"\n  Conversion of tabulated data to binary/ASCII raw file file format.\n"
      "  -----------------------------------------------------------------\n",
      "\n  Usage\n    Tracemill.exe -t[o][a|b|][z] source dest [sweepNo] ..\n",
      "                         Default is 1 if no number is given\n",
      "\n\n  Example\n\tTracemill.exe -toa limits.txt limits.raw \n",
      "\n\nTransient Analysis\n",
      "Offset:   0.0000000000000000e+000\n",
      " 3 I(R1)   device_current\n",
      " 1.198373e-003 7.530538e-003 6.235998e-005 7.468177e-008\n",
      "\n\nDC-Sweep\n",
      "Plotname: DC transfer characteristic\n",
      "No. Points:       1000\n",
      " 5.000000e-001 3.021287e-001 1.978713e-006\n",
      "\n\nAC Analysis: data pairs of real_value,imag_value\n",
      "Flags: complex forward log\n",
      "No. Points:           1000\n",
      " 1.00000e-001 9.90602e-001, -6.18974e-002 9.39800e-008, 6.18974e-007\n"}},
    {'x',
     {"\n  Export data from raw file\n  --------------------------\n",
      "\n  Usage:\n   Tracemill.exe\n",
      "\t  Option 's' : Write each sweep into a different file.\n"
      "\t\t           File name contains the sweep number\n",
      "                   preprocessed(equalized) with \"tracemill -e\".\n",
      "                   Example: Floating point 7 digits resolution -> \"%15.7e\"\n",
      "infoFmt actSweepNr NrOfSweepSteps NrOfDataColumns totalNrOfSweeps transposeFlag\n"
      "\n"
      "      sig1         The wildcard character * means extract all variables\n",
      "  Example: .TRAN simulation\n"
      "    Tracemill.exe -xo0 my.raw plot.plt \"%14.6e\"  \",\" \"\" *\n",
      "  Example: .AC simulation\n"
      "    Tracemill.exe -xdp my.raw plot.plt \"%14.6e\"  \" \" \"\" 0 3 4 7\"\n",
      "  Tracemill.exe -xot1dp my.raw plot.plt \"%14.6e\" \" \" \"\" frequency V(out) V(in)\n",
      "    Tracemill.exe -xi my.raw plot.plt \"%14.6e\"  \"\" \"\" 0 4 3\n",
      "\n\n    Example: Spice raw file with 3 sweeps\n    -------------------------------------\n"
      "tracemill.exe -xo7d stepac.raw  stepac_exp.plt\n"
      "             \"%14.6e\"  \", \"  \"#SW\"  0  1 V(out) 2\n",
      "  #InfoLines: 14\n",
      "  #Values:\n"}},
};

TEST(HelpPages, PrintExactLinesInOrder) {
  // The trace adds the page letter to a failure, which would otherwise name just the helper's line
  // and the missing text.
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(std::string("page letter ") + c.letter);
    ExpectLinesInOrder(HelpPageText(c.letter), c.lines);
  }
}

TEST(HelpPages, EveryPageStartsWithAnEmptyLineAndEndsWithALineEnd) {
  for (char letter : std::string_view("aceghimnptux")) {
    SCOPED_TRACE(std::string("page letter ") + letter);
    const std::string text = HelpPageText(letter);
    // Calling front() or back() on an empty string is undefined, so this check is fatal. Two
    // characters are required so that a lone "\n" cannot pass as both the opening empty line and
    // the closing line end.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.front(), '\n');
    EXPECT_EQ(text.back(), '\n');
  }
}

TEST(HelpPages, UsagePageIsTheOneThatPrintUsagePrints) {
  EXPECT_EQ(HelpPageText('u'), UsagePageText());
  // The count includes empty lines, and the leading line end is a piece of its own. The temporary
  // string lives until the end of the full expression, so the views are still valid when size() is
  // taken.
  EXPECT_EQ(SplitLines(UsagePageText()).size(), 32u);  // 31 lines, line 3 holds two line ends
}

TEST(HelpPages, LettersWithoutAPageGiveNoText) {
  // The capitals A, H and U show that the lookup does not fold case: 'a', 'h' and 'u' have pages.
  // A letter that gains a page must leave this list.
  for (char letter : std::string_view("bdjkloqrsvwyzAHU-?")) {
    EXPECT_EQ(HelpPageText(letter), "") << letter;
  }
  // Checked apart from the loop because a string_view built from a literal ends at the first null
  // character and could not carry it.
  EXPECT_EQ(HelpPageText('\0'), "");
}

TEST(HelpPages, FormatsPrintWithASinglePercentSign) {
  const std::string text = HelpPageText('x');
  // These two searches prove that the percent signs are there at all; the loop below would also
  // pass on a page that had lost them.
  EXPECT_NE(text.find("\"%14.6e\""), std::string::npos);
  EXPECT_NE(text.find("\"%15.7e\""), std::string::npos);
  for (char letter : std::string_view("aceghimnptux")) {
    EXPECT_EQ(HelpPageText(letter).find("%%"), std::string::npos) << letter;
  }
}

// The n-merge page prints the merge page's seven option lines under its own
// syntax line.
TEST(HelpPages, MergePagesShareTheirOptionLines) {
  // Returns the seven lines after the first line that begins with the given syntax text, or an
  // empty vector if there is none. The result still points into the text passed in, not into the
  // local vector of lines.
  auto options_after = [](const std::string& text, std::string_view syntax_start) {
    const std::vector<std::string_view> lines = SplitLines(text);
    // Seven lines must follow line i. With 8 lines only i = 0 is tried and the copy ends exactly
    // at lines.end(). Writing size() - 7 instead would wrap around for a shorter text.
    for (std::size_t i = 0; i + 7 < lines.size(); ++i) {
      if (lines[i].starts_with(syntax_start)) {
        return std::vector<std::string_view>(lines.begin() + i + 1, lines.begin() + i + 8);
      }
    }
    return std::vector<std::string_view>();
  };
  // Both pages are kept in named strings because the option lines compared below are views into
  // them.
  const std::string merge = HelpPageText('m');
  const std::string nmerge = HelpPageText('n');
  const auto merge_options = options_after(merge, "   Tracemill.exe -m[o]");
  // Fatal, since front() and back() below need a non-empty vector; it also reports a syntax line
  // that was not found.
  ASSERT_EQ(merge_options.size(), 7u);
  EXPECT_EQ(merge_options.front(), "          Option 'o'   : Overwrite an existing output file.\n");
  EXPECT_EQ(merge_options.back(), "\t\t                 'b'inary is assumed as default if none is set.\n");
  // Compares the characters of each line, blanks, tabs and line ends included, so a change to an
  // option line on one page alone fails here.
  EXPECT_EQ(options_after(nmerge, "   Tracemill.exe -n[o]"), merge_options);
}

// Passages written in the program's own words are indented by two blanks
// (or stand after a tab); only the text-to-raw page's sample files and the
// export page's long lines are set flush left.
TEST(HelpPages, OwnWordsAreIndented) {
  // The usage page 'u' is left out as well, because its "Usage: " heading stands flush left.
  for (char letter : std::string_view("aceghimnp")) {
    const std::string text = HelpPageText(letter);
    for (std::string_view line : SplitLines(text)) {
      // An empty line has no indent to check. A line of two blanks is not skipped, but passes the
      // test below.
      if (line == "\n") continue;
      EXPECT_TRUE(line.starts_with("  ") || line.starts_with("\t")) << letter << ": " << line;
    }
  }
}

TEST(HelpPages, AboutPageNamesItsPeopleAndAddresses) {
  const std::string text = HelpPageText('a');
  ExpectLinesInOrder(text, {"  About this program.\n"});
  // These searches ask only that each passage occurs somewhere, in any order and not as a whole
  // line, so the wording around it may change.
  EXPECT_NE(text.find("written by "), std::string::npos);
  EXPECT_NE(text.find("Voltrix/Gridcad"), std::string::npos);
  EXPECT_NE(text.find("thanks to "), std::string::npos);
  EXPECT_NE(text.find("https://"), std::string::npos);
  EXPECT_NE(text.find("@example.org"), std::string::npos);
  // Fixes the very end of the page, including the line of two blanks before the closing words;
  // stripping trailing blanks from the page text would break this.
  EXPECT_TRUE(text.ends_with("\n  \n  Enjoy it!\n"));
}

}  // namespace
}  // namespace tracemill
