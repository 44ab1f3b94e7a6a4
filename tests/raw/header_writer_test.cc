#include "raw/header_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io/byte_io.h"
#include "raw/raw_header.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// `header` (text ending in its marker line) written whole with `edits`.
std::string Written(const std::string& header, const HeaderEdits& edits) {
  TempDir dir;
  WriteFile(dir.File("in"), header);
  {
    ByteReader in;
    EXPECT_TRUE(in.Open(dir.File("in")));
    ByteWriter out;
    EXPECT_TRUE(out.Open(dir.File("out")));
    EXPECT_EQ(CopyHeader(in, out, edits), HeaderEnd::kMarker);
  }
  return ReadFile(dir.File("out"));
}

HeaderEdits Extension(std::string_view extension) {
  HeaderEdits edits;
  edits.extension = extension;
  return edits;
}

// Every line of this header is a corner case of some edit.
constexpr const char* kHeader =
    "Title: real  title\n"
    "\n"
    "Plotname: Transient Analysis\n"
    "Flags: real forward\n"
    "No. Variables:   2\n"
    "No.   Points:    5\n"
    "No. Other: 7\n"
    "Offset:  1e-3\n"
    "Backannotation: u1 6 1\n"
    "Backannotation:\n"
    "   \n"
    "Variables:\n"
    " 0   time  time  grid=3\n"
    "\n"
    " 1   V(out)  voltage  extra\n"
    " 2   Flags: x\n"
    "No. Points: 3\n"
    "Values: trailing\n";

TEST(HeaderWriter, NoEditsWritesEveryLineAsRead) {
  EXPECT_EQ(Written(kHeader, {}), kHeader);
}

TEST(HeaderWriter, EachEditChangesItsLinesAlone) {
  using Changes = std::vector<std::pair<const char*, const char*>>;  // line as read, as written
  struct Case {
    const char* what;
    HeaderEdits edits;
    Changes changes;
  };
  HeaderEdits count;
  count.pointCount = 4200;
  HeaderEdits count_tab = count;
  count_tab.variables = VariableForm::kTabForm;
  HeaderEdits variables;
  variables.variableCount = 9;
  HeaderEdits offset;
  offset.offset = -2.5e-4;
  HeaderEdits zero;
  zero.offset = -0.0;
  HeaderEdits flag;
  flag.doubleFlag = true;
  HeaderEdits marker;
  marker.marker = "Binary:";
  HeaderEdits tab;
  tab.variables = VariableForm::kTabForm;
  HeaderEdits renumbered;
  renumbered.variables = VariableForm::kRenumbered;
  renumbered.firstIndex = 10;
  const Changes tab_lines = {{" 0   time  time  grid=3", "\t0\ttime\ttime"},
                             {" 1   V(out)  voltage  extra", "\t1\tV(out)\tvoltage"},
                             {" 2   Flags: x", "\t2\tFlags:\tx"},
                             {"\nNo. Points: 3", "\n\tNo.\tPoints:\t3"}};
  Changes count_tab_lines = tab_lines;
  count_tab_lines.insert(count_tab_lines.begin(), {"No.   Points:    5", "No. Points: 4200"});
  const Case cases[] = {
      // The count goes into a variable line written as read too, not into a rebuilt one.
      {"count", count,
       {{"No.   Points:    5", "No. Points: 4200"}, {"\nNo. Points: 3", "\nNo. Points: 4200"}}},
      {"count, tab form", count_tab, count_tab_lines},
      {"variables", variables, {{"No. Variables:   2", "No. Variables: 9"}}},
      {"offset", offset, {{"Offset:  1e-3", "Offset:   -2.5000000000000001e-004"}}},
      {"zero offset", zero, {{"Offset:  1e-3", "Offset:   0.0000000000000000e+000"}}},
      {"double", flag, {{"Flags: real forward", "Flags: real forward double"}}},
      {"marker", marker, {{"Values: trailing", "Binary:"}}},
      {"tab form", tab, tab_lines},
      {"renumbered", renumbered,
       {{" 0   time  time  grid=3", "\t10\ttime\ttime"},
        {" 1   V(out)  voltage  extra", "\t11\tV(out)\tvoltage"},
        {" 2   Flags: x", "\t12\tFlags:\tx"},
        {"\nNo. Points: 3", "\n\t13\tPoints:\t3"}}},
  };
  for (const Case& c : cases) {
    std::string expected = kHeader;
    for (const auto& [before, after] : c.changes) {
      const std::size_t at = expected.find(before);
      ASSERT_NE(at, std::string::npos) << c.what << ": " << before;
      expected.replace(at, std::string(before).size(), after);
    }
    EXPECT_EQ(Written(kHeader, c.edits), expected) << c.what;
  }
}

