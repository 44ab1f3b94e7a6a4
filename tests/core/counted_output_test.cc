#include "core/counted_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The header of a test file for `count` points.
std::string Header(long long count) {
  return "Title: t\nNo. Points: " + std::to_string(count) + "\nBinary:\n";
}

TEST(SameCountLength, CharactersOfTheWrittenCounts) {
  struct Case {
    long long a, b;
    bool same;
  };
  const Case cases[] = {{9, 10, false}, {10, 99, true},   {99, 100, false}, {1000, 999, false},
                        {0, 7, true},   {0, -1, false},   {-1, 10, true},   {-12, 100, true},
                        {2147483647, 1000000000, true},   {12, 12, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(SameCountLength(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameCountLength(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

// Finishing with the real count: the file as written when the guess was
// right, the header written again over the old one when the count has as
// many characters, else the caller's way, which here writes the header and
// the points it takes from the file anew. Points larger than a buffer show
// that writing the header in place leaves them as they are.
TEST(CountedOutput, FinishesEachWay) {
  enum Way { kAsWritten, kInPlace, kAgain };
  struct Case {
    long long guess, count;
    Way way;
  };
  const Case cases[] = {
      {12, 12, kAsWritten}, {12, 11, kInPlace}, {100, 999, kInPlace}, {-1, 10, kInPlace},
      {99, 100, kAgain},    {9, 10, kAgain},    {100, 99, kAgain},    {10, 8, kAgain},
      {0, -1, kAgain},
  };
  std::string points;
  for (std::size_t i = 0; points.size() < 3 * kIoBufferSize; ++i) {
    points += static_cast<char>(i % 251);
  }
  for (const Case& c : cases) {
    TempDir dir;
    const std::string name = dir.File("out");
    std::vector<long long> headers;  // the counts the header was written for
    CountedOutput out(name, CountedOutput::Creation::kNamedFile, c.guess,
                      [&](ByteWriter& to, long long count) {
                        headers.push_back(count);
                        to.Write(Header(count));
                      });
    out.points().Write(points.substr(0, 10));
    out.points().Write(points.substr(10));
    bool again = false;
    out.Finish(c.count, [&] {
      again = true;
      // The file is closed and whole, its header for the guess.
      EXPECT_EQ(ReadFile(name), Header(c.guess) + points);
      ByteWriter scratch;
      ASSERT_TRUE(scratch.Open(dir.File("scratch")));
      scratch.Write("kept:");
      out.CopyPointsTo(scratch);
      scratch.Close();
      ByteWriter anew;
      ASSERT_TRUE(anew.Open(name));
      anew.Write(Header(c.count) + ReadFile(dir.File("scratch")).substr(5));
      anew.Close();
    });
    EXPECT_EQ(again, c.way == kAgain) << c.guess << " -> " << c.count;
    EXPECT_EQ(ReadFile(name), Header(c.count) + points) << c.guess << " -> " << c.count;
    if (c.way == kAgain) {
      EXPECT_EQ(ReadFile(dir.File("scratch")), "kept:" + points);
    }
    const std::vector<long long> want_headers =
        c.way == kInPlace ? std::vector<long long>{c.guess, c.count}
                          : std::vector<long long>{c.guess};
    EXPECT_EQ(headers, want_headers) << c.guess << " -> " << c.count;
  }
}

// A file the user named is written over in place, so another link to it
// sees the output; a work file is created anew, and a link to the old one
// keeps the old bytes.
TEST(CountedOutput, NamedFilesKeepTheirLinksWorkFilesAreNew) {
  for (const auto creation : {CountedOutput::Creation::kNamedFile,
                              CountedOutput::Creation::kWorkFile}) {
    TempDir dir;
    const std::string name = dir.File("out");
    WriteFile(name, "old bytes of an earlier run, longer than the new file");
    std::filesystem::create_hard_link(name, dir.File("link"));
    CountedOutput out(name, creation, 5, [](ByteWriter& to, long long count) {
      to.Write(Header(count));
    });
    out.points().Write("abc");
    out.Finish(7, [] { ADD_FAILURE() << "7 takes the place of 5"; });
    const std::string old = "old bytes of an earlier run, longer than the new file";
    EXPECT_EQ(ReadFile(name), Header(7) + "abc");
    EXPECT_EQ(ReadFile(dir.File("link")),
              creation == CountedOutput::Creation::kNamedFile ? Header(7) + "abc" : old);
  }
}

}  // namespace
}  // namespace tracemill
