// Line ends of the files the program writes: the export's texts and the
// header copies among the work files are text files of the system (their
// lines end with "\r\n" on Windows, "\n" elsewhere); raw files end every
// line with "\n" on every system; readers take lines ended either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ngspice_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::NgspiceFile;
using testing::ReadFile;
using testing::ReadTextFile;
using testing::RunTool;
using testing::TempDir;
using testing::TextModeBytes;
using testing::WriteFile;

const std::string kExamples = std::string(TRACEMILL_SOURCE_DIR) + "/examples/";

const std::string kWork0 = "tmp$x$y%z&_0.tmp";
const std::string kWork1 = "tmp$x$y%z&_1.tmp";
const std::string kWork2 = "tmp$x$y%z&_2.tmp";
const std::string kWork12 = "tmp$x$y%z&_12.tmp";

// The header of a raw file, up to and including the line feed of its data
// marker line (the whole file when it has none).
std::string RawHeaderOf(const std::string& file) {
  for (const char* marker : {"\nBinary:", "\nValues:"}) {
    const std::size_t at = file.find(marker);
    if (at != std::string::npos) return file.substr(0, file.find('\n', at + 1) + 1);
  }
  return file;
}

// Every export text ends each of its lines with the line end of the
// system: the outputs of the three layouts (the transposed one built line
// by line through work files _3 and _4, whose lines it continues), with all
// three headers, and the head text kept in work file _0.
TEST(LineEnds, ExportTextsAreTextFilesOfTheSystem) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> outputs;
  };
  const std::vector<Case> cases = {
      {{"-x7", "stepped.raw", "out.txt", "%14.6e", " ", "#", "*"}, {"out.txt"}},
      {{"-xs7", "stepped.raw", "out.txt", "%g", ",", "#", "0", "2"},
       {"out1.txt", "out2.txt", "out3.txt"}},
      {{"-xt7i", "stepped.raw", "out.txt", "%24.15e", "\t", "sweep", "*"}, {"out.txt"}},
      {{"-xt5", "stepped.raw", "out.txt", "", "", "", "1"}, {"out.txt"}},
      {{"-x5dp", "ac.raw", "out.txt", "%.9e", ";", "", "*"}, {"out.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    TempDir dir;
    WriteFile(dir.File(c.args[1]), ReadFile(kExamples + c.args[1]));
    const auto r = RunTool(dir.path(), c.args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    for (const std::string& name : c.outputs) {
      const std::string text = ReadTextFile(dir.File(name));
      EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5) << name;
      EXPECT_TRUE(text.ends_with("\n")) << name;
    }
    for (const std::string& name : {kWork0, std::string("tmp$x$y%z&_3.tmp"),
                                    std::string("tmp$x$y%z&_4.tmp")}) {
      ReadTextFile(dir.File(name));
    }
    // The head text is the destination's first lines.
    EXPECT_TRUE(ReadFile(dir.File(c.outputs[0])).starts_with(ReadFile(dir.File(kWork0))));
  }
}

// The header copies among the work files are text files of the system: the
// cleaned header alone in _0 and the merged header in _12, which the
// commands then read back. The cleaned sources in _1 and _2 and every raw
// output stay raw files, "\n" after every header line, whatever the system.
TEST(LineEnds, HeaderCopiesAreTextFilesAndReadBack) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> texts;  // header copies
    std::vector<std::string> raws;   // raw files
  };
  const std::vector<Case> cases = {
      {{"-c", "in.raw", "out.raw"}, {kWork0}, {kWork1, "out.raw"}},
      {{"-ca", "in.raw", "out.raw"}, {kWork0}, {kWork1, "out.raw"}},
      {{"-ea", "in.raw", "out.raw", "17"}, {kWork0}, {kWork1, "out.raw"}},
      {{"-ma", "in.raw", "in.raw", "out.raw", "_1", "_2"}, {kWork12}, {kWork1, kWork2, "out.raw"}},
      {{"-n", "in.raw", "in.raw", "out.raw", "_1", "_2"}, {kWork0, kWork12},
       {kWork1, kWork2, "out.raw"}},
      {{"-i", "in.raw"}, {kWork0}, {kWork1}},
  };
  for (const char* source : {"tran_binary.raw", "ac_ascii.raw"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source) + " " + c.args[0]);
      TempDir dir;
      WriteFile(dir.File("in.raw"), ReadFile(NgspiceFile(source)));
      const auto r = RunTool(dir.path(), c.args);
      ASSERT_EQ(r.exit_code, 0) << r.out;
      for (const std::string& name : c.texts) {
        EXPECT_NE(ReadTextFile(dir.File(name)).find("\nVariables:\n"), std::string::npos) << name;
      }
      for (const std::string& name : c.raws) {
        const std::string header = RawHeaderOf(ReadFile(dir.File(name)));
        EXPECT_NE(header.find("\nVariables:\n"), std::string::npos) << name;
        EXPECT_EQ(header.find('\r'), std::string::npos) << name;
      }
    }
  }
}

