#include "text_to_raw/table_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_support.h"
#include "text_to_raw/text_to_raw_command.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(TableNumber, ReadsTheLongestNumber) {
  struct Case {
    const char* text;
    double value;
    int length;  // characters taken, leading blanks included; 0: no number
  } cases[] = {
      {"1.5", 1.5, 3},         {"  -2.5e-3x", -2.5e-3, 9}, {"+7", 7, 2},
      {"1.5d-3", 1.5e-3, 6},   {"2D2,", 200, 3},           {"3E+1", 30, 4},
      {".5", 0.5, 2},          {"5.", 5, 2},               {"-.25", -0.25, 4},
      {"1e", 1, 1},            {"1d+", 1, 1},              {"1.2.3", 1.2, 3},
      {"0x10", 0, 1},          {"1.0-2.0", 1.0, 3},        {"1e999", HUGE_VAL, 5},
      {".", 0, 0},             {"+", 0, 0},                {"- 1", 0, 0},
      {"inf", 0, 0},           {"", 0, 0},                 {"   ", 0, 0},
      {"4.000000000000000000000000000000000000000000000000000000000000000001d0", 4, 70},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    double v = -99;
    const char* end = ReadTableNumber(text.data(), text.data() + text.size(), &v);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(end - text.data(), c.length) << c.text;
  }
}

TEST(TableNumber, NextNumberStartSkipsSeparators) {
  const std::string text = ", ;\tab+1";
  EXPECT_EQ(NextNumberStart(text.data(), text.data() + text.size()) - text.data(), 6);
  const std::string none = " ,x";
  EXPECT_EQ(NextNumberStart(none.data(), none.data() + none.size()), none.data() + none.size());
  const std::string here = ".5";
  EXPECT_EQ(NextNumberStart(here.data(), here.data() + here.size()), here.data());
}

// The values ReadTextPoint gives for one row: re and im of every variable.
std::vector<double> Row(const std::string& row, int type, int vars) {
  TempDir dir;
  WriteFile(dir.File("t"), row + "\nnext row\n");
  ByteReader in;
  EXPECT_TRUE(in.Open(dir.File("t"), "rb"));
  RawFileInfo info;
  info.flagValType = type;
  info.noVariables = vars;
  std::vector<double> re(vars, -99), im(vars, -99);
  EXPECT_EQ(ReadTextPoint(in, info, re.data(), im.data(), 6), 7);
  std::vector<double> out;
  for (int v = 0; v < vars; ++v) {
    out.push_back(re[v]);
    out.push_back(im[v]);
  }
  return out;
}

TEST(ReadTextPoint, RealRows) {
  struct Case {
    const char* row;
    std::vector<double> values;  // re of each variable; every im is 0
  } cases[] = {
      {"1.0 2.0,3.0;4.0", {1, 2, 3, 4}},
      {"1.0\t2.0\t3.0\t4.0", {1, 2, 3, 4}},
      {"1.0;2.0;3.0;4.0", {1, 2, 3, 4}},
      {"1.0 V=2.0 x -3.0 4", {1, 2, -3, 4}},
      {"t=1 2 3 4", {0, 1, 2, 3}},             // letters only stand between numbers
      {"1.0-2.0+3e1 4d-1 5", {1, -2, 30, 0.4}},
      {"1 2", {1, 2, 0, 0}},                   // a short row: the rest is 0.0
      {"", {0, 0, 0, 0}},
      {"1 . 3 4", {1, 0, 0, 0}},               // a lone point stops the row
      {"2.0 \xB5s 3 4", {2, 5, 3, 4}},         // 0xB5 reads as the digit 5
      {"2.0\xB5 3 4 5", {2.05, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    std::vector<double> expected;
    for (double v : c.values) expected.insert(expected.end(), {v, 0.0});
    EXPECT_EQ(Row(c.row, kValReal, 4), expected) << c.row;
  }
}

// Whether a row gave every value a number of its own, and whether it held a
// binary byte; the values as without the question.
TEST(ReadTextPoint, WhatARowHeld) {
  const struct {
    std::string row;
    int type;
    int vars;
    bool complete;
    bool binary;
  } cases[] = {
      {"1 2 3", kValReal, 3, true, false},
      {"1 2 3 4", kValReal, 3, true, false},   // more than needed
      {"1 2", kValReal, 3, false, false},
      {"", kValReal, 1, false, false},
      {"1 . 3", kValReal, 3, false, false},    // the lone point stops the row
      {"1\t2,3;4", kValReal, 4, true, false},
      {"1 2,3", kValComplex, 2, true, false},
      {"1 2", kValComplex, 2, false, false},   // the imaginary part is missing
      {"1", kValComplex, 1, true, false},      // x alone is a whole point
      {std::string("1 2\0 3", 6), kValReal, 3, true, true},
      {"1 2 \x01", kValReal, 3, false, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir.File("t"), c.row + "\nnext row\n");
    ByteReader in;
    ASSERT_TRUE(in.Open(dir.File("t"), "rb"));
    RawFileInfo info;
    info.flagValType = c.type;
    info.noVariables = c.vars;
    std::vector<double> re(c.vars), im(c.vars);
    TableRowFacts facts;
    facts.binary = !c.binary;
    facts.complete = !c.complete;
    EXPECT_EQ(ReadTextPoint(in, info, re.data(), im.data(), 2, &facts), 3);
    EXPECT_EQ(facts.complete, c.complete) << c.row;
    EXPECT_EQ(facts.binary, c.binary) << c.row;
    if (!c.binary) {
      std::vector<double> values;
      for (int v = 0; v < c.vars; ++v) values.insert(values.end(), {re[v], im[v]});
      EXPECT_EQ(values, Row(c.row, c.type, c.vars)) << c.row;
    }
  }
}

TEST(ReadTextPoint, ComplexRows) {
  // x, then real part and imaginary part of every further variable; x has
  // no imaginary part of its own.
  EXPECT_EQ(Row("1.0 2.0,3.0;4.0", kValComplex, 2), (std::vector<double>{1, 0, 2, 3}));
  EXPECT_EQ(Row("1.00000e-001 9.90602e-001, -6.18974e-002 9.39800e-008, 6.18974e-007",
                kValComplex, 3),
            (std::vector<double>{0.1, 0, 0.990602, -0.0618974, 9.398e-8, 6.18974e-7}));
  EXPECT_EQ(Row("10 0.5", kValComplex, 3), (std::vector<double>{10, 0, 0.5, 0, 0, 0}));
}

}  // namespace
}  // namespace tracemill
