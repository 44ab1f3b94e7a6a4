#include "export/export_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c_reference.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::CFormat;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

std::string Printed(const ExportFormats& formats, double value) {
  std::vector<char> out(formats.value.MaxSize());
  return std::string(out.data(), formats.value.Print(out.data(), value));
}

// Valid formats print what the C library prints; the values are chosen with
// three-digit exponents, which both write alike.
TEST(ExportFormats, ValidValueFormatsPrintAsC) {
  const struct {
    const char* format;
    double value;
  } cases[] = {
      {"%14.6e", 1.5e123},     {"%+.3E", -2.5e-105}, {"%-12.4f|", 3.14159},
      {"%%%.2e%%", 1e200},     {"%le", -7e111},      {"%g", 1e-300},
      {"%G", 1e-200},          {"%#.0f", 2.0},       {"%010.2f", -3.5},
      {"%a", 0.5},             {"[% .1f]", 42.25},   {"%5.0e", 9.5e150},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printed(CompileExportFormats(c.format, " ", ""), c.value), CFormat(c.format, c.value))
        << c.format;
  }
  EXPECT_EQ(Printed(CompileExportFormats("%12.3Le", " ", ""), 1e100), "  1.000e+100");
  // The exponent always has three digits.
  EXPECT_EQ(Printed(CompileExportFormats("%14.6e", " ", ""), 1.0), " 1.000000e+000");
  // A format without a conversion prints its text for every value.
  EXPECT_EQ(Printed(CompileExportFormats("n/a %%", " ", ""), 1.0), "n/a %");
}

TEST(ExportFormats, DelimiterAndInfoText) {
  ExportFormats f = CompileExportFormats("%e", "a%%b", "c%%d%%");
  EXPECT_EQ(f.delimAsFormat, "a%b");
  EXPECT_EQ(f.delimAsText, "a%%b");
  EXPECT_TRUE(f.hasInfo);
  EXPECT_EQ(f.infoText, "c%d%");
  EXPECT_FALSE(CompileExportFormats("%e", "\t", "").hasInfo);
}

// Each refused format throws its message, exit code 1. The formats come as
// the command line gives them (an empty varfmt is "%14.6e", an empty
// delimfmt a blank).
TEST(ExportFormats, RefusedFormats) {
  const struct {
    const char* varfmt;
    const char* delimfmt;
    const char* infofmt;
    const char* name;  // the argument the message names
    const char* text;
  } cases[] = {
      {"%s", " ", "", "varfmt", "%s"},         {"%n", " ", "", "varfmt", "%n"},
      {"%d", " ", "", "varfmt", "%d"},         {"%e%e", " ", "", "varfmt", "%e%e"},
      {"%*e", " ", "", "varfmt", "%*e"},       {"%.*e", " ", "", "varfmt", "%.*e"},
      {"%", " ", "", "varfmt", "%"},           {"%14.6e %", " ", "", "varfmt", "%14.6e %"},
      {"%c", " ", "", "varfmt", "%c"},         {"%hhe", " ", "", "varfmt", "%hhe"},
      {"%14.6e", "%e", "", "delimfmt", "%e"},  {"%14.6e", "%s", "", "delimfmt", "%s"},
      {"%14.6e", " %", "", "delimfmt", " %"},  {"%14.6e", " ", "%d", "infofmt", "%d"},
      {"%14.6e", " ", "Sweep %s", "infofmt", "Sweep %s"},
  };
  for (const auto& c : cases) {
    const RunError error =
        testing::ErrorOf([&] { CompileExportFormats(c.varfmt, c.delimfmt, c.infofmt); });
    const std::string lead = std::string("\nERROR: Format argument ") + c.name + " refused: ";
    const std::string tail = std::string(".\n\t\t ") + c.name + ": " + c.text + "\n";
    EXPECT_EQ(error.exitCode, 1) << c.text;
    EXPECT_TRUE(error.message.starts_with(lead)) << error.message;
    EXPECT_TRUE(error.message.ends_with(tail)) << error.message;
  }
}

// Through the program: a refused format ends the run before any output file
// is opened.
TEST(ExportFormats, RefusalComesBeforeTheOutput) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), testing::RealRawFile({}, {{0, 1}, {1, 2}}));
  auto r = RunTool(dir.path(), {"-x5", "in.raw", "out.txt", "", "%e", "", "*"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.starts_with(std::string(testing::kBanner) +
                                "\n EXPORTING DATA FROM RAW FILE\n"
                                "\nERROR: Format argument delimfmt refused: "))
      << r.out;
  EXPECT_TRUE(r.out.ends_with(".\n\t\t delimfmt: %e\n")) << r.out;
  EXPECT_FALSE(testing::Exists(dir.File("out.txt")));
}

}  // namespace
}  // namespace tracemill
