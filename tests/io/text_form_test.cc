/*
 * Checks that UTF-16 little-endian raw files are recognised and then read like single-byte ones.
 * The first test opens short files through OpenRawSource and looks at the form and position it
 * leaves on the reader. The second takes whole raw files in, once as single bytes and once as
 * UTF-16 twins, and expects equal work files, sweeps and records.
 */
#include "io/text_form.h"
#include "workspace/source_file.h"

#include <gtest/gtest.h>

#include "intake/raw_input.h"
#include "io/line_reader.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::RawSpec;
using testing::ReadFile;
using testing::TempDir;
using testing::Utf16Le;
using testing::Utf16Twin;
using testing::WriteFile;

TEST(TextForm, DetectedFromTheFirstBytes) {
  struct Case {
    std::string start;
    TextForm form;
    std::uint64_t position;  // after the detection
  } cases[] = {
      {"\xFF\xFE" + Utf16Le("Title: x\n"), TextForm::kUtf16Le, 2},
      {Utf16Le("Title: x\n"), TextForm::kUtf16Le, 0},
      {"Title: x\n", TextForm::kSingleByte, 0},
      {std::string("\xFE\xFFT\0", 4), TextForm::kSingleByte, 0},  // big-endian: not read
      {std::string("T\0i", 3), TextForm::kSingleByte, 0},
      {std::string("T\0\0\0", 4), TextForm::kSingleByte, 0},
      {"", TextForm::kSingleByte, 0},
  };
  // A leading byte order mark is consumed, so reading starts at 2; in the other cases detection
  // leaves the position at 0 and no byte of text is lost.
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir.File("f"), c.start);
    ByteReader in;
    ASSERT_TRUE(OpenRawSource(testing::OutsideRun(), in, dir.File("f"), "rb"));
    EXPECT_EQ(in.text_form(), c.form) << c.start;
    EXPECT_EQ(in.Position(), c.position) << c.start;
    std::string line;
    // The test never calls SetTextForm, so this line comes out right only if opening set the form
    // on the reader itself.
    if (c.form == TextForm::kUtf16Le) {
      ReadLine(in, line);
      EXPECT_EQ(line, "Title: x");
    }
  }
}


TEST(TextForm, Utf16FilesGiveTheResultsOfTheirSingleByteTwins) {
  RawSpec text;
  text.flags = "real forward stepped";
  text.variables.push_back({"I(R1)", "device_current"});
  RawSpec binary = text;
  binary.binary = true;
  RawSpec ac;
  ac.plotname = "AC Analysis";
  ac.flags = "complex forward log";
  ac.variables = {{"frequency", "frequency"}, {"V(out)", "voltage"}};
  RawSpec ac_binary = ac;
  ac_binary.binary = true;
  // The first column, x, repeats 1e-9 and later falls from 2e-9 back to 0, so the data holds a
  // duplicate x and a restart.
  const std::vector<std::vector<double>> real_rows = {
      {0, 1, 2}, {1e-9, 3, 4}, {1e-9, 5, 6}, {2e-9, 7, 8}, {0, 9, 10}, {2e-9, 11, 12}};
  const std::vector<std::vector<double>> complex_rows = {{1, 1, 0}, {10, 0.5, -0.5}, {100, 0.1, -0.2}};
  const std::string files[] = {
      testing::RealRawFile(text, real_rows), testing::RealRawFile(binary, real_rows),
      testing::ComplexRawFile(ac, complex_rows), testing::ComplexRawFile(ac_binary, complex_rows)};
  for (const std::string& file : files) {
    testing::TakenInput single = testing::TakeInput(file, "_1");
    // Without this, a file giving no sweeps could match its twin while proving little.
    ASSERT_GT(single.info.noSweeps, 0);
    EXPECT_FALSE(single.variants.utf16Header);
    for (bool bom : {false, true}) {
      testing::TakenInput twin = testing::TakeInput(Utf16Twin(file, bom), "_1");
      EXPECT_TRUE(twin.variants.utf16Header);
      EXPECT_FALSE(twin.variants.doubleWidthDetected);
      // The work files are single-byte raw files, the same as the twin's.
      EXPECT_EQ(twin.work1, single.work1) << file.substr(0, 120);
      EXPECT_EQ(twin.work0, single.work0);
      EXPECT_EQ(twin.sweeps, single.sweeps);
      EXPECT_EQ(twin.nameChars, single.nameChars);
      EXPECT_EQ(testing::RecordText(twin.info), testing::RecordText(single.info));
    }
  }
}

}  // namespace
}  // namespace tracemill