// A header scan that meets no data marker leaves its copy in _1 as text of
// the system, the refusal as its last lines.
TEST(LineEnds, TheRefusedHeaderCopyIsText) {
  TempDir dir;
  WriteFile(dir.File("in.raw"), "Title: t\nPlotname: p\nNo. Variables: 1\n");
  const auto r = RunTool(dir.path(), {"-i", "in.raw"});
  EXPECT_EQ(r.exit_code, 1);
  const std::string copy = ReadFile(dir.File(kWork1));
  EXPECT_EQ(copy, TextModeBytes("Title: t\nPlotname: p\nNo. Variables: 1\n"
                                "\nERROR 1: Not a vaild raw file\n"));
  // Standard output is no text file: its lines end with "\n" alone.
  EXPECT_TRUE(r.out.ends_with("\nERROR 1: Not a vaild raw file\n"));
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

// `text` with every "\n" as "\r\n".
std::string WithCrLf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// Every command reads an ASCII source whose lines end with "\r\n" as it
// reads the same source with "\n": the same report, the same outputs and
// work files, byte for byte.
TEST(LineEnds, SourcesWithCrLfReadAsWithLf) {
  const std::vector<std::vector<std::string>> commands = {
      {"-iv", "in.raw"},
      {"-c", "in.raw", "out.raw"},
      {"-cas", "in.raw", "out.raw"},
      {"-ea", "in.raw", "out.raw", "17"},
      {"-m", "in.raw", "in.raw", "out.raw", "_1", "_2"},
      {"-na", "in.raw", "in.raw", "out.raw", "_1", "_2"},
      {"-xt7", "in.raw", "out.txt", "%g", " ", "#", "*"},
      {"-pj", "in.raw", "out.raw"},
  };
  for (const char* source : {"sweep_ascii.raw", "ac_ascii.raw"}) {
    const std::string lf = ReadFile(NgspiceFile(source));
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    for (const auto& args : commands) {
      SCOPED_TRACE(std::string(source) + " " + args[0]);
      TempDir with_lf, with_crlf;
      WriteFile(with_lf.File("in.raw"), lf);
      WriteFile(with_crlf.File("in.raw"), WithCrLf(lf));
      const auto a = RunTool(with_lf.path(), args);
      const auto b = RunTool(with_crlf.path(), args);
      EXPECT_EQ(a.exit_code, b.exit_code);
      EXPECT_EQ(a.out, b.out);
      const auto names = testing::DirectoryEntries(with_lf.path());
      EXPECT_EQ(names, testing::DirectoryEntries(with_crlf.path()));
      for (const std::string& name : names) {
        if (name == "in.raw") continue;
        EXPECT_EQ(ReadFile(with_lf.File(name)), ReadFile(with_crlf.File(name))) << name;
      }
    }
  }
}

}  // namespace
}  // namespace tracemill