// In tab form or renumbered, the x axis's line (variable 0, a line of the
// variables section with a word) keeps its further words as read, from the
// fourth word on, or gets ngspice's log-axis word alone; the other variable
// lines lose theirs either way.
TEST(HeaderWriter, XAxisWordsBehindTheType) {
  const std::string head = "Variables:\n\n";
  const std::string rest = "\n 1 v(out) voltage  grid=3\nValues:\n";
  const struct {
    const char* x_line;
    XAxisWords words;
    VariableForm form;
    const char* written;  // the x axis's line
  } cases[] = {
      {" 0 frequency frequency  grid=2  color=red", XAxisWords::kAsRead, VariableForm::kTabForm,
       "\t0\tfrequency\tfrequency grid=2  color=red"},
      {" 0 frequency frequency  grid=2  color=red", XAxisWords::kLogGrid, VariableForm::kTabForm,
       "\t0\tfrequency\tfrequency grid=3"},
      {" 0 frequency frequency  grid=2  color=red", XAxisWords::kDropped, VariableForm::kTabForm,
       "\t0\tfrequency\tfrequency"},
      {" 0 frequency frequency grid=3", XAxisWords::kAsRead, VariableForm::kRenumbered,
       "\t5\tfrequency\tfrequency grid=3"},
      {" 0 time time   ", XAxisWords::kAsRead, VariableForm::kTabForm, "\t0\ttime\ttime"},
      {" 0 time time", XAxisWords::kLogGrid, VariableForm::kRenumbered, "\t5\ttime\ttime grid=3"},
  };
  for (const auto& c : cases) {
    HeaderEdits edits;
    edits.variables = c.form;
    edits.firstIndex = 5;
    edits.xAxisWords = c.words;
    const std::string one = c.form == VariableForm::kTabForm ? "\t1" : "\t6";
    EXPECT_EQ(Written(head + c.x_line + rest, edits),
              head + c.written + "\n" + one + "\tv(out)\tvoltage\nValues:\n")
        << c.x_line;
  }
}

// The name extension: the x axis keeps its line, every other variable line
// is rebuilt in tab form with the extension before the name's first ':', else
// its first ')', else at its end; "Backannotation:" lines get it after their
// second word, or at their end without one.
TEST(HeaderWriter, NameExtension) {
  const std::string head = "Plotname: Transient Analysis\nBackannotation: u1 6 1\nBackannotation:\n"
                           "Variables:\n 0  time  time\n";
  struct Case {
    const char* name;
    const char* extended;
  } cases[] = {{"V(out)", "V(out_1)"}, {"I(R1)", "I(R1_1)"}, {"time", "time_1"},
               {"Ix(u1:2)", "Ix(u1_1:2)"}, {"a:b)", "a_1:b)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Written(head + " 1 " + c.name + " voltage more\n\nValues:\n", Extension("_1")),
              std::string("Plotname: Transient Analysis\nBackannotation: u1_1 6 1\n"
                          "Backannotation:_1\nVariables:\n 0  time  time\n\t1\t") +
                  c.extended + "\tvoltage\n\nValues:\n")
        << c.name;
  }
  // A line of the index alone gets an empty name with the extension.
  EXPECT_EQ(Written(head + " 1\nValues:\n", Extension("_1")),
            "Plotname: Transient Analysis\nBackannotation: u1_1 6 1\nBackannotation:_1\n"
            "Variables:\n 0  time  time\n\t1\t_1\t\nValues:\n");
  // The empty extension leaves names and "Backannotation:" lines, but still
  // rebuilds the variable lines.
  EXPECT_EQ(Written(head + "  1  V(a)  voltage\nValues:\n", Extension("")),
            head + "\t1\tV(a)\tvoltage\nValues:\n");
}

