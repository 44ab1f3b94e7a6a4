// What each operating system does differently under the program's names and
// streams, held to the same results everywhere: names beyond ASCII, a piped
// binary source whose bytes include 0x1A (the end of a text stream on
// Windows), a backslash as a directory separator on Windows, and a file over
// 4 GiB whose last points lie past every 32-bit offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFile;

// A binary transient of `points` points whose values hold every byte, 0x1A
// included.
std::string ControlByteTransient(int points) {
  testing::RawSpec spec;
  spec.binary = true;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < points; ++k) rows.push_back({k * 1e-6, 1.0 + k / 1e-3 * 0x1A1A1A});
  return testing::RealRawFile(spec, rows);
}

// A source and a destination named with letters beyond ASCII give what
// plain names give, in every form of output.
TEST(SystemNames, NamesBeyondAsciiWork) {
  const std::string source = ControlByteTransient(50);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "SRC", "DEST"}, {"-ca", "SRC", "DEST"},
        {"-e", "SRC", "DEST", "20"}, {"-x0", "SRC", "DEST", "%g", " ", "", "0", "1"}}) {
    TempDir plain, wide;
    WriteFile(plain.File("in.raw"), source);
    WriteFile(wide.File("\xce\xa9mega.raw"), source);  // Ωmega.raw
    std::vector<std::string> plain_args = args, wide_args = args;
    plain_args[1] = "in.raw";
    plain_args[2] = "out.raw";
    wide_args[1] = "\xce\xa9mega.raw";
    wide_args[2] = "\xe6\x97\xa5\xe6\x9c\xac.raw";  // 日本.raw
    const auto a = RunTool(plain.path(), plain_args);
    const auto b = RunTool(wide.path(), wide_args);
    ASSERT_EQ(a.exit_code, 0) << args[0] << a.out;
    EXPECT_EQ(b.exit_code, 0) << args[0] << b.out;
    EXPECT_TRUE(ReadFile(wide.File(wide_args[2])) == ReadFile(plain.File("out.raw"))) << args[0];
    std::string expected = a.out;
    for (const auto& [from, to] :
         {std::pair{plain_args[1], wide_args[1]}, {plain_args[2], wide_args[2]}}) {
      for (std::size_t at; (at = expected.find(from)) != std::string::npos;) {
        expected.replace(at, from.size(), to);
      }
    }
    EXPECT_EQ(b.out, expected) << args[0];
    // The same output again, refused without o and written over with it.
    EXPECT_EQ(RunTool(wide.path(), wide_args).exit_code, 2) << args[0];
    wide_args[0].insert(2, "o");
    EXPECT_EQ(RunTool(wide.path(), wide_args).exit_code, 0) << args[0];
    EXPECT_TRUE(ReadFile(wide.File(wide_args[2])) == ReadFile(plain.File("out.raw"))) << args[0];
  }
}

// Standard input is read as bytes: a piped binary source holding 0x1A bytes
// converts whole, as the same file does.
TEST(SystemStreams, APipedBinarySourceIsReadWhole) {
  const std::string source = ControlByteTransient(4000);
  ASSERT_NE(source.find('\x1a'), std::string::npos);
  TempDir from_file, from_pipe;
  WriteFile(from_file.File("in.raw"), source);
  const auto a = RunTool(from_file.path(), {"-ca", "in.raw", "out.raw"});
  const auto b = testing::RunToolFed(from_pipe.path(), {"-ca", "-", "out.raw"}, source);
  ASSERT_EQ(a.exit_code, 0) << a.out;
  EXPECT_EQ(b.exit_code, 0) << b.out;
  EXPECT_NE(b.out.find("4000"), std::string::npos) << b.out;
  EXPECT_TRUE(ReadFile(from_pipe.File("out.raw")) == ReadFile(from_file.File("out.raw")));
}

