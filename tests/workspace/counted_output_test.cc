#include "workspace/counted_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    CountedOutput out(testing::OutsideRun(), name, CountedOutput::Creation::kNamedFile, c.guess,
                      [&](ByteWriter& to, long long count) {
                        headers.push_back(count);
                        to.Write(Header(count));
                      });
    out.points().Write(points.substr(0, 10));
    out.points().Write(points.substr(10));
    bool again = false;
    out.Finish(c.count, [&] {
      again = true;
      // The file is not in place; what it holds is closed and whole.
      EXPECT_FALSE(testing::Exists(name));
      ByteWriter scratch;
      ASSERT_TRUE(scratch.Open(dir.File("scratch")));
      scratch.Write("kept:");
      out.CopyPointsTo(scratch);
      scratch.Close();
      out.Discard();  // its temporary file goes at once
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
    // No temporary file is left, whichever way the file was finished.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_TRUE(entry.path().filename() == "out" || entry.path().filename() == "scratch")
          << entry.path();
      ++files;
    }
    EXPECT_EQ(files, c.way == kAgain ? 2u : 1u);
  }
}

// A finished file takes its name as a new file, so another link to the old
// one keeps the old bytes; a file the user named keeps the permissions of
// the one it replaces, a work file gets those of a new file.
TEST(CountedOutput, TheFinishedFileReplacesTheOldOne) {
  const mode_t umask_bits = umask(022);
  for (const auto creation : {CountedOutput::Creation::kNamedFile,
                              CountedOutput::Creation::kWorkFile}) {
    TempDir dir;
    const std::string name = dir.File("out");
    const std::string old = "old bytes of an earlier run, longer than the new file";
    WriteFile(name, old);
    chmod(name.c_str(), 0604);
    std::filesystem::create_hard_link(name, dir.File("link"));
    CountedOutput out(testing::OutsideRun(), name, creation, 5,
                      [](ByteWriter& to, long long count) { to.Write(Header(count)); });
    out.points().Write("abc");
    // Until it is finished, the old file stays under the name.
    EXPECT_EQ(ReadFile(name), creation == CountedOutput::Creation::kNamedFile ? old : "");
    out.Finish(7, [] { ADD_FAILURE() << "7 takes the place of 5"; });
    EXPECT_EQ(ReadFile(name), Header(7) + "abc");
    EXPECT_EQ(ReadFile(dir.File("link")), old);
#ifndef _WIN32  // Windows keeps no permission bits
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, creation == CountedOutput::Creation::kNamedFile ? 0604u : 0644u);
#endif
  }
  umask(umask_bits);
}

}  // namespace
}  // namespace tracemill