// In a Noise plot the first variable after the x axis takes the blank form
// "%s %s%s %s "; the later ones follow the rule of the others.
TEST(HeaderWriter, NoiseFirstVariableInBlankForm) {
  const std::string head = "Plotname: Noise Spectral Density\nVariables:\n 0 frequency frequency\n";
  EXPECT_EQ(Written(head + "\n 1 V(onoise) voltage\n 2 V(inoise) voltage\nBinary:\n",
                    Extension("_a")),
            head + "\n1 V(onoise)_a voltage \n\t2\tV(inoise_a)\tvoltage\nBinary:\n");
  // Another plot: the first variable follows the rule too.
  EXPECT_EQ(Written("Plotname: AC\nVariables:\n 0 f f\n 1 V(o) voltage\nValues:\n",
                    Extension("_a")),
            "Plotname: AC\nVariables:\n 0 f f\n\t1\tV(o_a)\tvoltage\nValues:\n");
}

// The double width needs a "Flags:" line: every one there gets the word; a
// header without one gets "Flags: real double" before its "Variables:"
// line, or before its marker when it has no such line, once.
TEST(HeaderWriter, DoubleWidthIsSaidInAFlagsLine) {
  HeaderEdits flag;
  flag.doubleFlag = true;
  const struct {
    std::string header;
    std::string written;
  } cases[] = {
      {"Title: t\nFlags: real\nVariables:\n 0 t t\nBinary:\n",
       "Title: t\nFlags: real double\nVariables:\n 0 t t\nBinary:\n"},
      {"Flags: real\nTitle: Flags: x\nFlags:\nVariables:\n 0 t t\nBinary:\n",
       "Flags: real double\nTitle: Flags: x\nFlags: double\nVariables:\n 0 t t\nBinary:\n"},
      {"Title: t\nNo. Variables: 1\nVariables:\n 0 t t\n 1 Flags: x\nBinary:\n",
       "Title: t\nNo. Variables: 1\nFlags: real double\nVariables:\n 0 t t\n 1 Flags: x\n"
       "Binary:\n"},
      {"Title: t\nNo. Variables: 1\nBinary:\n",
       "Title: t\nNo. Variables: 1\nFlags: real double\nBinary:\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.header, flag), c.written) << c.header;
  // Without the edit no line is added.
  EXPECT_EQ(Written(cases[3].header, {}), cases[3].header);
}

// The count declared so far, times a factor, goes into each "No. Points:"
// line; a line whose number does not scan keeps the count before it.
TEST(HeaderWriter, DeclaredCountTimesAFactor) {
  HeaderEdits edits;
  edits.declaredPointsTimes = 3;
  EXPECT_EQ(Written("No. Points: 9\nNo. Points: x\nNo.  Points:  5\nValues:\n", edits),
            "No. Points: 27\nNo. Points: 27\nNo. Points: 15\nValues:\n");
}

// Lines without a word are written as read under every edit (the double
// width, in a header without a "Flags:" line, adds one before "Variables:").
TEST(HeaderWriter, LinesWithoutAWordStayAsRead) {
  HeaderEdits all;
  all.pointCount = 1;
  all.variableCount = 1;
  all.offset = 1.0;
  all.doubleFlag = true;
  all.marker = "Binary:";
  all.variables = VariableForm::kRenumbered;
  const std::string header = "  \nNo. Points: 3\n\nVariables:\n   \n 0 t t\n\nValues:\n";
  EXPECT_EQ(Written(header, all),
            "  \nNo. Points: 1\n\nFlags: real double\nVariables:\n   \n\t0\tt\tt\n\nBinary:\n");
  EXPECT_EQ(Written(header, Extension("_x")), header);
}

TEST(HeaderWriter, RangesAndTextLines) {
  TempDir dir;
  WriteFile(dir.File("in"), "Title: t\nVariables:\n 0 t t\n 1 v v\nValues:\n");
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("in")));
  RawHeader header;
  ASSERT_EQ(header.Parse(in), HeaderEnd::kMarker);
  {
    ByteWriter out;
    ASSERT_TRUE(out.Open(dir.File("out")));
    HeaderWriter writer(out);
    HeaderEdits renumbered;
    renumbered.variables = VariableForm::kRenumbered;
    renumbered.firstIndex = 4;
    writer.Write(header, 0, 2, {});
    writer.Write(header, header.variable(1).line, header.marker_line(), renumbered);
    writer.WriteText("Binary:");
  }
  EXPECT_EQ(ReadFile(dir.File("out")), "Title: t\nVariables:\n\t5\tv\tv\nBinary:\n");
}

}  // namespace
}  // namespace tracemill