// On Windows a backslash separates directories: the temporary output goes
// beside the destination in its directory, and nothing stays behind.
TEST(SystemNames, ABackslashSeparatesDirectoriesOnWindows) {
#ifndef _WIN32
  GTEST_SKIP() << "a backslash is a letter of a name on POSIX systems";
#endif
  TempDir dir;
  WriteFile(dir.File("in.raw"), ControlByteTransient(50));
  std::filesystem::create_directory(dir.File("sub"));
  for (const char* letters : {"-c", "-co"}) {
    const auto r = RunTool(dir.path(), {letters, "in.raw", "sub\\out.raw"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(DirectoryEntries(dir.File("sub")), std::vector<std::string>{"out.raw"});
  }
  const auto back = RunTool(dir.path(), {"-c", "sub\\out.raw", "back.raw"});
  EXPECT_EQ(back.exit_code, 0) << back.out;
  EXPECT_TRUE(ReadFile(dir.File("back.raw")) == ReadFile(dir.File("sub/out.raw")));
}

// A binary transient over 4 GiB, most of it a hole of zero points (x = 0,
// after a first point at x = -1 µs), whose last three points are real: the
// header and those points as the fixture writes them, the hole made by
// growing the file. `last` receives the last three points' bytes.
void MakeSparseTransient(const std::string& path, std::uint64_t* points, std::string* last) {
  testing::RawSpec spec;
  spec.binary = true;
  const std::string tail = testing::RealRawFile(spec, {{1e-6, 1.5}, {2e-6, 2.5}, {3e-6, 3.5}});
  const std::string marker = "Binary:\n";
  *last = tail.substr(tail.find(marker) + marker.size());
  const std::uint64_t size = last->size() / 3;
  const std::uint64_t hole = ((std::uint64_t{9} << 29) + size - 1) / size;  // over 4.5 GiB
  *points = 1 + hole + 3;
  std::string head = testing::RealRawFile(spec, {{-1e-6, 0.5}});
  const std::string declared = "No. Points: 1\n";
  head.replace(head.find(declared), declared.size(),
               "No. Points: " + std::to_string(*points) + "\n");
  WriteFile(path, head);
  std::filesystem::resize_file(path, head.size() + hole * size);
  std::ofstream(path, std::ios::binary | std::ios::app) << *last;
}

TEST(LargeFile, InfoReadsTheLastPointsOfAFileOver4GiB) {
#ifdef TRACEMILL_SANITIZED
  GTEST_SKIP() << "reads 4.5 GB, minutes under the sanitizers; the Release and Windows builds run it";
#endif
  TempDir dir;
  std::uint64_t points = 0;
  std::string last;
  MakeSparseTransient(dir.File("big.raw"), &points, &last);
  ASSERT_GT(std::filesystem::file_size(dir.File("big.raw")), std::uint64_t{1} << 32);
  const auto r = RunTool(dir.path(), {"-i", "big.raw"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(" No. Points            : " + std::to_string(points) + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" End   x-axis value    : 3.00000000000000e-006\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" Num. of x-axis sweeps : 1\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
}

// The same converted (the clean-up pass takes the points of the hole
// apart, as it takes every run of repeated x): its last point is that of
// the source. It reads 9 GB, so it is not part of a usual run
// (--gtest_also_run_disabled_tests runs it).
TEST(LargeFile, DISABLED_ConvertKeepsTheLastPointsOfAFileOver4GiB) {
  TempDir dir;
  std::uint64_t points = 0;
  std::string last;
  MakeSparseTransient(dir.File("big.raw"), &points, &last);
  const auto r = RunTool(dir.path(), {"-c", "big.raw", "out.raw"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string point = last.substr(last.size() / 3 * 2);
  const std::uint64_t size = std::filesystem::file_size(dir.File("out.raw"));
  ASSERT_GT(size, point.size());
  std::ifstream out(dir.File("out.raw"), std::ios::binary);
  out.seekg(static_cast<std::streamoff>(size - point.size()));
  std::string end(point.size(), '\0');
  out.read(end.data(), static_cast<std::streamsize>(end.size()));
  EXPECT_TRUE(end == point);
}

}  // namespace
}  // namespace tracemill
