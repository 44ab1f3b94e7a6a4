#include "raw/raw_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/byte_io.h"
#include "raw/header_keywords.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::TempDir;
using testing::WriteFile;

using Kind = HeaderLineKind;

// One line of a parsed header, as text: kind letter, variable number, text.
// N no word, K keyword, V variable, M marker.
std::string Show(const HeaderLine& line) {
  const char* kinds = "NKVM";
  std::string out(1, kinds[static_cast<int>(line.kind)]);
  if (line.kind == Kind::kVariable) out += std::to_string(line.variable);
  return out + "|" + std::string(line.text);
}

std::vector<std::string> ShowAll(const RawHeader& header) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < header.size(); ++i) out.push_back(Show(header.line(i)));
  return out;
}

// Parses `content` from its start.
struct Parsed {
  RawHeader header;
  HeaderEnd end = HeaderEnd::kOpen;
};
void ParseText(const std::string& content, Parsed& p, long limit = kHeaderLineLimit,
               TextForm form = TextForm::kSingleByte) {
  TempDir dir;
  WriteFile(dir.File("h"), content);
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("h")));
  in.SetTextForm(form);
  p.end = p.header.Parse(in, limit);
}

TEST(RawHeader, EveryLineByItsFirstWord) {
  Parsed p;
  ParseText(
      "\nTitle:\tsome\ttext\n   \nPlotname: AC Analysis\nNo.   Points:    5\nVariables:\n"
      " 0 frequency frequency grid=3\n\t\n 1 V(out)   voltage  dims=2 more\n"
      "Plotname: Transient\nVariables: again\n 9\nValues:\n0 1.0\n",
      p);
  EXPECT_EQ(p.end, HeaderEnd::kMarker);
  EXPECT_EQ(ShowAll(p.header), (std::vector<std::string>{
                                   "N|",
                                   "K|Title: some text",  // tabs read as blanks
                                   "N|   ",
                                   "K|Plotname: AC Analysis",
                                   "K|No.   Points:    5",
                                   "K|Variables:",
                                   "V0| 0 frequency frequency grid=3",
                                   "N| ",
                                   "V1| 1 V(out)   voltage  dims=2 more",
                                   "V2|Plotname: Transient",  // no keyword in the section
                                   "V3|Variables: again",
                                   "V4| 9",
                                   "M|Values:",
                               }));
  EXPECT_EQ(p.header.keyword_lines(), (std::vector<std::size_t>{1, 3, 4, 5}));
  EXPECT_EQ(p.header.marker_line(), 12u);
  EXPECT_EQ(p.header.line(4).word, "No.");
  EXPECT_EQ(p.header.line(0).word, "");
  EXPECT_EQ(p.header.FindKeyword("Variables:"), 5u);
  EXPECT_EQ(p.header.FindKeyword("Plotname:", 4), p.header.size());  // the later one is a variable
  EXPECT_EQ(p.header.KeywordText("Plotname:"), "AC Analysis");
  EXPECT_EQ(p.header.KeywordText("Title:"), "some text");
  EXPECT_EQ(p.header.KeywordText("Variables:"), "");
  EXPECT_EQ(p.header.KeywordText("Date:"), "");  // no such line

  struct Case {
    std::size_t k, line;
    const char *index, *name, *type, *further;
  } cases[] = {
      {0, 6, "0", "frequency", "frequency", "grid=3"},
      {1, 8, "1", "V(out)", "voltage", "dims=2 more"},
      {2, 9, "Plotname:", "Transient", "", ""},
      {4, 11, "9", "", "", ""},
  };
  ASSERT_EQ(p.header.variable_count(), 5u);
  for (const Case& c : cases) {
    const HeaderVariable v = p.header.variable(c.k);
    EXPECT_EQ(v.line, c.line) << c.k;
    EXPECT_EQ(v.index, c.index) << c.k;
    EXPECT_EQ(v.name, c.name) << c.k;
    EXPECT_EQ(v.type, c.type) << c.k;
    EXPECT_EQ(v.further, c.further) << c.k;
  }
}

