/*
 * Puts the SVG text in a temporary file and runs two command line programs on it, taking any
 * output or nonzero exit code as a failure.
 */
#include "look/svg_check.h"

#include <gtest/gtest.h>

#include "shell_run.h"
#include "test_support.h"

namespace tracemill::testing {

void ExpectWellFormedAndDrawn(const std::string& svg) {
  TRACEMILL_SKIP_ON_WINDOWS("the picture's checkers are Linux programs");
  if (!HaveCommand("xmllint") || !HaveCommand("rsvg-convert")) {
    // Leaves only this function: the caller's later lines would still run.
    GTEST_SKIP() << "xmllint (libxml2-utils) or rsvg-convert (librsvg2-bin) is not installed";
  }
  TempDir dir;
  const std::string file = dir.File("picture.svg");
  const std::string png = dir.File("picture.png");
  WriteFile(file, svg);
  const ShellResult lint = RunShell("xmllint --noout " + ShellQuoted(file));
  EXPECT_EQ(lint.exit_code, 0);
  EXPECT_EQ(lint.out, "");
  const ShellResult drawn =
      RunShell("rsvg-convert -o " + ShellQuoted(png) + " " + ShellQuoted(file));
  EXPECT_EQ(drawn.exit_code, 0);
  EXPECT_EQ(drawn.out, "");
  // The PNG signature's first byte is not a letter, so the comparison starts at the second.
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
}

}  // namespace tracemill::testing
