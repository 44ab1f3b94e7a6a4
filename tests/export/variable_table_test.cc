#include "export/variable_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::RawSpec;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// BuildVariablesTable over a command line "tracemill <arg1> s d v l i <signals>".
VariablesTable Build(const std::string& arg1, const std::vector<std::string>& signals,
                     const std::vector<std::string>& names) {
  std::vector<std::string> args = {"tracemill", arg1, "in.raw", "out.txt", "", "", ""};
  args.insert(args.end(), signals.begin(), signals.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  RawFileInfo info;
  info.noVariables = static_cast<int>(names.size());
  return BuildVariablesTable(info, static_cast<int>(argv.size()), argv.data(), names);
}

const std::vector<std::string> kTen = {"frequency", "V(1)", "V(2)", "V(3)", "V(out)",
                                       "V(5)",      "V(6)", "V(7)", "V(2)", "I(R1)"};

TEST(VariablesTable, FormListFromTheCommandArgument) {
  const struct {
    const char* arg;
    const char* formList;
  } cases[] = {
      {"-xot1dp", "dp"}, {"-xo7d", "d"},   {"-xidp", "idp"}, {"-xo0", "rc"},  {"-x", "rc"},
      {"-xs", "rc"},     {"-x12d", "2d"},  {"-xtsoq", "q"},  {"-xdpoo", "dpo"},
      {"-xo1dparcq", "dparcq"},  // ten characters are accepted
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.arg, {"0"}, kTen).formList, c.formList) << c.arg;
  }
}

TEST(VariablesTable, SignalsByNumberNameAndWildcard) {
  VariablesTable t = Build("-x", {"0", "007", "5x", "V(out)", "V(2)", "V(out)"}, kTen);
  EXPECT_EQ(t.noColumns, 6);
  // Digits select by number, what follows them is ignored; a name selects
  // the lowest variable of that name; a repeated signal gives two columns.
  EXPECT_EQ(t.varTable, (std::vector<std::int32_t>{0, 7, 5, 4, 2, 4}));

  // "*" replaces the earlier columns and ends the list: 99 is never looked at.
  t = Build("-x", {"0", "*", "99", "nothing"}, kTen);
  EXPECT_EQ(t.noColumns, 10);
  EXPECT_EQ(t.varTable, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Exactly four times the variables is accepted; 79 characters pass.
  std::vector<std::string> names = {"time", std::string(79, 'n')};
  t = Build("-x", {"1", "1", "0", std::string(79, 'n'), "1", "1", "1", "1"}, names);
  EXPECT_EQ(t.noColumns, 8);
  EXPECT_EQ(t.varTable[3], 1);
}

TEST(VariablesTable, NamesFromTheWorkCopy) {
  TempDir dir;
  // The work copy as the clean-up pass leaves it: blanks for tabs. The line
  // of variable 2 does not scan and the section lacks variable 4: neither
  // has a name, and an empty signal must not find them.
  WriteFile(dir.File("w"),
            "Title: x\nNo. Variables: 5\nVariables:\n 0 frequency frequency\n"
            " 1 V(a) voltage\n V(b) voltage\n 3 I(R1) device_current extra\nValues:\n"
            " 4 notAName voltage\n");
  RawFileInfo info;
  info.noVariables = 5;
  info.binary = 0;
  std::vector<std::string> names = ReadVariableNames(dir.File("w"), info);
  EXPECT_EQ(names, (std::vector<std::string>{"frequency", "V(a)", "", "I(R1)", ""}));
  EXPECT_EQ(Build("-x", {"I(R1)", "4"}, names).varTable, (std::vector<std::int32_t>{3, 4}));
  // Lines without a word are no variable lines: they take no name.
  WriteFile(dir.File("w"), "Variables:\n\n 0 time time\n   \n 1 V(a) voltage\n\nValues:\n");
  info.noVariables = 2;
  EXPECT_EQ(ReadVariableNames(dir.File("w"), info), (std::vector<std::string>{"time", "V(a)"}));
}

// The refusals end the run, so they are tried through the program.
TEST(VariablesTable, SelectionErrors) {
  TempDir dir;
  RawSpec spec;  // time, V(out): two variables
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {{0, 1}, {1, 2}}));
  const std::string lead = std::string(testing::kBanner) + "\n EXPORTING DATA FROM RAW FILE\n";
  const std::string long80(80, 'v');
  const struct {
    std::vector<std::string> args;  // command argument, then signals
    std::string message;
  } cases[] = {
      {{"-xo1dparcqa", "1"},  // eleven characters
       "ERROR: Complex data type's list is wrong, Use -x[d][a][p][r][c].\n\n"
       "               Example: -xaprc | -xa | -xrc ...\n\n"},
      // The count is tested first, so a "*" among them does not help.
      {{"-x", "*", "1", "1", "1", "1", "1", "1", "1", "1"},
       "ERROR: BuildVariablesTable(): Too many variables defined.\n"
       "       Maximum is four times the number of variable sin raw file.\n\n\n"},
      {{"-x", "0", long80, "1"},
       "\nERROR: BuildVariablesTable(): Variable's name longer than 80 characters.\t\t Variable: " +
           long80 + "\n"},
      {{"-x", "0", "-1", "nosuch"},
       "\nERROR: BuildVariablesTable(): Variable's name doesn't match!\n\t\t Variable: -1\n"},
      {{"-x", "v(out)"},
       "\nERROR: BuildVariablesTable(): Variable's name doesn't match!\n\t\t Variable: v(out)\n"},
      {{"-x", "1", "2", "V(out)"},
       "ERROR: BuildVariablesTable(): Variable's number is out of range.\n\t\t Variable: 2\n"
       "       Check Voltrix rawfile for vaild variable's number\n\n\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.args[0], "in.raw", "out.txt", "", "", ""};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    auto r = RunTool(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1) << c.message;
    EXPECT_EQ(r.out, lead + c.message);
    EXPECT_FALSE(testing::Exists(dir.File("out.txt")));
  }
}

}  // namespace
}  // namespace tracemill