TEST(RawHeader, FieldsFromKeywordLinesAndTheMarker) {
  Parsed p;
  ParseText(
      "Plotname: Noise Spectral Density\nFlags: complex forward\nNo. Variables: 3\n"
      "No.  Points:   17\nOffset: 2.5e-3\nVariables:\n 0 f frequency\nFlags: real\n"
      "Plotname: AC\nNo. Points: 1\nBinary:\n",
      p);
  RawFileInfo info;
  ResetHeaderFields(info);
  p.header.ApplyFields(info);
  EXPECT_EQ(info.flagSimType, kSimNoise);
  EXPECT_EQ(info.flagValType, kValComplex);  // the "Flags:" variable line counts for nothing
  EXPECT_EQ(info.flagValDir, kDirForward);
  EXPECT_EQ(info.noVariables, 3);
  EXPECT_EQ(info.noPoints, 17);
  EXPECT_EQ(info.offset, 2.5e-3);
  EXPECT_EQ(info.binary, 1);
}

// The x axis's line says a log axis where ngspice puts grid=3 (or grid=2)
// in its fourth word; other words, and other variables' lines, say nothing.
TEST(RawHeader, LogAxisFromTheXVariableLine) {
  const struct {
    std::string flags;
    std::string lines;  // the variable lines
    int axis;
  } cases[] = {
      {"complex", " 0 frequency frequency grid=3\n 1 v(out) voltage\n", kAxisLog},
      {"complex", "\t0\tfrequency\tfrequency\tgrid=2\n", kAxisLog},
      {"complex linear", " 0 frequency frequency grid=3\n", kAxisLog},
      {"complex", " 0 frequency frequency\n", kAxisUnstated},
      {"complex log", " 0 frequency frequency\n", kAxisLog},
      {"complex linear", " 0 frequency frequency grid=1\n", kAxisLinear},
      {"complex", " 0 frequency frequency grid=30\n", kAxisUnstated},
      {"complex", " 0 frequency grid=3\n", kAxisUnstated},  // the third word
      {"complex", " 0 frequency frequency\n 1 v(out) voltage grid=3\n", kAxisUnstated},
  };
  for (const auto& c : cases) {
    Parsed p;
    ParseText("Flags: " + c.flags + "\nNo. Variables: 2\nVariables:\n" + c.lines + "Values:\n",
              p);
    RawFileInfo info;
    ResetHeaderFields(info);
    p.header.ApplyFields(info);
    EXPECT_EQ(info.flagValXAxis, c.axis) << c.flags << " | " << c.lines;
  }
}

// How a header ends: at its marker, at the line after the limit (which is
// read, marker or not), or at the end of the file.
TEST(RawHeader, EndsAtMarkerLimitOrFileEnd) {
  struct Case {
    const char* content;
    long limit;
    HeaderEnd end;
    std::size_t lines;
  } cases[] = {
      {"a\nb\nValues:\nrest\n", 3, HeaderEnd::kMarker, 3},
      {"a\nb\nc\nValues:\nrest\n", 3, HeaderEnd::kLineLimit, 4},
      {"a\nb\nc\nd\ne\n", 3, HeaderEnd::kLineLimit, 4},
      {"a\nb\nc\nValues:\nrest\n", kNoLineLimit, HeaderEnd::kMarker, 4},
      {"a\nVariables:\n 0 t t\n", 10, HeaderEnd::kEndOfFile, 3},
      {"a\n 0 t t", 10, HeaderEnd::kEndOfFile, 2},  // a last line without its line feed
      {"", 10, HeaderEnd::kEndOfFile, 0},
      {"Binary: more words\n", 10, HeaderEnd::kMarker, 1},
  };
  for (const Case& c : cases) {
    Parsed p;
    ParseText(c.content, p, c.limit);
    EXPECT_EQ(p.end, c.end) << c.content;
    EXPECT_EQ(p.header.size(), c.lines) << c.content;
    EXPECT_EQ(p.header.marker_line(), c.end == HeaderEnd::kMarker ? c.lines - 1 : c.lines)
        << c.content;
  }
}

