#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/byte_io.h"
#include "test_support.h"
#include "workspace/source_file.h"

namespace tracemill {
namespace {

// Texts of the line; rates, percents and times worked out by hand.
TEST(ProgressText, PercentRateAndTimeLeft) {
  const struct {
    std::uint64_t read, expected, ms;
    const char* text;
  } cases[] = {
      // 50 MB in 0.5 s: 100 MB/s; 150 MB left: 1.5 s, rounded to 2.
      {50000000, 200000000, 500, "tracemill -ca: 25% read, 100.0 MB/s, 0:02 left"},
      // 1 MB/s with 4000 MB left: 4000 s = 1 h 6 min 40 s.
      {1000000, 4001000000, 1000, "tracemill -ca: 0% read, 1.0 MB/s, 1:06:40 left"},
      // 90 MB/s, 90 s left.
      {900000000, 9000000000, 10000, "tracemill -ca: 10% read, 90.0 MB/s, 1:30 left"},
      // More than expected: 99%, no time left.
      {300000000, 200000000, 2000, "tracemill -ca: 99% read, 150.0 MB/s"},
      // A source of unknown size: what was read, and the rate.
      {123456789, 0, 1000, "tracemill -ca: 123 MB read, 123.5 MB/s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressText("-ca", c.read, c.expected, c.ms), c.text) << c.read;
  }
  // No time passed yet counts as a millisecond.
  EXPECT_EQ(ProgressText("-i", 1000, 0, 0), "tracemill -i: 0 MB read, 1.0 MB/s");
}

std::uint64_t now_ms = 0;
int clock_reads = 0;
std::uint64_t TestClock() {
  ++clock_reads;
  return now_ms;
}

class ProgressLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ms = 1000;
    clock_reads = 0;
    ASSERT_TRUE(terminal_.Open(dir_.File("terminal")));
  }
  // What the line wrote so far.
  std::string Written() {
    terminal_.Flush();
    return testing::ReadFile(dir_.File("terminal"));
  }
  static constexpr std::size_t kMiB = 1 << 20;
  testing::TempDir dir_;
  ByteWriter terminal_;
};

TEST_F(ProgressLineTest, NothingUpTo64MiBThenAtMostTenTimesASecond) {
  {
    ProgressLine line("-c", 1000 * kMiB, terminal_, false, TestClock);
    for (int i = 0; i < 64; ++i) line.BytesRead(kMiB);
    EXPECT_EQ(line.draws(), 0);
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(clock_reads, 1) << "only the start is timed up to the threshold";
    // The next check, at 68 MiB, draws.
    for (int i = 0; i < 4; ++i) line.BytesRead(kMiB);
    EXPECT_EQ(line.draws(), 1);
    EXPECT_EQ(Written(), "\r" + ProgressText("-c", 68 * kMiB, 1000 * kMiB, 0));
    // Within 100 ms of a draw nothing more is drawn, however much is read;
    // the clock is read once per 4 MiB.
    now_ms += 99;
    for (int i = 0; i < 400; ++i) line.BytesRead(kMiB);
    EXPECT_EQ(line.draws(), 1);
    EXPECT_EQ(clock_reads, 2 + 100);
    now_ms += 1;
    for (int i = 0; i < 4; ++i) line.BytesRead(kMiB);
    EXPECT_EQ(line.draws(), 2);
  }
  // Erased when it goes: blanks over the last text, the cursor at the start.
  const std::string last = ProgressText("-c", 472 * kMiB, 1000 * kMiB, 100);
  const std::string out = Written();
  const std::string erase = "\r" + std::string(last.size(), ' ') + "\r";
  ASSERT_GE(out.size(), erase.size());
  EXPECT_EQ(out.substr(out.size() - erase.size()), erase);
  EXPECT_EQ(out.substr(out.size() - erase.size() - last.size() - 1, last.size() + 1),
            "\r" + last);
}

// A shorter text is drawn with blanks over the rest of the longer one.
TEST_F(ProgressLineTest, ShorterTextCoversTheLongerOne) {
  ProgressLine line("-c", 0, terminal_, false, TestClock);
  line.BytesRead(68 * kMiB);  // one large read: one check
  now_ms += 100000;           // the rate falls, its text gets shorter
  line.BytesRead(4 * kMiB);
  ASSERT_EQ(line.draws(), 2);
  const std::string first = ProgressText("-c", 68 * kMiB, 0, 0);
  const std::string second = ProgressText("-c", 72 * kMiB, 0, 100000);
  ASSERT_LT(second.size(), first.size());
  EXPECT_EQ(Written(), "\r" + first + "\r" + second + std::string(first.size() - second.size(), ' '));
}

// A run that never draws erases nothing.
TEST_F(ProgressLineTest, NoLineNoErase) {
  { ProgressLine line("-i", 10 * kMiB, terminal_, false, TestClock); line.BytesRead(10 * kMiB); }
  EXPECT_EQ(Written(), "");
}

// The readers a work space opens tell its observer what they read, refill
// by refill, while it is set (a reader opened again keeps it), and a reader
// opened afterwards tells nothing.
class Tally : public ReadObserver {
 public:
  void BytesRead(std::size_t bytes) override { total += bytes; ++calls; }
  std::uint64_t total = 0;
  int calls = 0;
};

TEST(ReadObserver, ToldOfEveryByteRead) {
  testing::TempDir dir;
  const std::string content(3 * kIoBufferSize + 17, 'x');
  testing::WriteFile(dir.File("f"), content);
  Tally tally;
  WorkSpace space{WorkSpace::OutsideRun{}};
  {
    ObservedReads observed(space, &tally);
    ByteReader in;
    ASSERT_TRUE(OpenSource(space, in, dir.File("f")));
    while (in.Get() >= 0) {
    }
    ASSERT_TRUE(in.Open(dir.File("f")));
    std::string all(content.size(), '\0');
    EXPECT_EQ(in.Read(all.data(), all.size()), content.size());  // past the buffer
  }
  EXPECT_EQ(tally.total, 2 * content.size());
  EXPECT_GE(tally.calls, 4);
  ByteReader after;
  ASSERT_TRUE(OpenSource(space, after, dir.File("f")));
  while (after.Get() >= 0) {
  }
  EXPECT_EQ(tally.total, 2 * content.size());
}

}  // namespace
}  // namespace tracemill
