#include "core/output_record.h"

#include <gtest/gtest.h>

#include "raw_fixture.h"

namespace tracemill {
namespace {

using testing::FormInfo;

// w widens binary real values that are not doubles, and nothing else.
TEST(OutputRecord, WideBinaryRealValuesAreDoubles) {
  const struct {
    int type;
    int dbl;
    DataForm form;
    bool wide;
    int outDouble;  // the output's flagValDouble
    bool flag;      // " double" to add to the Flags line
  } cases[] = {
      {kValReal, 0, DataForm::kBinary, true, 1, true},
      {kValReal, 0, DataForm::kBinary, false, 0, false},
      {kValReal, 0, DataForm::kAscii, true, 0, false},
      {kValReal, 1, DataForm::kBinary, true, 1, false},  // doubles already say so
      {kValReal, 1, DataForm::kAscii, false, 1, false},
      {kValComplex, 0, DataForm::kBinary, true, 0, false},
      {kValUnstated, 0, DataForm::kBinary, true, 1, true},  // read as real data
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.dbl << " " << c.wide);
    const RawFileInfo data = FormInfo(c.type, 3, 0, c.dbl, kSimTransient);
    EXPECT_EQ(Widens(data, c.form, c.wide), c.flag);
    const RawFileInfo out = OutputRecord(data, c.form, c.wide);
    EXPECT_EQ(out.flagValDouble, c.outDouble);
    EXPECT_EQ(out.binary, BinaryField(c.form));
    EXPECT_EQ(NeedsDoubleFlag(data, out), c.flag);
    // Everything else is the data's.
    RawFileInfo same = out;
    same.flagValDouble = data.flagValDouble;
    same.binary = data.binary;
    EXPECT_EQ(testing::RecordText(same), testing::RecordText(data));
  }
}

}  // namespace
}  // namespace tracemill
