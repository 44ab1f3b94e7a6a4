// Building small raw files for tests.
#ifndef TRACEMILL_TESTS_RAW_FIXTURE_H_
#define TRACEMILL_TESTS_RAW_FIXTURE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raw/raw_file_info.h"

#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"

namespace tracemill::testing {

struct RawSpec {
  std::string title = "* test circuit";
  std::string plotname = "Transient Analysis";
  std::string flags = "real forward";
  std::vector<std::pair<std::string, std::string>> variables = {{"time", "time"},
                                                                {"V(out)", "voltage"}};
  int points = 0;
  std::string offset;  // an "Offset:" line when not empty
  bool binary = false;
};

// The header text, each line ended by "\n", up to the data marker line.
std::string RawHeader(const RawSpec& spec);

// A whole real raw file: `rows` holds the values of each point, x first.
// Text form writes "index\tvalue" / "\tvalue" lines; binary form writes a
// double x and singles, or doubles when the flags say "double".
std::string RealRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows);

// A whole complex raw file; each row holds x, then re, im per variable.
std::string ComplexRawFile(RawSpec spec, const std::vector<std::vector<double>>& rows);

// `file` with its header in the form the clean-up pass leaves it: every
// line as the line reader yields it, tabs turned into blanks.
std::string AsWorkCopy(std::string file, const RawSpec& spec);

// The UTF-16 twin of a raw file: its header, up to and including the data
// marker line, in UTF-16 little-endian (after a byte-order mark when `bom`);
// text data ("Values:") likewise, binary data as they are.
std::string Utf16Twin(const std::string& file, bool bom);

// A record of a point form alone: value type, variables, data form, width
// (flagValDouble) and analysis, for tests of the point codec and its users.
RawFileInfo FormInfo(int type, int vars, int binary, int dbl = 0, int sim = kSimNone);

// Every field of a record as "name=value" text, to compare records whole.
std::string RecordText(const RawFileInfo& info);

// The header scan and the clean-up pass of one file, run in a temporary
// directory: the record, what was detected, the sweeps and both work files
// (work0, the cleaned header, a text file of the system, with its lines
// ended by "\n": ReadTextFile).
struct TakenInput {
  RawFileInfo info;
  SourceVariants variants;
  SweepTable sweeps;
  std::int64_t nameChars = 0;
  std::string work1, work0;
};
TakenInput TakeInput(const std::string& content, std::string_view extension = "");

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_RAW_FIXTURE_H_