// A header parsed from the reader's position ends right after its marker
// line: the data follow, and a second header after them parses alike.
TEST(RawHeader, ParsesFromTheReadersPositionAndStopsAfterTheMarker) {
  TempDir dir;
  WriteFile(dir.File("h"),
            "No. Points: 1\nVariables:\n 0 t t\nBinary:\nDATA\nPlotname: AC\nVariables:\n"
            " 0 f f\nValues:\n");
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("h")));
  RawHeader first;
  EXPECT_EQ(first.Parse(in), HeaderEnd::kMarker);
  EXPECT_EQ(first.size(), 4u);
  char data[5] = {};
  EXPECT_EQ(in.Read(data, 5), 5u);
  EXPECT_EQ(std::string(data, 5), "DATA\n");
  RawHeader second;
  EXPECT_EQ(second.Parse(in), HeaderEnd::kMarker);
  EXPECT_EQ(second.size(), 4u);
  EXPECT_EQ(second.variable(0).name, "f");
  EXPECT_TRUE(in.AtEnd());
}

// The line reader's rules hold: CR dropped, bytes masked to 7 bits (0xB5
// reads '5', 0x85 a blank, so a line of it has no word), lines of at most
// 2047 characters, the rest being a line of its own with its own kind.
TEST(RawHeader, LinesAsTheLineReaderGivesThem) {
  Parsed p;
  const std::string long_name(3000, 'n');
  ParseText("Title: \xB5s\r\n\x85\r\nVariables:\r\n 0 " + long_name + " time\r\nValues:\r\n", p);
  ASSERT_EQ(p.end, HeaderEnd::kMarker);
  ASSERT_EQ(p.header.size(), 6u);
  EXPECT_EQ(Show(p.header.line(0)), "K|Title: 5s");
  EXPECT_EQ(Show(p.header.line(1)), "N| ");
  EXPECT_EQ(p.header.line(3).text.size(), 2047u);
  EXPECT_EQ(Show(p.header.line(4)), "V1|" + std::string(3 + 3000 - 2047, 'n') + " time");
  EXPECT_EQ(p.header.variable(0).name.size(), 2044u);
}

TEST(RawHeader, Utf16Header) {
  const std::string text = "Plotname: AC\r\nVariables:\r\n\r\n 0 f frequency\r\nValues:\r\n";
  Parsed single, wide;
  ParseText(text, single);
  ParseText(testing::Utf16Le(text), wide, kHeaderLineLimit, TextForm::kUtf16Le);
  EXPECT_EQ(wide.end, HeaderEnd::kMarker);
  EXPECT_EQ(ShowAll(wide.header), ShowAll(single.header));
  EXPECT_EQ(ShowAll(wide.header), (std::vector<std::string>{"K|Plotname: AC", "K|Variables:", "N|",
                                                            "V0| 0 f frequency", "M|Values:"}));
}

// The parser holds one line: a source without a marker is read through to
// the limit, line by line.
TEST(HeaderParser, StreamsLineByLine) {
  TempDir dir;
  WriteFile(dir.File("h"), "a\n\nVariables:\n 0 t t\n 1 v v\nx");
  ByteReader in;
  ASSERT_TRUE(in.Open(dir.File("h")));
  HeaderParser parser(in, kHeaderLineLimit);
  std::vector<std::string> seen;
  while (parser.Next()) seen.push_back(Show(parser.line()));
  EXPECT_EQ(seen, (std::vector<std::string>{"K|a", "N|", "K|Variables:", "V0| 0 t t", "V1| 1 v v",
                                            "V2|x"}));
  EXPECT_EQ(parser.end(), HeaderEnd::kEndOfFile);
  EXPECT_EQ(parser.lines(), 6);
  EXPECT_FALSE(parser.Next());
}

}  // namespace
}  // namespace tracemill
