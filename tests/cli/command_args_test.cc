/*
 * Feeds made-up command lines to the parser of each command and checks the options that come back
 * or the usage error that is thrown. Line turns a list of words into the argc and argv that a
 * parser takes, and UsageErrorOf runs a parser on such a line and hands back its error. Most tests
 * are tables of lines with the expected options. The last test works the other way round: Read
 * renders a parse as text, and comparing these texts with and without a letter finds which letters
 * a parser reacts to, which must match the command table.
 */
#include "cli/command_args.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/option_block.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ErrorOf;

// A command line "tracemill <args>" as main receives it.
class Line {
 public:
  // The program name goes in before any pointer is taken, since the insertion can move the strings
  // and leave earlier pointers dangling. argv_ ends with a null pointer, as main's argv does, and
  // argc() leaves that one out: {"-i", "in.raw"} gives argc 3 and four entries in argv_.
  explicit Line(std::vector<std::string> args) : words_(std::move(args)) {
    words_.insert(words_.begin(), "tracemill");
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  // These point into the strings of words_, so words_ must not change once the constructor is
  // done. A copied Line would still point at the strings of the one it was copied from, so build a
  // Line where it is used and keep it alive for as long as the parser reads argv.
  std::vector<char*> argv_;
};

template <typename Parse>
RunError UsageErrorOf(Parse parse, std::vector<std::string> args) {
  // The line is a named local so that its strings outlive the parse. What the parser returns is
  // dropped, because only the error matters here.
  Line line(std::move(args));
  return ErrorOf([&] { parse(line.argc(), line.argv()); });
}

// A wrong count, or another command's argument, is a usage error without a
// message of its own; the dispatcher adds the usage page.
TEST(CommandArgs, WrongLinesAreUsageErrors) {
  // Each line is off by one word or carries a wrong first word. -e takes four to seven words after
  // the program name, so its lines here have three and eight. -t has no line that is too long,
  // because it accepts and ignores words after the copy count (see TextToRawCopies).
  const std::vector<std::pair<RunError, std::string>> cases = {
      {UsageErrorOf(ParseConvertArguments, {"-c", "in.raw"}), "-c short"},
      {UsageErrorOf(ParseConvertArguments, {"-c", "in.raw", "out.raw", "extra"}), "-c long"},
      {UsageErrorOf(ParseConvertArguments, {"c-", "in.raw", "out.raw"}), "no minus sign"},
      {UsageErrorOf(ParseConvertArguments, {"-x", "in.raw", "out.raw"}), "another letter"},
      {UsageErrorOf(ParseEqualizeArguments, {"-e", "in.raw", "out.raw"}), "-e short"},
      {UsageErrorOf(ParseEqualizeArguments, {"-e", "a", "b", "5", "x", "0", "1", "9"}), "-e long"},
      {UsageErrorOf(ParseInfoArguments, {"-i"}), "-i short"},
      {UsageErrorOf(ParseInfoArguments, {"-i", "a", "b"}), "-i long"},
      {UsageErrorOf(ParseMergeArguments, {"-m", "a", "b", "c", "_1"}), "-m short"},
      {UsageErrorOf(ParseMergeArguments, {"-n", "a", "b", "c", "_1", "_2"}), "-n for -m"},
      {UsageErrorOf(ParseNMergeArguments, {"-m", "a", "b", "c", "_1", "_2"}), "-m for -n"},
      {UsageErrorOf(ParseTextToRawArguments, {"-t", "in.txt"}), "-t short"},
      {UsageErrorOf(ParsePlotsArguments, {"-p", "in.raw"}), "-p short"},
      {UsageErrorOf(ParsePlotsArguments, {"-pj", "in.raw", "out.raw", "x"}), "-p long"},
      {UsageErrorOf(ParsePlotsArguments, {"-c", "in.raw", "out.raw"}), "-c for -p"},
      {UsageErrorOf(ParseExportArguments, {"-x", "a", "b", "", "", ""}), "-x without signals"},
  };
  for (const auto& [error, what] : cases) {
    EXPECT_EQ(error.exitCode, 4) << what;
    EXPECT_EQ(error.message, "") << what;
  }
}

TEST(CommandArgs, Convert) {
  Line plain({"-c", "in.raw", "out.raw"});
  const ConvertOptions p = ParseConvertArguments(plain.argc(), plain.argv());
  EXPECT_EQ(p.source, "in.raw");
  EXPECT_EQ(p.destination, "out.raw");
  EXPECT_EQ(p.form, DataForm::kBinary);
  EXPECT_FALSE(p.zeroOffset || p.perSweep || p.overwrite);

  // The letters z, s, a and o fill positions 2 to 5, counting the minus sign as 0, so this one
  // line uses up every position that -c reads.
  Line all({"-czsao", "in.raw", "out.raw"});
  const ConvertOptions a = ParseConvertArguments(all.argc(), all.argv());
  EXPECT_EQ(a.form, DataForm::kAscii);
  EXPECT_TRUE(a.zeroOffset && a.perSweep && a.overwrite);

  // Letters count at positions 2 to 5 only: z at 6 is not seen.
  Line late({"-cbbbbz", "in.raw", "out.raw"});
  EXPECT_FALSE(ParseConvertArguments(late.argc(), late.argv()).zeroOffset);
}

TEST(CommandArgs, Plots) {
  // The order of the letters does not matter: -pjoa and -poj both join and overwrite. In -pbbbbj
  // the four b's take positions 2 to 5 and push j out of reach.
  const struct {
    std::string argument;
    DataForm form;
    bool join, overwrite;
  } cases[] = {
      {"-p", DataForm::kBinary, false, false},
      {"-pb", DataForm::kBinary, false, false},
      {"-pa", DataForm::kAscii, false, false},
      {"-pj", DataForm::kBinary, true, false},
      {"-pjoa", DataForm::kAscii, true, true},
      {"-poj", DataForm::kBinary, true, true},
      {"-pbbbbj", DataForm::kBinary, false, false},  // j at 6 is not seen
      {"-pzsx", DataForm::kBinary, false, false},    // letters of other commands do nothing
  };
  for (const auto& c : cases) {
    Line line({c.argument, "in.raw", "out.raw"});
    const PlotsOptions o = ParsePlotsArguments(line.argc(), line.argv());
    EXPECT_EQ(o.source, "in.raw");
    EXPECT_EQ(o.destination, "out.raw");
    EXPECT_EQ(o.form, c.form) << c.argument;
    EXPECT_EQ(o.join, c.join) << c.argument;
    EXPECT_EQ(o.overwrite, c.overwrite) << c.argument;
  }
}

// What follows stepnum: nothing, an extension, a range, or both.
TEST(CommandArgs, EqualizeByArgumentCount) {
  // The number of words alone tells what follows stepnum: one more word is an extension, two are a
  // range, three are an extension and then a range. So "1e-3" followed by "2.5" is read as start
  // and end, never as an extension. 0x1p-2 is hexadecimal floating point, 1 times 2 to the power
  // -2, which is 0.25.
  const struct {
    std::vector<std::string> args;
    std::string extension;
    bool range;
    double start, end;
  } cases[] = {
      {{"-e", "in.raw", "out.raw", "11"}, "", false, 0, 0},
      {{"-e", "in.raw", "out.raw", "11", "_eq"}, "_eq", false, 0, 0},
      {{"-e", "in.raw", "out.raw", "11", "1e-3", "2.5"}, "", true, 1e-3, 2.5},
      {{"-e", "in.raw", "out.raw", "11", "_eq", "-1", "0x1p-2"}, "_eq", true, -1, 0.25},
  };
  for (const auto& c : cases) {
    Line line(c.args);
    const EqualizeOptions o = ParseEqualizeArguments(line.argc(), line.argv());
    EXPECT_EQ(o.source, "in.raw");
    EXPECT_EQ(o.destination, "out.raw");
    EXPECT_EQ(o.stepnum, 11);
    // The word count labels a failure because it is what sets these lines apart.
    EXPECT_EQ(o.extension, c.extension) << c.args.size();
    EXPECT_EQ(o.rangeGiven, c.range) << c.args.size();
    // Without a range, start and end must still read as 0 and not be left unset.
    EXPECT_EQ(o.rangeStart, c.start) << c.args.size();
    EXPECT_EQ(o.rangeEnd, c.end) << c.args.size();
  }
}

TEST(CommandArgs, EqualizeLettersAndStepCount) {
  // A step count beyond 32 bits is held at the nearest limit, not refused or wrapped: 99999999999
  // becomes INT32_MAX. Zero and negative counts pass the parser too. In -eoal the letters take
  // positions 2 to 4, all that -e reads.
  const struct {
    const char* command;
    const char* stepnum;
    DataForm form;
    Interpolation interpolation;
    bool overwrite;
    int steps;
  } cases[] = {
      {"-e", "2001", DataForm::kBinary, Interpolation::kVector, false, 2001},
      {"-eoal", "+7", DataForm::kAscii, Interpolation::kLinear, true, 7},
      {"-em", "-0", DataForm::kBinary, Interpolation::kTwoPoint, false, 0},
      {"-e", "99999999999", DataForm::kBinary, Interpolation::kVector, false, INT32_MAX},
      {"-e", "-99999999999", DataForm::kBinary, Interpolation::kVector, false, INT32_MIN},
  };
  for (const auto& c : cases) {
    Line line({c.command, "in.raw", "out.raw", c.stepnum});
    const EqualizeOptions o = ParseEqualizeArguments(line.argc(), line.argv());
    EXPECT_EQ(o.form, c.form) << c.command;
    EXPECT_EQ(o.interpolation, c.interpolation) << c.command;
    EXPECT_EQ(o.overwrite, c.overwrite) << c.command;
    EXPECT_EQ(o.stepnum, c.steps) << c.stepnum;
  }
}

TEST(CommandArgs, InfoAndMerge) {
  Line info({"-i", "in.raw"});
  EXPECT_EQ(ParseInfoArguments(info.argc(), info.argv()).source, "in.raw");

  // Here o and a do what they do for the other commands, which leaves c to set skipMerge. The
  // expected interpolation is two-point, while a bare -e gives vector.
  Line merge({"-moac", "a.raw", "b.raw", "out.raw", "_1", "_2"});
  const MergeOptions m = ParseMergeArguments(merge.argc(), merge.argv());
  EXPECT_EQ(m.source1, "a.raw");
  EXPECT_EQ(m.source2, "b.raw");
  EXPECT_EQ(m.destination, "out.raw");
  EXPECT_EQ(m.extension1, "_1");
  EXPECT_EQ(m.extension2, "_2");
  EXPECT_EQ(m.form, DataForm::kAscii);
  EXPECT_EQ(m.interpolation, Interpolation::kTwoPoint);
  EXPECT_TRUE(m.skipMerge);
  EXPECT_TRUE(m.overwrite);

  // -n returns the same MergeOptions type as -m, so both can be checked field by field alike.
  Line nmerge({"-nl", "a.raw", "b.raw", "out.raw", "", ""});
  const MergeOptions n = ParseNMergeArguments(nmerge.argc(), nmerge.argv());
  EXPECT_EQ(n.form, DataForm::kBinary);
  EXPECT_EQ(n.interpolation, Interpolation::kLinear);
  EXPECT_FALSE(n.skipMerge || n.overwrite);
}

// sweepNo a whole decimal number; without one, one copy. A count below 1
// is the command's to refuse.
TEST(CommandArgs, TextToRawCopies) {
  // The count is decimal even with leading zeros, so "007" is 7. Zero and negative counts come
  // through unchanged. The text is kept as typed next to the number, so "+4" stays "+4" while
  // copies is 4.
  const struct {
    std::vector<std::string> args;
    long long copies;
    std::string text;
  } cases[] = {
      {{"-t", "in.txt", "out.raw"}, 1, ""},
      {{"-t", "in.txt", "out.raw", "3"}, 3, "3"},
      {{"-t", "in.txt", "out.raw", "+4", "ignored"}, 4, "+4"},
      {{"-t", "in.txt", "out.raw", "007"}, 7, "007"},
      {{"-t", "in.txt", "out.raw", "0"}, 0, "0"},
      {{"-t", "in.txt", "out.raw", "-2"}, -2, "-2"},
  };
  for (const auto& c : cases) {
    Line line(c.args);
    const TextToRawOptions o = ParseTextToRawArguments(line.argc(), line.argv());
    EXPECT_EQ(o.copies, c.copies) << c.text;
    EXPECT_EQ(o.copiesText, c.text);
  }
  Line letters({"-tzoa", "in.txt", "out.raw"});
  const TextToRawOptions o = ParseTextToRawArguments(letters.argc(), letters.argv());
  EXPECT_EQ(o.source, "in.txt");
  EXPECT_EQ(o.destination, "out.raw");
  EXPECT_EQ(o.form, DataForm::kAscii);
  EXPECT_TRUE(o.zeroOffset && o.overwrite);
}

// A numeric argument that is no number is a usage error with its message:
// stepnum and sweepNo a sign and digits only, xstart and xend a finite
// number that the number reader takes whole.
TEST(CommandArgs, NumbersThatAreNoNumbersAreRefused) {
  // Six words after the program name, so by the count rule the last two are the range and no
  // extension is involved.
  auto equalize = [](const std::string& steps, const std::string& start,
                     const std::string& end) {
    return UsageErrorOf(ParseEqualizeArguments, {"-e", "in.raw", "out.raw", steps, start, end});
  };
  auto copies = [](const std::string& count) {
    return UsageErrorOf(ParseTextToRawArguments, {"-t", "in.txt", "out.raw", count});
  };
  // Each line has a single bad argument, and the text beside it is the one the message must quote
  // unchanged, blanks included. The two kinds of number differ: "0x10" is refused as stepnum,
  // though xstart and xend accept hexadecimal, and " 5" is refused, though a blank ahead of xstart
  // is accepted (see NumbersAsRead).
  const std::vector<std::pair<RunError, std::string>> cases = {
      {equalize("", "0", "1"), ""},
      {equalize("abc", "0", "1"), "abc"},
      {equalize("1e3", "0", "1"), "1e3"},
      {equalize("2.5", "0", "1"), "2.5"},
      {equalize(" 5", "0", "1"), " 5"},
      {equalize("5 ", "0", "1"), "5 "},
      {equalize("+", "0", "1"), "+"},
      {equalize("--5", "0", "1"), "--5"},
      {equalize("0x10", "0", "1"), "0x10"},
      {equalize("11", "", "1"), ""},
      {equalize("11", "abc", "1"), "abc"},
      {equalize("11", "0", "1e-3s"), "1e-3s"},
      {equalize("11", "0", "1,5"), "1,5"},
      {equalize("11", "0", "1 "), "1 "},
      {equalize("11", "nan", "1"), "nan"},
      {equalize("11", "0", "inf"), "inf"},
      {equalize("11", "0", "1e999"), "1e999"},  // beyond a double: infinite
      {copies(""), ""},
      {copies("many"), "many"},
      {copies("2x"), "2x"},
      {copies("1.0"), "1.0"},
      {copies("1e2"), "1e2"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.exitCode, 4) << text;
    // Exit code 4 is shared with the wrong-count errors, so the message is what tells the two
    // apart.
    EXPECT_EQ(error.message, "\nERROR: Not a number:>>>" + text + "<<<\n");
  }
  // The first argument that is no number is the one named.
  EXPECT_EQ(equalize("x", "y", "z").message, "\nERROR: Not a number:>>>x<<<\n");
  // The arguments are checked from left to right: with a good stepnum the start is named next, and
  // the bad end behind it is not mentioned.
  EXPECT_EQ(equalize("5", "y", "z").message, "\nERROR: Not a number:>>>y<<<\n");
}

// What each kind accepts, and what it reads.
TEST(CommandArgs, NumbersAsRead) {
  // The values are compared exactly, so the number reader has to arrive at the same double as the
  // compiler does for the literal. "0012" is 12, not the octal 10.
  const struct {
    std::string steps, start, end;
    int stepnum;
    double rangeStart, rangeEnd;
  } cases[] = {
      {"+12", "-2.5e-3", "4", 12, -2.5e-3, 4},
      {"-3", " 1.5", "+1E+2", -3, 1.5, 100},  // the reader skips blanks ahead
      {"0012", ".5", "0x1p-2", 12, 0.5, 0.25},
  };
  for (const auto& c : cases) {
    Line line({"-e", "in.raw", "out.raw", c.steps, c.start, c.end});
    const EqualizeOptions o = ParseEqualizeArguments(line.argc(), line.argv());
    EXPECT_EQ(o.stepnum, c.stepnum) << c.steps;
    EXPECT_EQ(o.rangeStart, c.rangeStart) << c.start;
    EXPECT_EQ(o.rangeEnd, c.rangeEnd) << c.end;
  }
}

// The letter w where each command reads its letters: 2 to 5 for -c and -t,
// 2 to 4 for -e, -m and -n; v anywhere among the letters of -i.
TEST(CommandArgs, WideAndVariablesLetters) {
  auto convert = [](const char* arg) {
    Line line({arg, "in.raw", "out.raw"});
    return ParseConvertArguments(line.argc(), line.argv()).wide;
  };
  auto text = [](const char* arg) {
    Line line({arg, "in.txt", "out.raw"});
    return ParseTextToRawArguments(line.argc(), line.argv()).wide;
  };
  auto equalize = [](const char* arg) {
    Line line({arg, "in.raw", "out.raw", "5"});
    return ParseEqualizeArguments(line.argc(), line.argv()).wide;
  };
  auto merge = [](const char* arg) {
    Line line({arg, "a.raw", "b.raw", "out.raw", "", ""});
    // The second character picks the parser, so one helper serves both -m and -n. Passing an -n
    // line to the -m parser would be a usage error.
    return arg[1] == 'm' ? ParseMergeArguments(line.argc(), line.argv()).wide
                         : ParseNMergeArguments(line.argc(), line.argv()).wide;
  };
  auto info = [](const char* arg) {
    Line line({arg, "in.raw"});
    return ParseInfoArguments(line.argc(), line.argv()).listVariables;
  };
  // The parses run while this table is being filled, so the loop below only compares results. The
  // pairs sit on either side of the last position read: in -caozw the w is at 5 and counts, in
  // -caozsw it is at 6 and does not. For -e and -m the limit is 4, so -eolw counts and -eoalw does
  // not.
  const struct {
    bool got;
    bool want;
    const char* what;
  } cases[] = {
      {convert("-c"), false, "-c"},         {convert("-cw"), true, "-cw"},
      {convert("-caozw"), true, "-caozw"},  {convert("-caozsw"), false, "-caozsw"},
      {text("-tw"), true, "-tw"},           {text("-tzoaw"), true, "-tzoaw"},
      {text("-tzoabw"), false, "-tzoabw"},  {text("-ta"), false, "-ta"},
      {equalize("-ew"), true, "-ew"},       {equalize("-eolw"), true, "-eolw"},
      {equalize("-eoalw"), false, "-eoalw"}, {equalize("-el"), false, "-el"},
      {merge("-mw"), true, "-mw"},          {merge("-moaw"), true, "-moaw"},
      {merge("-moalw"), false, "-moalw"},   {merge("-nw"), true, "-nw"},
      {merge("-n"), false, "-n"},           {info("-i"), false, "-i"},
      {info("-iv"), true, "-iv"},           {info("-ixyz"), false, "-ixyz"},
      {info("-ixyzabcdv"), true, "-ixyzabcdv"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // w is no interpolation letter.
  Line line({"-elw", "in.raw", "out.raw", "5"});
  EXPECT_EQ(ParseEqualizeArguments(line.argc(), line.argv()).interpolation, Interpolation::kLinear);
}

TEST(CommandArgs, Export) {
  // A bare -x sets the defaults to compare with: sweeps in sequence, header digit 1, no
  // overwriting and the form list "rc".
  Line plain({"-x", "in.raw", "out.txt", "", "", "", "0", "V(out)"});
  const ExportOptions p = ParseExportArguments(plain.argc(), plain.argv());
  EXPECT_EQ(p.source, "in.raw");
  EXPECT_EQ(p.destination, "out.txt");
  EXPECT_EQ(p.layout, SweepLayout::kSequence);
  EXPECT_EQ(p.headerDigit, 1);
  EXPECT_FALSE(p.overwrite);
  EXPECT_EQ(p.formList, std::optional<std::string>("rc"));
  EXPECT_EQ(p.commandArgument, "-x");
  EXPECT_EQ(p.varfmt, "%14.6e");
  EXPECT_EQ(p.delimfmt, " ");
  EXPECT_EQ(p.infofmt, "");
  EXPECT_EQ(p.signals, (std::vector<std::string>{"0", "V(out)"}));

  // The argument is split by meaning: o overwrites, t transposes, 7 is the header digit, and the
  // remaining "idp" becomes the form list in the order given. The signal "*" is handed on as
  // typed, not expanded here.
  Line given({"-xot7idp", "in.raw", "out.txt", "%g", ";", "#", "*"});
  const ExportOptions g = ParseExportArguments(given.argc(), given.argv());
  EXPECT_EQ(g.layout, SweepLayout::kTransposed);
  EXPECT_EQ(g.headerDigit, 7);
  EXPECT_TRUE(g.overwrite);
  EXPECT_EQ(g.formList, std::optional<std::string>("idp"));
  EXPECT_EQ(g.commandArgument, "-xot7idp");
  EXPECT_EQ(g.varfmt, "%g");
  EXPECT_EQ(g.delimfmt, ";");
  EXPECT_EQ(g.infofmt, "#");
  EXPECT_EQ(g.signals, (std::vector<std::string>{"*"}));

  // An argument too long for a form list is refused later, with the columns.
  Line long_list({"-xo1dparcqa", "in.raw", "out.txt", "", "", "", "0"});
  // Once o and 1 are taken out, seven letters are left for the form list. The parser does not
  // throw; it returns no list at all, which differs from the default "rc" of an argument that
  // names no forms.
  EXPECT_EQ(ParseExportArguments(long_list.argc(), long_list.argv()).formList, std::nullopt);
}

// What a parse read from the command argument, as text.
std::string Read(char command, const std::string& letters) {
  const std::string argument = std::string("-") + command + letters;
  // The fields read, one number each.
  auto fields = [](std::initializer_list<int> values) {
    // The comma after each number keeps different readings from giving the same text, such as 1
    // and 12 against 11 and 2.
    std::string text;
    for (int v : values) text += std::to_string(v) + ",";
    return text;
  };
  auto form = [](DataForm f) { return f == DataForm::kAscii ? 1 : 0; };
  auto words = [&](std::vector<std::string> rest) {
    rest.insert(rest.begin(), argument);
    // The Line is built directly in the caller's variable, so its pointers stay valid.
    return Line(std::move(rest));
  };
  switch (command) {
    case 'c': {
      Line line = words({"in", "out"});
      const ConvertOptions o = ParseConvertArguments(line.argc(), line.argv());
      return fields({form(o.form), o.zeroOffset, o.perSweep, o.wide, o.overwrite});
    }
    case 'e': {
      Line line = words({"in", "out", "3"});
      const EqualizeOptions o = ParseEqualizeArguments(line.argc(), line.argv());
      return fields({form(o.form), InterpCode(o.interpolation), o.wide, o.overwrite});
    }
    // The plot number is read from the argument itself, and a refused one is an outcome like any
    // other. Returning a word for it lets the caller compare it with an accepted reading instead
    // of ending the test.
    case 'g': {
      Line line = words({"in", "out.svg", "1"});
      try {
        const LookOptions o = ParseLookArguments(line.argc(), line.argv());
        return fields({o.plot, o.overwrite});
      } catch (const RunError&) {
        return "refused";  // plot 0
      }
    }
    case 'i': {
      Line line = words({"in"});
      return fields({ParseInfoArguments(line.argc(), line.argv()).listVariables});
    }
    case 'm':
    case 'n': {
      Line line = words({"a", "b", "out", "1", "2"});
      const MergeOptions o = command == 'm' ? ParseMergeArguments(line.argc(), line.argv())
                                            : ParseNMergeArguments(line.argc(), line.argv());
      return fields(
          {form(o.form), InterpCode(o.interpolation), o.skipMerge, o.wide, o.overwrite});
    }
    case 'p': {
      Line line = words({"in", "out"});
      const PlotsOptions o = ParsePlotsArguments(line.argc(), line.argv());
      return fields({form(o.form), o.join, o.overwrite});
    }
    case 't': {
      Line line = words({"in", "out"});
      const TextToRawOptions o = ParseTextToRawArguments(line.argc(), line.argv());
      return fields({form(o.form), o.zeroOffset, o.wide, o.overwrite});
    }
    case 'x': {
      // Every letter that is left goes into the data-form list (kForms
      // below); these are the others.
      Line line = words({"in", "out", "", "", "", "0"});
      const ExportOptions o = ParseExportArguments(line.argc(), line.argv());
      // The form list must stay out of this text. Unclaimed letters land in it, so with it
      // included every letter would seem to be read.
      return fields({static_cast<int>(o.layout), o.headerDigit, o.overwrite});
    }
  }
  // A command without a case above gives the same text for every letter, so none would count as
  // read. A new command in the table therefore needs its own case here.
  return "";
}

// The letters of the command table (what the manual page and the completion
// offer) are exactly those the parses read: each changes what is read after
// some other letter or none, any other letter never does. b is accepted
// and changes nothing (binary is the default).
TEST(CommandArgs, LettersOfTheCommandTableAreThoseRead) {
  for (const Command& command : Commands()) {
    if (command.letter == 'h') continue;  // pages, by the help route
    std::set<char> read;
    for (char letter = '0'; letter <= 'z'; ++letter) {
      if (!std::isalnum(static_cast<unsigned char>(letter))) continue;
      // A letter that selects what is already the default changes nothing on its own and shows
      // only after another letter has moved the setting away, hence the trial of each letter in
      // front. The punctuation between '0' and 'z' is not skipped here as it is in the outer loop:
      // it gives an empty base, which is how the letter gets tried alone.
      for (char before = '0'; before <= 'z' && !read.count(letter); ++before) {
        const std::string base =
            std::isalnum(static_cast<unsigned char>(before)) ? std::string(1, before) : "";
        if (Read(command.letter, base + letter) != Read(command.letter, base)) read.insert(letter);
      }
    }
    if (command.letter == 'x') {
      // The letters of the data-form list, each kept in it as given.
      constexpr std::string_view kForms = "idapqrc";
      for (char form : kForms) {
        EXPECT_EQ(ParseFormList(std::string("-x") + form), std::string(1, form));
        // Read leaves the form list out, so these letters have to be added by hand for the
        // comparison below.
        read.insert(form);
      }
    }
    std::set<char> listed(command.letters.begin(), command.letters.end());
    // b must be listed for every command except -g, -i and -x. It is then taken out, because it
    // changes no reading and so can never be among the letters found.
    EXPECT_TRUE(listed.count('b') || command.letter == 'g' || command.letter == 'i' ||
                command.letter == 'x')
        << command.letter;
    listed.erase('b');
    // Equal sets catch both mistakes: a letter offered in the table that the parser ignores, and
    // one the parser reads that the table does not offer.
    EXPECT_EQ(read, listed) << command.letter;
  }
}

}  // namespace
}  // namespace tracemill
