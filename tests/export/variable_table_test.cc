#include "export/variable_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::RawSpec;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// BuildVariablesTable for `signals` among variables named `names`.
VariablesTable Build(const std::vector<std::string>& signals,
                     const std::vector<std::string>& names, const std::string& formList = "rc") {
  RawFileInfo info;
  info.noVariables = static_cast<int>(names.size());
  return BuildVariablesTable(info, formList, signals, names);
}

const std::vector<std::string> kTen = {"frequency", "V(1)", "V(2)", "V(3)", "V(out)",
                                       "V(5)",      "V(6)", "V(7)", "V(2)", "I(R1)"};

TEST(VariablesTable, KeepsTheFormList) {
  EXPECT_EQ(Build({"0"}, kTen, "idp").formList, "idp");
  EXPECT_EQ(Build({"0"}, kTen, "").formList, "");
}

TEST(VariablesTable, SignalsByNumberNameAndWildcard) {
  VariablesTable t = Build({"0", "007", "5x", "V(out)", "V(2)", "V(out)"}, kTen);
  EXPECT_EQ(t.noColumns, 6);
  // Digits select by number, what follows them is ignored; a name selects
  // the lowest variable of that name; a repeated signal gives two columns.
  EXPECT_EQ(t.varTable, (std::vector<std::int32_t>{0, 7, 5, 4, 2, 4}));

  // "*" replaces the earlier columns and ends the list: 99 is never looked at.
  t = Build({"0", "*", "99", "nothing"}, kTen);
  EXPECT_EQ(t.noColumns, 10);
  EXPECT_EQ(t.varTable, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Exactly four times the variables is accepted; 79 characters pass.
  std::vector<std::string> names = {"time", std::string(79, 'n')};
  t = Build({"1", "1", "0", std::string(79, 'n'), "1", "1", "1", "1"}, names);
  EXPECT_EQ(t.noColumns, 8);
  EXPECT_EQ(t.varTable[3], 1);
}

// A name that no variable has exactly takes the one variable whose name
// differs from it in the case of letters alone; an exact name always wins,
// and two such variables are no match.
TEST(VariablesTable, NamesIgnoringCase) {
  const std::vector<std::string> names = {"time",  "v(out)", "V(mid)",
                                          "v(mid)", "I(R1)", "i(r1)"};
  const struct {
    const char* signal;
    int variable;  // -1: no match
  } cases[] = {
      {"V(out)", 1}, {"v(out)", 1}, {"TIME", 0},   {"V(OUT)", 1},  {"V(mid)", 2},
      {"v(mid)", 3}, {"V(MID)", -1}, {"I(r1)", -1}, {"i(r1)", 5},  {"V(outx)", -1},
      {"V(ou)", -1},
  };
  for (const auto& c : cases) {
    if (c.variable >= 0) {
      EXPECT_EQ(Build({c.signal}, names).varTable, (std::vector<std::int32_t>{c.variable}))
          << c.signal;
    } else {
      const RunError error = testing::ErrorOf([&] { Build({c.signal}, names); });
      EXPECT_EQ(error.exitCode, 1) << c.signal;
      EXPECT_EQ(error.message, std::string("\nERROR: BuildVariablesTable(): Variable's name "
                                           "doesn't match!\n\t\t Variable: ") +
                                   c.signal + "\n");
    }
  }
}

// Through the program, on a file ngspice wrote (v(out), not V(out)): the
// names of the help pages find its variables; an ambiguous one is refused.
TEST(VariablesTable, NgspiceNamesIgnoringCase) {
  TempDir dir;
  const std::string tran = testing::ReadFile(testing::NgspiceFile("tran_ascii.raw"));
  ASSERT_NE(tran.find("\tv(out)\t"), std::string::npos);
  WriteFile(dir.File("in.raw"), tran);
  auto by_name = RunTool(dir.path(), {"-x0", "in.raw", "a.txt", "", "", "", "TIME", "V(out)"});
  ASSERT_EQ(by_name.exit_code, 0) << by_name.out;
  auto by_number = RunTool(dir.path(), {"-x0", "in.raw", "b.txt", "", "", "", "0", "2"});
  ASSERT_EQ(by_number.exit_code, 0) << by_number.out;
  EXPECT_EQ(testing::ReadFile(dir.File("a.txt")), testing::ReadFile(dir.File("b.txt")));

  std::string twice = tran;
  twice.replace(twice.find("\tv(in)\t"), 7, "\tV(OUT)\t");
  WriteFile(dir.File("in.raw"), twice);
  auto ambiguous = RunTool(dir.path(), {"-x0", "in.raw", "c.txt", "", "", "", "0", "V(Out)"});
  EXPECT_EQ(ambiguous.exit_code, 1);
  EXPECT_NE(ambiguous.out.find("Variable's name doesn't match!\n\t\t Variable: V(Out)\n"),
            std::string::npos)
      << ambiguous.out;
  EXPECT_FALSE(testing::Exists(dir.File("c.txt")));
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
  std::vector<std::string> names = ReadVariableNames(testing::OutsideRun(), dir.File("w"), info);
  EXPECT_EQ(names, (std::vector<std::string>{"frequency", "V(a)", "", "I(R1)", ""}));
  EXPECT_EQ(Build({"I(R1)", "4"}, names).varTable, (std::vector<std::int32_t>{3, 4}));
  // Lines without a word are no variable lines: they take no name.
  WriteFile(dir.File("w"), "Variables:\n\n 0 time time\n   \n 1 V(a) voltage\n\nValues:\n");
  info.noVariables = 2;
  EXPECT_EQ(ReadVariableNames(testing::OutsideRun(), dir.File("w"), info),
            (std::vector<std::string>{"time", "V(a)"}));
}

// Each refusal throws its message, exit code 1.
TEST(VariablesTable, SelectionErrors) {
  const std::vector<std::string> names = {"time", "V(out)"};
  RawFileInfo info;
  info.noVariables = 2;
  const std::string long80(80, 'v');
  const struct {
    std::optional<std::string> formList;
    std::vector<std::string> signals;
    std::string message;
  } cases[] = {
      {std::nullopt, {"1"},  // from a command argument of eleven characters
       "ERROR: Complex data type's list is wrong, Use -x[d][a][p][r][c].\n\n"
       "               Example: -xaprc | -xa | -xrc ...\n\n"},
      // The count is tested first, so a "*" among them does not help.
      {"rc", {"*", "1", "1", "1", "1", "1", "1", "1", "1"},
       "ERROR: BuildVariablesTable(): Too many variables defined.\n"
       "       Maximum is four times the number of variable sin raw file.\n\n\n"},
      {"rc", {"0", long80, "1"},
       "\nERROR: BuildVariablesTable(): Variable's name longer than 80 characters.\t\t Variable: " +
           long80 + "\n"},
      {"rc", {"0", "-1", "nosuch"},
       "\nERROR: BuildVariablesTable(): Variable's name doesn't match!\n\t\t Variable: -1\n"},
      {"rc", {"V(in)"},
       "\nERROR: BuildVariablesTable(): Variable's name doesn't match!\n\t\t Variable: V(in)\n"},
      {"rc", {"1", "2", "V(out)"},
       "ERROR: BuildVariablesTable(): Variable's number is out of range.\n\t\t Variable: 2\n"
       "       Check Voltrix rawfile for vaild variable's number\n\n\n"},
  };
  for (const auto& c : cases) {
    const RunError error =
        testing::ErrorOf([&] { BuildVariablesTable(info, c.formList, c.signals, names); });
    EXPECT_EQ(error.exitCode, 1) << c.message;
    EXPECT_EQ(error.message, c.message);
  }
}

// Through the program: the refusal follows the title, and no output is
// written.
TEST(VariablesTable, RefusalEndsTheRunBeforeAnyOutput) {
  TempDir dir;
  RawSpec spec;
  WriteFile(dir.File("in.raw"), testing::RealRawFile(spec, {{0, 1}, {1, 2}}));
  const std::string lead = std::string(testing::kBanner) + "\n EXPORTING DATA FROM RAW FILE\n";
  const struct {
    const char* command;
    std::string message;
  } cases[] = {
      {"-xo1dparcqa",
       "ERROR: Complex data type's list is wrong, Use -x[d][a][p][r][c].\n\n"
       "               Example: -xaprc | -xa | -xrc ...\n\n"},
      {"-x",
       "\nERROR: BuildVariablesTable(): Variable's name doesn't match!\n\t\t Variable: V(in)\n"},
  };
  for (const auto& c : cases) {
    auto r = RunTool(dir.path(), {c.command, "in.raw", "out.txt", "", "", "", "V(in)"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, lead + c.message);
    EXPECT_FALSE(testing::Exists(dir.File("out.txt")));
  }
}

}  // namespace
}  // namespace tracemill
