// The help pages, each a table of lines as the console shows them.
//
// Pages that share passages (the interpolation notes of equalize, merge and
// n-merge; the option lines of merge and n-merge) name the shared table in
// their list instead of repeating its lines.
#include "cli/help_pages.h"

#include <string_view>

#include "cli/page_text.h"

namespace tracemill {

namespace {

// ---------------------------------------------------------------------------
// Help index

constexpr std::string_view kHelpIndexPage[] = {
    "\n",
    "  Help\n",
    "  ----\n",
    "\n",
    "  Usage:\n",
    "    Tracemill.exe -h[]\n",
    "       []   : The command character  a|c|e|h|i|m|n|t|x|z\n",
    "\n",
    "      -ha   : About this program.\n",
    "      -hc   : Convert binary to ASCII.\n",
    "      -he   : Equalize step size.\n",
    "      -hh   : Just this message.\n",
    "      -hi   : Info about a raw file.\n",
    "      -hm   : Merge two raw files.\n",
    "      -hn   : NMerge two raw files.\n",
    "      -ht   : Convert text file to raw data file.\n",
    "      -hx   : Export data.\n",
    "      -hz   : tracemill -hz >> help.txt   Prints all help to file\n",
};

// ---------------------------------------------------------------------------
// About page

// Names and addresses shown on the about page, kept in this one place.
struct AboutSettings {
  // The fields stand in the order in which kAbout names them, because C++ accepts designated
  // initializers only in declaration order; moving a field here means moving its line there too. A
  // field left out there would be an empty view and leave a gap in its line of the page.
  std::string_view author;
  // Shown once, in the line of thanks. The fixed pieces around it, "  Many thanks to " and " of ",
  // bring the blanks on both sides, so the value has none at its ends.
  std::string_view thanked_person;
  // Stands in two places of kAboutPage, the line of thanks and the statement of independence, so
  // one change here reaches both. A blank follows it in the first and a full stop in the second;
  // both belong to the next entry, which is why the value ends in neither.
  std::string_view maker;
  // Has a line to itself, made of three entries: two blanks, this value and "\n". The indent is in
  // the page and not in the value.
  std::string_view download_site;
  // Follows the fixed piece "  on the web:  " and is closed by an entry "\n". A line break inside
  // the value would put the rest of it at the left edge, without the indent of two blanks.
  std::string_view group_link;
  // Ends the sentence that the line of group_link goes on with ("or by e-mail"), so the wording of
  // the two lines has to be changed together.
  std::string_view email;
};

// Must be constexpr and stand above kAboutPage, whose constant initializer copies these views. A
// view is a pointer and a length, not the text itself; that works here because string literals
// live for the whole run, while a string built at run time could not be used. The values carry no
// "\n": the author line, for instance, is three entries, the lead-in, the value and ".\n", so the
// number of entries in the page is larger than its number of lines.
constexpr AboutSettings kAbout = {
    .author = "Robin Sample",
    .thanked_person = "Kim Placeholder",
    .maker = "Example Circuit Tools",
    .download_site = "https://www.example.com/voltrix/download",
    .group_link = "https://groups.example.org/voltrix-users",
    .email = "tracemill@example.org",
};

// The entries that name a setting are pieces of a line; the line goes on in
// the entries after them up to its "\n".
constexpr std::string_view kAboutPage[] = {
    "\n",
    "  About this program.\n",
    "  -------------------\n",
    "\n",
    "  This program was written by ", kAbout.author, ".\n",
    "  It was tested with Voltrix/Gridcad.\n",
    "  Many thanks to ", kAbout.thanked_person, " of ", kAbout.maker,
    " for the simulator\n",
    "  and for his support.\n",
    "  Voltrix/Gridcad can be downloaded from the web site of its maker:\n",
    "  ", kAbout.download_site, "\n",
    "\n",
    "  A change of the raw file format can make this program crash, and there\n",
    "  is no guarantee how long the simulator will go on using this format.\n",
    "  I hope that these features will find their way into a future release\n",
    "  of the simulator.\n",
    "\n",
    "  This program is freeware, free of charge. It was developed\n",
    "  independently of ", kAbout.maker, ".\n",
    "  There is no guarantee that the generated data files are free of errors.\n",
    "  Support is provided by the author of this program.\n",
    "\n",
    "  You can reach the author in the Voltrix/Gridcad discussion group\n",
    "  on the web:  ", kAbout.group_link, "\n",
    "  or by e-mail: ", kAbout.email, "\n",
    "  \n",
    "  Enjoy it!\n",
};

// ---------------------------------------------------------------------------
// Convert page

constexpr std::string_view kConvertPage[] = {
    "\n",
    "  Conversion between binary raw file and ASCII raw file format.\n",
    "  -------------------------------------------------------------\n",
    "  This command converts and copies a raw data file either to a file with\n",
    "  ASCII data or to a file with binary data. Further options add the plot\n",
    "  offset to the x-axis and split swept-parameter simulations into single\n",
    "  runs, each stored in a separate raw file.\n",
    "\n",
    "  Usage\n",
    "    Tracemill.exe -c[o][a|b][z][s] source destination\n",
    "          Option 'o'   : Overwrite an existing output file.\n",
    "\t\t  Option 'a|b' : Output data format is 'a'SCII or 'b'inary.\n",
    "                         If none of these two options is given,\n",
    "                         output data format is binary.\n",
    "\t\t  Option 'z'   : Add x-axis offset to x-axis, zero offset.\n",
    "\t\t  Option 's'   : Write each sweep into a different file.\n",
    "\t\t                 File name contains the sweep number\n",
    "\t\t                 Example: out.raw -> out1.raw, out2.raw ...\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -c mybin.raw myascii.raw\n",
    "\t        -c is the same as -cb: the output data are binary.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -ca myxy.raw mybin.raw\n",
    "\t        -ca: the output data are ASCII.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -cbz myxy.raw mybin.raw\n",
    "\t        z: the offset is added to the x-axis, then set to zero.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -cbzs myxy.raw mybin.raw\n",
    "\t        z as before, b: binary data, s: one file for each sweep run\n",
    "\t        of the simulation.\n",
    "\n",
};

// ---------------------------------------------------------------------------
// Notes shared by the equalize, merge, n-merge and export pages

constexpr std::string_view kInterpolationNote[] = {
    "  The command interpolates linearly or by vector interpolation. Vector\n",
    "  interpolation concerns complex data only (.AC analysis); it has no\n",
    "  influence on real data (.TRAN, .DC).\n",
};

// Shared by the equalize, merge and n-merge pages, the ones that compute values between stored
// points. The reason behind the advice: for a smooth signal the error of linear interpolation
// grows with the square of the distance between the points, so half the step size leaves about a
// quarter of the error. The table has no blank line of its own and carries on the paragraph of the
// table before it.
constexpr std::string_view kStepSizeNote[] = {
    "  A small minimum step size in the simulation reduces the interpolation\n",
    "  errors.\n",
};

// Used by four pages: equalize, merge, n-merge and export. The words speak of merging and
// equalizing only, yet they matter to export as well, because its option 't' asks for transient
// files that were equalized first. A change of wording here has to read well on all four pages,
// and after a different table on export, where it follows the introduction directly.
constexpr std::string_view kCompressionAdvice[] = {
    "  Advice: switch off compression in transient simulations whose raw files\n",
    "  are to be merged or equalized (the switch is in the control panel of\n",
    "  Voltrix/Gridcad).\n",
};

// Ends the run of shared notes on the equalize, merge and n-merge pages; what follows it there
// opens with an empty line, so none is needed here. The size of a raw file goes with points times
// variables: a run of 24 variables that saves only 6 of them keeps roughly a quarter of its data.
constexpr std::string_view kSaveNote[] = {
    "  The simulator's .SAVE command makes raw files much smaller.\n",
};

// ---------------------------------------------------------------------------
// Equalize page

constexpr std::string_view kEqualizeIntro[] = {
    "\n",
    "  Equalize stepsize of a Voltrix raw file.\n",
    "  ----------------------------------------\n",
    "  This command writes a new raw file with a chosen number of data points\n",
    "  at equal step size. This helps later external processing, e.g. an FFT.\n",
    "  Background: in transient (.TRAN) simulations the simulator chooses the\n",
    "  time steps itself. Only a minimum time step can be set, and the steps\n",
    "  get smaller where the signals are busy.\n",
};

// Belongs to the equalize page alone, and stands between two shared notes, so it neither starts
// nor ends with an empty line. What holding a value means: if the simulation ends at 0.99 ms and
// the new axis runs to 1 ms, the points after 0.99 ms repeat the last simulated values. They form
// a flat end, which a reader of the output could take for real data.
constexpr std::string_view kEqualizeRange[] = {
    "  Start and end of the x-axis can be given. Where the equalized x-axis\n",
    "  reaches beyond the simulated one, the first or last values are held\n",
    "  (no extrapolation). This happens in transient simulations whose stop\n",
    "  time is not quite reached; a slightly larger stop time avoids it.\n",
};

// The optional arguments are told by their number: by this syntax one argument after stepnum is
// the extension, two are the range, three are both. The pair "" in the first example is an
// argument that is present but empty, and its quotes are escaped because they are part of the
// text. The lines that start with two tabs line up with the others at tab stops of four columns: 8
// + 2 gives the 10 blanks before "Option", 8 + 17 the 25 before the continued text. Tabs and
// blanks should be changed with that in mind.
constexpr std::string_view kEqualizeUsage[] = {
    "\n",
    "  General usage:\n",
    "    Tracemill.exe -e[o][l|v][a|b] source dest stepnum [varext] [xstart xend]\n",
    "          Option 'o'   : Overwrite an existing output file.\n",
    "          Option 'l|v' : Use 'l'inear or 'v'ector interpolation.\n",
    "                         If none of these two options is given,\n",
    "                         vector interpolation will be used.\n",
    "                         The 'v' option should be used for .AC analysis.\n",
    "\t\t  Option 'a'   : Output data format is ASCII.\n",
    "\t\t                 'b'inary is assumed as default if none is set.\n",
    "          Optional a variable names extension can be specified.\n",
    "          Optional a x-axis start and end value can be specified.\n",
    "\n",
    "  Example: 1001 points, nothing is added to the variable names.\n",
    "    Tracemill.exe -e my.raw myeq.raw 1001 \"\"\n",
    "          In the simulator the variables of myeq.raw keep their names.\n",
    "          Vector interpolation is used: -e is the same as -ev.\n",
    "\n",
    "  Example: 1001 points, \"_e\" is added to the variable names.\n",
    "    Tracemill.exe -e my.raw myeq.raw 1001 \"_e\"\n",
    "          The variables get new names: V(out) is shown as V(out_e).\n",
    "\n",
    "  Example: \n",
    "    Tracemill.exe -el my.raw myeq.raw 1001 \"_e\"\n",
    "          As before, but -el forces linear interpolation in .AC analysis.\n",
    "          Without complex data linear interpolation is always used.\n",
    "\n",
    "  Example: \n",
    "    Tracemill.exe -ea my.raw myeq.raw 1001 \"_e\" 2.5e0 5.5e0\n",
    "          The variable names are extended with \"_e\", the x-axis of the\n",
    "          output runs from 2.5 to 5.5, and -ea gives ASCII output.\n",
};

// ---------------------------------------------------------------------------
// Info page

constexpr std::string_view kInfoPage[] = {
    "\n",
    "  Info about a file\n",
    "  -----------------\n",
    "  This command prints the simulation properties of a raw file. Most of\n",
    "  them are taken from its head lines, which are ASCII text that a text\n",
    "  editor shows as well. The bulk of a raw file is the variable values,\n",
    "  normally stored as binary numbers. ASCII data can be chosen in the\n",
    "  simulator's control panel (compression menu), which normally makes no\n",
    "  sense, because the file becomes four times larger.\n",
    "\n",
    "  Usage:\n",
    "  \tTracemill.exe -i[v] source\n",
    "          Option 'v'   : List the variables after the report, one line\n",
    "                         each: number, name and type. Export takes\n",
    "                         either the number or the name.\n",
    "\n",
    "  Example:\n",
    "    Tracemill.exe -i my.raw\n",
    "\n",
    "      Result:\n",
    "         File Name: my.raw \n",
    "\n",
    "         Title: * C:\\Projects\\amplifier\\amp.cir\n",
    "         Date: Thu Feb 19 16:40:03 2004\n",
    "         Plotname: Transient Analysis\n",
    "         Flags: real forward\n",
    "         No. Variables         : 24\n",
    "         No. Points            : 434\n",
    "         Offset                : 0.00000000000000e+000\n",
    "         Start x-axis value    : 0.00000000000000e+000\n",
    "         End   x-axis value    : 1.00000000000000e-004\n",
    "         Num. of x-axis sweeps : 1\n",
    "         ASCII DATA\n",
    "\n",
    "  Example:\n",
    "    Tracemill.exe -iv my.raw\n",
    "\n",
    "      Result: the lines above, then\n",
    "         VARIABLES:\n",
    "          0 time time\n",
    "          1 V(in) voltage\n",
    "          2 V(out) voltage\n",
    "         ...........................\n",
};

// ---------------------------------------------------------------------------
// Merge and n-merge pages

constexpr std::string_view kMergeTitle[] = {
    "\n",
    "  Merge data of two raw files\n",
    "  ---------------------------\n",
};

// Replaces kMergeTitle on the n-merge page. It starts with the empty line that sets the page off
// from the banner printed before it, and ends without one, since kMergePurpose follows as the
// first paragraph under the title.
constexpr std::string_view kNMergeTitle[] = {
    "\n",
    "  N-Merge data of two raw files\n",
    "  ----------------------------\n",
};

// Stands on both merge pages, so it may say only what holds for both commands. How many points the
// output gets is where they differ, and that is left to kMergeSize and kNMergeSize, one of which
// comes directly after it.
constexpr std::string_view kMergePurpose[] = {
    "  Merging two raw files allows a direct comparison of two totally\n",
    "  different circuit simulations in one graphical window. It can also add\n",
    "  limit curves. The two files may hold different numbers of simulation\n",
    "  steps.\n",
};

// For the merge page only. The factor of two comes from rows and columns growing together: two
// files of N points and V variables hold about 2NV values; if no x values coincide, the output has
// 2N points, each with the variables of both files, about 2V, which makes 4NV values. Where x
// values do coincide they share a row, so files with the same x-axis come out near 2NV, the plain
// sum.
constexpr std::string_view kMergeSize[] = {
    "  The output file can grow to twice the sum of both files, especially\n",
    "  with transient simulations whose x values never coincide, because new\n",
    "  values are computed for every x value of each file.\n",
};

// The n-merge counterpart of kMergeSize, in the same place on its page. With N points in the first
// file and V variables in each, the output holds about N times 2V values however many points the
// second file has. Swapping the two sources therefore changes the size: with 1000 points in one
// file and 50000 in the other, the output has 1000 rows or 50000, depending on which file is named
// first.
constexpr std::string_view kNMergeSize[] = {
    "  The size of the output file depends mainly on the number of simulation\n",
    "  steps of the first file, because values are computed only for every\n",
    "  time or frequency value of the first file. This keeps data files small,\n",
    "  especially with transient simulations.\n",
};

// Differs from kNMergeSyntax in the command letter alone; an argument added to both commands has
// to be entered in both tables. The option letters shown here are explained by kMergeOptionLines,
// which has no heading of its own and therefore has to follow this table directly. The quotes
// around ext1 and ext2 remind the reader that an extension may be empty and must still be typed.
constexpr std::string_view kMergeSyntax[] = {
    "\n",
    "  General usage:\n",
    "   Tracemill.exe -m[o][l|v][a|b] source1 source2 destination \"ext1\" \"ext2\"\n",
};

// Kept apart from kMergeSyntax because the letter stands in the middle of a literal, while the
// option lines below it name no command and can be shared. The order of source1 and source2
// matters more here than for merge, as the first one supplies the x values of the output.
constexpr std::string_view kNMergeSyntax[] = {
    "\n",
    "  General usage:\n",
    "   Tracemill.exe -n[o][l|v][a|b] source1 source2 destination \"ext1\" \"ext2\"\n",
};

// The option lines under the syntax line of both merge pages.
constexpr std::string_view kMergeOptionLines[] = {
    "          Option 'o'   : Overwrite an existing output file.\n",
    "          Option 'l|v' : Use 'l'inear or 'v'ector interpolation.\n",
    "                         If none of these two options is given,\n",
    "                         vector interpolation will be used.\n",
    "                         The 'v' option should be used for .AC analysis.\n",
    "\t\t  Option 'a'   : Output data format is ASCII.\n",
    "\t\t                 'b'inary is assumed as default if none is set.\n",
};

// The four calls build on each other, so their order matters: "As before" in the third points back
// to the second. Both extensions are always typed, because the arguments are told apart by
// position: in the call with "" and "_" the empty text is argv[5] and the underscore argv[6], and
// without the quotes the underscore would move to the place of the first extension. The extension
// goes inside the parentheses, so V(out) with _1 becomes V(out_1) and not V(out)_1. Options may be
// joined, as in -moa: o to overwrite, a for ASCII.
constexpr std::string_view kMergeExamples[] = {
    "\n",
    "  Example 1: _1 and _2 are added to the variable names.\n",
    "     Tracemill.exe -m in1.raw in2.raw out.raw \"_1\" \"_2\"\n",
    "          In the simulator all names from in1.raw are extended by _1,\n",
    "          e.g. V(out_1), and all names from in2.raw by _2, e.g. V(out_2).\n",
    "          Vector interpolation is used: -m is the same as -mv.\n",
    "\n",
    "     Tracemill.exe -m in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          The names of in1.raw stay unchanged in out.raw; those of\n",
    "          in2.raw are extended, e.g. V(out_).\n",
    "\n",
    "     Tracemill.exe -ml in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          As before, but -ml forces linear interpolation in .AC analysis.\n",
    "          Without complex data linear interpolation is always used.\n",
    "\n",
    "     Tracemill.exe -moa in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          The letter a gives ASCII output.\n",
};

// The same four calls as in kMergeExamples with the letter n. They are repeated instead of shared
// because the letter occurs inside the command lines and also in the explanations, such as "-n is
// the same as -nv". A change to the rules for extensions or defaults has to be made in both
// tables, or the two pages will contradict each other while their option lines still agree.
constexpr std::string_view kNMergeExamples[] = {
    "\n",
    "  Example 1: _1 and _2 are added to the variable names.\n",
    "     Tracemill.exe -n in1.raw in2.raw out.raw \"_1\" \"_2\"\n",
    "          In the simulator all names from in1.raw are extended by _1,\n",
    "          e.g. V(out_1), and all names from in2.raw by _2, e.g. V(out_2).\n",
    "          Vector interpolation is used: -n is the same as -nv.\n",
    "\n",
    "     Tracemill.exe -n in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          The names of in1.raw stay unchanged in out.raw; those of\n",
    "          in2.raw are extended, e.g. V(out_).\n",
    "\n",
    "     Tracemill.exe -nl in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          As before, but -nl forces linear interpolation in .AC analysis.\n",
    "          Without complex data linear interpolation is always used.\n",
    "\n",
    "     Tracemill.exe -noa in1.raw in2.raw out.raw \"\" \"_\"\n",
    "          The letter a gives ASCII output.\n",
};

// ---------------------------------------------------------------------------
// Plots page

constexpr std::string_view kPlotsPage[] = {
    "\n",
    "  Split or join the plots of a raw file.\n",
    "  --------------------------------------\n",
    "  A raw file can hold several plots one after another, each a complete\n",
    "  header followed by its own data: one plot per analysis of a batch run,\n",
    "  one plot per run of a loop that sweeps a parameter, or one per step of\n",
    "  a stepped run. The other commands read the first plot and name the\n",
    "  number of plots; 'Tracemill.exe -i' lists them. This command writes\n",
    "  every plot into a raw file of its own, or joins the plots of a sweep\n",
    "  into one raw file that holds each of them as one sweep.\n",
    "\n",
    "  Usage\n",
    "    Tracemill.exe -p[o][a|b][j] source destination\n",
    "          Option 'o'   : Overwrite an existing output file.\n",
    "\t\t  Option 'a|b' : Output data format is 'a'SCII or 'b'inary.\n",
    "                         If none of these two options is given,\n",
    "                         output data format is binary.\n",
    "\t\t  Option 'j'   : Join the plots into one file, one sweep each.\n",
    "\t\t                 A plot joins when its variables are those of\n",
    "\t\t                 plot 1 and its x-axis starts where plot 1's\n",
    "\t\t                 does; every other plot is skipped.\n",
    "\t\t  Without 'j'  : Write each plot into a different file.\n",
    "\t\t                 File name contains the plot number\n",
    "\t\t                 Example: out.raw -> out1.raw, out2.raw ...\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -p batch.raw plot.raw\n",
    "\t        plot1.raw, plot2.raw, ...: one binary raw file for each plot,\n",
    "\t        the same file that -c writes of that plot alone.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -poaj sweep.raw stepped.raw\n",
    "\t        j: the runs of a sweep become the sweeps of one file, which\n",
    "\t        the equalize and export commands take sweep by sweep;\n",
    "\t        a: ASCII data, o: an existing stepped.raw is overwritten.\n",
    "\n",
};

// ---------------------------------------------------------------------------
// Look page

constexpr std::string_view kLookPage[] = {
    "\n",
    "  A picture of signals of a raw file.\n",
    "  -----------------------------------\n",
    "  Draws the chosen signals against the x-axis into an SVG file, which\n",
    "  any web browser shows. The file is read as the other commands read\n",
    "  it, one point at a time, so that a file of any size is drawn in\n",
    "  memory that does not grow with it. Every pixel column shows the\n",
    "  least and the greatest value that falls into it, so that a single\n",
    "  spike among many points still shows.\n",
    "  Signals of one unit share a panel, each unit has a panel of its own\n",
    "  on the same x-axis; a complex signal is drawn as its magnitude in dB\n",
    "  and its phase in degrees; every sweep of a stepped run is a trace of\n",
    "  its own ('sweep 1', 'sweep 2', ...). An AC analysis has a logarithmic\n",
    "  x-axis. The x offset is not folded in.\n",
    "\n",
    "  Usage\n",
    "    Tracemill.exe -g[o][N] source destination signal [signal ...]\n",
    "          Option 'o'   : Overwrite an existing output file.\n",
    "\t\t  Digits N     : Draw plot N of a file of several plots;\n",
    "\t\t                 plot 1 when none are given.\n",
    "\t\t  destination  : The SVG file; '-' writes it to standard output,\n",
    "\t\t                 and every message of the run to standard error.\n",
    "\t\t  signal       : A variable's name or number, as for -x; '*'\n",
    "\t\t                 draws every variable after the x-axis.\n",
    "\t\t  The picture is 1200x600 pixels, or the size that the\n",
    "\t\t  environment variable TRACEMILL_PLOT_SIZE gives (such as\n",
    "\t\t  TRACEMILL_PLOT_SIZE=1600x900).\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -g tran.raw out.svg V(in) V(out)\n",
    "\t        out.svg: V(in) and V(out) in one panel, against time.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -go3 batch.raw plot3.svg 2\n",
    "\t        3: variable 2 of the third plot of batch.raw;\n",
    "\t        o: an existing plot3.svg is overwritten.\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -g big.raw - V(out) > v.svg\n",
    "\t        -: the picture on standard output, the messages on\n",
    "\t        standard error.\n",
    "\n",
};

// ---------------------------------------------------------------------------
// Text-to-raw page

constexpr std::string_view kTextToRawPage[] = {
    "\n",
    "  Conversion of tabulated data to binary/ASCII raw file file format.\n",
    "  -----------------------------------------------------------------\n",
    "  This command converts and copies a text data file to a raw file with\n",
    "  ASCII data or binary data. The raw file can then be viewed in VOLTRIX\n",
    "  like a normal simulation result, or processed further, e.g. by merge\n",
    "  or n-merge.\n",
    "  The parameter sweepNo writes the data several times. This is convenient\n",
    "  for a stepped simulation that needs the same data for every sweep.\n",
    "  An offset can be added to the x-axis numbers; this is required when the\n",
    "  input holds negative times.\n",
    "  The source must hold a standard raw file header followed by the data\n",
    "  table. The table is converted to the raw format in the destination, and\n",
    "  the header of the input becomes the header of the output.\n",
    "\n",
    "  Usage\n",
    "    Tracemill.exe -t[o][a|b|][z] source dest [sweepNo] ..\n",
    "          Option 'o'   : Overwrite an existing output file.\n",
    "          Option 'a|b' : Output data format is 'a'SCII or 'b'inary.\n",
    "                         If none of these two options is given,\n",
    "                         output data format is binary.\n",
    "          Option 'z'   : Add x-axis offset to x-axis, zero offset.\n",
    "                         The value is in the header behind 'Offset:'\n",
    "          sweepNo      : Number of sweeps with the same data\n",
    "                         Default is 1 if no number is given\n",
    "\n",
    "\n",
    "  Example\n",
    "\tTracemill.exe -toa limits.txt limits.raw \n",
    "\t        o overwrites an existing output file, a gives ASCII data.\n",
    "\n",
    "\n",
    "The input file must have the standard header of a raw file, starting with\n",
    "the title line and ending with the line \"Values:\". The number behind\n",
    "\"Offset:\" is used with the option z. The data are the lines after\n",
    "\"Values:\". Data for AC raw files must be written as real,imag pairs.\n",
    "Some example input files follow.\n",
    "\n",
    "\n",
    "Transient Analysis\n",
    "------------------\n",
    "Title: * C:\\Projects\\limits\\limits.cir\n",
    "Date: Tue Mar 02 14:21:05 2004\n",
    "Plotname: Transient Analysis\n",
    "Flags: real forward\n",
    "No. Variables: 4\n",
    "No. Points:    2000\n",
    "Offset:   0.0000000000000000e+000\n",
    "Command: Voltrix/Gridcad circuit simulator\n",
    "Variables:\n",
    " 0 time time\n",
    " 1 V(in)   voltage\n",
    " 2 V(out)  voltage\n",
    " 3 I(R1)   device_current\n",
    "Values:\n",
    " 0.000000e+000 0.000000e+000 0.000000e+000 0.000000e+000\n",
    " 1.198373e-003 7.530538e-003 6.235998e-005 7.468177e-008\n",
    " 2.396746e-003 1.506072e-002 2.493921e-004 1.481133e-007\n",
    "........................................................\n",
    "\n",
    "\n",
    "DC-Sweep\n",
    "--------\n",
    "Title: * C:\\Projects\\limits\\limits.cir\n",
    "Date: Tue Mar 02 14:25:41 2004\n",
    "Plotname: DC transfer characteristic\n",
    "Flags: real forward\n",
    "No. Variables: 3\n",
    "No. Points:       1000\n",
    "Offset:   0.0000000000000000e+000\n",
    "Command: Voltrix/Gridcad circuit simulator\n",
    "Variables:\n",
    " 0 v1      voltage\n",
    " 1 V(out)  voltage\n",
    " 2 I(R1)   device_current\n",
    "Values:\n",
    " 5.000000e-001 3.021287e-001 1.978713e-006\n",
    " 5.100000e-001 3.048215e-001 2.051785e-006\n",
    " 5.200000e-001 3.074590e-001 2.125410e-006\n",
    "..........................................\n",
    "\n",
    "\n",
    "AC Analysis: data pairs of real_value,imag_value\n",
    "------------------------------------------------\n",
    "Title: * C:\\Projects\\limits\\limits.cir\n",
    "Date: Tue Mar 02 14:30:17 2004\n",
    "Plotname: AC Analysis\n",
    "Flags: complex forward log\n",
    "No. Variables: 3\n",
    "No. Points:           1000\n",
    "Offset:   0.0000000000000000e+000\n",
    "Command: Voltrix/Gridcad circuit simulator\n",
    "Variables:\n",
    " 0 frequency frequency\n",
    " 1 V(out)    voltage\n",
    " 2 I(R1)     device_current\n",
    "Values:\n",
    " 1.00000e-001 9.90602e-001, -6.18974e-002 9.39800e-008, 6.18974e-007\n",
    " 1.02329e-001 9.90158e-001, -6.33339e-002 9.84200e-008, 6.33339e-007\n",
    " 1.04713e-001 9.89694e-001, -6.48032e-002 1.03060e-007, 6.48032e-007\n",
    "....................................................................\n",
};

// ---------------------------------------------------------------------------
// Export page

constexpr std::string_view kExportIntro[] = {
    "\n",
    "  Export data from raw file\n",
    "  --------------------------\n",
    "  This command retrieves the selected signals from a simulation raw file\n",
    "  and stores them column formatted in a new file. Post-processing then\n",
    "  needs no knowledge of the raw file format, and the columns can be\n",
    "  copied into a graphic, math or spreadsheet program.\n",
    "  Swept-parameter simulations can be split into single runs stored in\n",
    "  separate files, or transposed to parallel columns.\n",
};

// The digit nn is a sum of 1 (head lines), 2 (a line before each sweep) and 4 (automation rows),
// so 5 is 1 + 4 and 7 is all three. The 8 extra characters of varfmt are the sign, the leading
// digit, the point and a five-character exponent such as e+000: with 7 decimals that makes 15.
// Percent signs stand single because the table holds the text as it is shown; it is no printf
// format itself and must not be used as one. One tab stands for four columns here too.
constexpr std::string_view kExportUsage[] = {
    "\n",
    "  Usage:\n",
    "   Tracemill.exe\n",
    "      -x[o][s|t][nn][list] src dest varfmt delimfmt infofmt sig1 [sig2] ..\n",
    "\n",
    "      Option 'o' : Overwrite an existing output file.\n",
    "\t  Option 's' : Write each sweep into a different file.\n",
    "\t\t           File name contains the sweep number\n",
    "\t\t           Example: out.plt -> out1.plt, out2.plt ...\n",
    "\t\t           Single swept output files have the greatest flexibility.\n",
    "      Option 't' : A parameter swept raw file will be transposed to parallel\n",
    "                   columns. This requires that all sweeps must have the same\n",
    "                   number of x-axis steps. Thus all .TRAN raw files must be \n",
    "                   preprocessed(equalized) with \"tracemill -e\".\n",
    "                   Graphic programs give greater flexibilty with sweep data\n",
    "                   organized in columns compared to sweep data in sequences.\n",
    "      Option nn \n",
    "            none : The same as '1'.\n",
    "             '0' : Only data values in output file.\n",
    "             '1' : Additional #ASCII file info head lines in output file.\n",
    "             '2' : Additional info line before each sweep run in output file.\n",
    "             '3' : Option '1' + '2'.\n",
    "             '4' : Additional automation info headlines with exactly the same\n",
    "                   number of columns like the data rows. The info is in the\n",
    "                   same order as in option '1'.\n",
    "             '5' : Option '1' + '4' .\n",
    "             '6' : Option '2' + '4' .\n",
    "             '7' : Option '1' + '2' + '4' .\n",
    "                   Options for easiest file import of swept files:\n",
    "                     The most convenient options are 's' or 't' in most cases.\n",
    "                     Other useful options are depending on the graphic program.\n",
    "                     DPLOT 0,(1)  GNUPLOT 0,1,(2)  ORIGIN 0,(1),(2)\n",
    "                     EXCEL, MATLAB, MATHCAD, SCILAB : 0 or 4\n",
    "      list       : Optional 'i' for index followed by any combination of\n",
    "                   'd|a|p|q|r|c' characters\n",
    "                   Default is 'rc' for complex data if list is empty.\n",
    "                   d=dB, a=abs, p=phase, q=phase +/-pi, r=real, c=complex,\n",
    "      src        : name of the input raw file\n",
    "      dest       : name of the output file\n",
    "      varfmt     : C-syntax printf() format string for the data\n",
    "                   Example: Floating point 7 digits resolution -> \"%15.7e\"\n",
    "                   Always specify >=8 char. more as precision. 15 = 7 + 8\n",
    "                   This ensures exact column format if option '4' is used.\n",
    "      delimfmt   : C-syntax printf() format string for the column\n",
    "                   delimiter, e.g \",\" for a ',' delimiter\n",
    "      infofmt    : The info line starts with this string. It precedes each\n",
    "                   sweep data set if option '2' is set.\n",
    "                   Only an empty line is written if infofmt is empty \"\".\n",
    "                   Examples: \"#DATA\" -> #DATA 2 201 4 3 , \"\" -> \"\" \n",
    "                   Structure of sweep info line if option '2': Nr = Number\n",
    "infoFmt actSweepNr NrOfSweepSteps NrOfDataColumns totalNrOfSweeps transposeFlag\n",
    "\n",
    "      sig1         The wildcard character * means extract all variables\n",
};

// The forms multiply the columns. With -xdp and the signals 0 3 4 7, the frequency takes one
// column and each of the three others two, dB and phase, which makes 7; a leading i adds one more
// for the index. That index starts at 0, so 201 points are numbered 0 to 200. The letter i has to
// lead the list, as the usage table gives it, and the remaining letters may be combined freely.
constexpr std::string_view kExportForms[] = {
    "\n",
    "  The list letters after x are needed, and useful, for complex data only.\n",
    "  They select the type of output data: d dB, a magnitude, p total phase,\n",
    "  q quadrant phase (within +/-pi), r real part, c complex value, in any\n",
    "  combination. The chosen forms apply to all variables except the\n",
    "  frequency axis. A leading i adds an index from 0 to the number of data\n",
    "  points minus one.\n",
};

// Each call gives its arguments by position: source, destination, varfmt, delimfmt and infofmt are
// argv[2] to argv[6], and the signals start at argv[7]. That is why infofmt is typed as "" even
// where it has no effect: left out, the first signal would be taken for it. The letters of an
// argument such as -xot1dp are read one by one: o overwrites, t transposes, 1 chooses the head
// lines, d and p the forms. In -xo3 the digit stands for 1 + 2. Signals may be given by index or
// by name.
constexpr std::string_view kExportExamples[] = {
    "\n",
    "  Example: .TRAN simulation\n",
    "    Tracemill.exe -xo0 my.raw plot.plt \"%14.6e\"  \",\" \"\" *\n",
    "  0: only the simulation data are written. *: all variables are written.\n",
    "\n",
    "  Example: .AC simulation\n",
    "    Tracemill.exe -xdp my.raw plot.plt \"%14.6e\"  \" \" \"\" 0 3 4 7\"\n",
    "  -xdp stores dB and phase of all selected variables.\n",
    "  \"%14.6e\" is an engineering format with 6 digits behind the decimal point.\n",
    "  \" \" puts one space after each column.\n",
    "  \"\" has no meaning as long as nn does not include 2.\n",
    "  0 3 4 7 selects the frequency and the variables with the indices 3, 4\n",
    "  and 7, as listed in the raw file. The exact variable names may be given\n",
    "  instead:\n",
    "  Example: .AC simulation, with variable names\n",
    "    Tracemill.exe -xdp my.raw plot.plt \"%14.6e\" \" \" \"\" frequency V(out) V(in)\n",
    "\n",
    "  Example: .AC simulation, with variable names\n",
    "    Tracemill.exe -xsdp my.raw plot.plt \"%14.6e\" \" \" \"\" frequency V(out) V(in)\n",
    "  s writes a new output file for every x-axis sweep.\n",
    "\n",
    "  Example: .AC simulation, with variable names\n",
    "  Tracemill.exe -xot1dp my.raw plot.plt \"%14.6e\" \" \" \"\" frequency V(out) V(in)\n",
    "  t puts the sweeps into columns, 1 selects header mode 1, and the signals\n",
    "  are written in dB and phase.\n",
    "\n",
    "  Example: .TRAN simulation\n",
    "    Tracemill.exe -xo3 my.raw plot.plt \"%14.6e\"  \",\" \"\" 0 4 3\n",
    "  \",\" is a comma delimiter between the columns. o overwrites an existing\n",
    "  output file. 3 writes the info head lines and an info line before each\n",
    "  sweep.\n",
    "\n",
    "  Example: .TRAN simulation\n",
    "    Tracemill.exe -xo4 my.raw plot.plt \"%14.6e\"  \",\" \"\" 0 4 3\n",
    "  4 writes the automation info rows.\n",
    "\n",
    "  Example: .TRAN simulation\n",
    "    Tracemill.exe -xo0 my.raw plot.plt \"%14.6e\"  \",\" \"\" 0 4 3\n",
    "  0 writes only the simulation data.\n",
    "\n",
    "  The i option is less useful in most cases.\n",
    "  Examples with an index column:\n",
    "    Tracemill.exe -xidp my.raw plot.plt \"%14.6e\"  \" \" \"\" 0 3 4 7\n",
    "    Tracemill.exe -xi my.raw plot.plt \"%14.6e\"  \"\" \"\" 0 4 3\n",
    "  The index of each simulated step is printed in the first column.\n",
};

// A stepped AC file exported with every header: the head lines, the
// automation rows and the data with their info lines, as the file holds them.
constexpr std::string_view kExportSweepSample[] = {
    "\n",
    "\n",
    "    Example: Spice raw file with 3 sweeps\n",
    "    -------------------------------------\n",
    "tracemill.exe -xo7d stepac.raw  stepac_exp.plt\n",
    "             \"%14.6e\"  \", \"  \"#SW\"  0  1 V(out) 2\n",
    "\n",
    "       Info head lines (header mode 1):\n",
    "  #Title: * C:\\Projects\\stepac\\stepac.cir\n",
    "  #Date: Wed Mar 10 09:12:44 2004\n",
    "  #Plotname: AC Analysis\n",
    "  #Variables(d): frequency V(in) V(out) V(n008) \n",
    "  #Tracemill: -xo7d\n",
    "  #DataColumns: 4\n",
    "  #InfoLines: 14\n",
    "  #DataRows: 603\n",
    "  #SimSteps: 603\n",
    "  #Sweeps: 3\n",
    "  #SweepDef: 1 201\n",
    "  #SweepDef: 2 201\n",
    "  #SweepDef: 3 201\n",
    "  #Values:\n",
    "\n",
    "       Automation info rows (header mode 4):\n",
    "               4,              0,              0,              0  <- data columns\n",
    "              11,              0,              0,              0  <- automation rows\n",
    "             603,              0,              0,              0  <- data rows\n",
    "             603,              0,              0,              0  <- simulation steps\n",
    "               3,              0,              0,              0  <- sweeps\n",
    "               1,              0,              0,              0  <- sweep number 1\n",
    "             201,              0,              0,              0  <- steps of sweep 1\n",
    "               2,              0,              0,              0  <- sweep number 2\n",
    "             201,              0,              0,              0  <- steps of sweep 2\n",
    "               3,              0,              0,              0  <- sweep number 3\n",
    "             201,              0,              0,              0  <- steps of sweep 3\n",
    "\n",
    "       Exported data, an info line before each sweep (header mode 2):\n",
    "  #SW 1 201 4 3 0    <- info line of sweep run 1\n",
    "   1.000000e+003,  0.000000e+000, -4.321389e-002, -6.020600e+000\n",
    "   1.035142e+003,  0.000000e+000, -4.629561e-002, -6.022914e+000\n",
    "  ...............................................................\n",
    "  ...............................................................\n",
    "  #SW 2 201 4 3 0    <- info line of sweep run 2\n",
    "   1.000000e+003,  0.000000e+000, -1.703334e-001, -6.108735e+000\n",
    "   1.035142e+003,  0.000000e+000, -1.824390e-001, -6.117822e+000\n",
    "  ...............................................................\n",
    "  ...............................................................\n",
    "  #SW 3 201 4 3 0    <- info line of sweep run 3\n",
    "   1.000000e+003,  0.000000e+000, -6.505154e-001, -6.467581e+000\n",
    "   1.035142e+003,  0.000000e+000, -6.956072e-001, -6.502275e+000\n",
    "  ...............................................................\n",
    "  ...............................................................\n",
    "\n",
};

}  // namespace

// ---------------------------------------------------------------------------
// The pages

std::string AboutPage() { return PageText({kAboutPage}); }

// The row of 'h' in the command table points here, so this page is the help of the help command
// itself. The page letters are written out by hand in its table and are not derived from the
// command rows; a change of the rows does not show here by itself.
std::string HelpIndexPage() { return PageText({kHelpIndexPage}); }

// Like the other builders it takes no arguments and returns a new string, the signature that the
// helpPage pointer of a command row requires. What its option z does in numbers: an offset of 2e-3
// and an x value of 1e-3 become the x value 3e-3 and the offset 0, so offset plus x stays the
// same.
std::string ConvertHelpPage() { return PageText({kConvertPage}); }

// Puts its own three tables around four shared ones. Shared text is edited once, in its table, and
// changes on the merge pages at the same time; words meant for this command alone go into the
// introduction, the range or the usage table.
std::string EqualizeHelpPage() {
  // The order of the list is the order on the page. The first six tables read as one text without
  // empty lines between them, and only kEqualizeUsage opens with one. A table inserted among them
  // should therefore have no empty line at its edges, and the usage stays last, so that it is what
  // remains visible on a short screen.
  return PageText({kEqualizeIntro, kInterpolationNote, kEqualizeRange, kStepSizeNote,
                   kCompressionAdvice, kSaveNote, kEqualizeUsage});
}

// The sample output in this table is fixed text and is not produced by the info command. When the
// layout of the report changes, the sample has to be changed by hand, including the list of
// variables that the letter v adds: number, name and type.
std::string InfoHelpPage() { return PageText({kInfoPage}); }

// Made of ten tables, six of which NMergeHelpPage uses too. Only the title, the size, the syntax
// and the examples are its own, and each of these four has a counterpart in the same position on
// the other page.
std::string MergeHelpPage() {
  // kMergePurpose and kMergeSize stay next to each other, since the second qualifies the first.
  // kMergeOptionLines has to come straight after kMergeSyntax: it starts without a heading or an
  // empty line and explains the brackets of the syntax line above it.
  return PageText({kMergeTitle, kMergePurpose, kMergeSize, kInterpolationNote, kStepSizeNote,
                   kCompressionAdvice, kSaveNote, kMergeSyntax, kMergeOptionLines,
                   kMergeExamples});
}

// Mirrors MergeHelpPage table for table, so a note added to one list belongs in the other as well
// unless it concerns the number of output points, the one thing in which the two descriptions
// differ.
std::string NMergeHelpPage() {
  // kNMergeSize is the table to watch when this list is edited from a copy of the other: with
  // kMergeSize in its place the page would still compile and read well, but would promise output
  // values for the x values of both files.
  return PageText({kNMergeTitle, kMergePurpose, kNMergeSize, kInterpolationNote, kStepSizeNote,
                   kCompressionAdvice, kSaveNote, kNMergeSyntax, kMergeOptionLines,
                   kNMergeExamples});
}

// The page describes '-' as destination, which works through the last number in the row of 'g': 3
// is the index of the destination in argv, where the dispatcher looks for "-" before it prints the
// banner. If the order of the arguments changes, the page and that number have to change together.
// Digits are joined in order, so -g12 means plot 12, not plots 1 and 2.
std::string LookHelpPage() { return PageText({kLookPage}); }

// Without j the plot number goes before the file extension: plot.raw as destination gives
// plot1.raw, plot2.raw and so on, and no file plot.raw itself. With j there is one output under
// the given name. The row of this command in the command table uses the letters o, a, b and j, the
// same that the page explains.
std::string PlotsHelpPage() { return PageText({kPlotsPage}); }

// The sample inputs in the table show the rule for a data line: a real file has as many numbers as
// variables, 4 in the transient sample and 3 in the DC one. In the AC sample the frequency is a
// single number and the two signals are pairs, so 3 variables make 1 + 2 * 2 = 5 numbers. With
// sweepNo 3, an input of 2000 lines gives 6000 points.
std::string TextToRawHelpPage() { return PageText({kTextToRawPage}); }

// The longest list of tables after the merge and equalize pages. It borrows one table only, the
// compression advice; the other shared notes are left out because they speak of interpolation and
// file size, and export picks values that are already stored.
std::string ExportHelpPage() {
  // The sample at the end can be checked by counting, and has to be recounted when it is edited.
  // Three sweeps of 201 steps make 603 data rows. The frequency and three signals in dB make 4
  // columns. The 14 info lines are 11 fixed ones and one SweepDef for each sweep; the 11
  // automation rows are 5 fixed ones and two for each sweep. In "#SW 1 201 4 3 0" the numbers are
  // the sweep, its steps, the columns, the number of sweeps and 0 for not transposed.
  return PageText({kExportIntro, kCompressionAdvice, kExportUsage, kExportForms, kExportExamples,
                   kExportSweepSample});
}

}  // namespace tracemill
