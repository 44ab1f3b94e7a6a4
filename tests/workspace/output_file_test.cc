#include "workspace/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_space.h"
#include "test_support.h"
#include "workspace/output_check.h"
#include "workspace/work_space.h"

namespace tracemill {
namespace {

using testing::DirectoryEntries;
using testing::ErrorOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kTemporaryMark = ".tracemill-";

// The entries of `dir` that are temporary files of outputs.
std::vector<std::string> Temporaries(const std::string& dir) {
  std::vector<std::string> found;
  for (const std::string& name : DirectoryEntries(dir)) {
    if (name.find(kTemporaryMark) != std::string::npos) found.push_back(name);
  }
  return found;
}

[[maybe_unused]] unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t bits) : before_(umask(bits)) {}
  ~ScopedUmask() { umask(before_); }

 private:
  mode_t before_;
};

// While the output is written, the destination is as it was and the bytes
// are in ".<name>.tracemill-XXXXXX" beside it; Place puts them under the
// name. A new file gets 0666 less the umask, a replaced one keeps its mode.
TEST(OutputFile, WrittenBesideThenPutInPlace) {
  ScopedUmask mask(027);
  for (const bool existed : {false, true}) {
    TempDir dir;
    const std::string name = dir.File("out.raw");
    if (existed) {
      WriteFile(name, "old output");
      chmod(name.c_str(), 0604);
    }
    OutputFile out(testing::OutsideRun(), name);
    out.out().Write("new output");
    out.out().Flush();
    const std::vector<std::string> temporaries = Temporaries(dir.path());
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_TRUE(temporaries[0].starts_with(".out.raw.tracemill-")) << temporaries[0];
    EXPECT_EQ(temporaries[0].size(), std::string(".out.raw.tracemill-").size() + 6);
    EXPECT_EQ(ReadFile(dir.File(temporaries[0])), "new output");
    EXPECT_EQ(testing::Exists(name), existed);
    if (existed) {
      EXPECT_EQ(ReadFile(name), "old output");
    }
    out.Place();
    EXPECT_EQ(ReadFile(name), "new output");
#ifndef _WIN32  // Windows keeps no permission bits
    EXPECT_EQ(ModeOf(name), existed ? 0604u : 0640u);
#endif
    EXPECT_TRUE(Temporaries(dir.path()).empty());
  }
}

// A run that unwinds from an error, or gives the output up, leaves the
// destination as it was and no temporary file.
TEST(OutputFile, AnOutputNotPlacedLeavesNothing) {
  for (const bool existed : {false, true}) {
    for (const bool discarded : {false, true}) {
      TempDir dir;
      const std::string name = dir.File("out.raw");
      if (existed) WriteFile(name, "old output");
      const RunError error = ErrorOf([&] {
        OutputFile out(testing::OutsideRun(), name);
        out.out().Write(std::string(3 * kIoBufferSize, 'x'));
        if (discarded) {
          out.Discard();
#ifndef _WIN32  // there the name of a removed open file goes once it is closed
          EXPECT_TRUE(Temporaries(dir.path()).empty());
#endif
        }
        Fail(kExitInputError, "failed");
      });
      EXPECT_EQ(error.message, "failed");
      EXPECT_EQ(DirectoryEntries(dir.path()),
                existed ? std::vector<std::string>{"out.raw"} : std::vector<std::string>{});
      if (existed) {
        EXPECT_EQ(ReadFile(name), "old output");
      }
    }
  }
}

// A destination that is a symbolic link is written through to the file the
// link leads to, whose directory takes the temporary file; the link stays.
// A link to nothing makes its target.
TEST(OutputFile, ALinkIsWrittenThroughToItsTarget) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir links, targets;
  const std::string target = targets.File("real.raw");
  WriteFile(target, "old");
  const std::string link = links.File("out.raw");
  std::filesystem::create_symlink(target, link);
  OutputFile out(testing::OutsideRun(), link);
  out.out().Write("through the link");
  out.out().Flush();
  EXPECT_TRUE(Temporaries(links.path()).empty());
  ASSERT_EQ(Temporaries(targets.path()).size(), 1u);
  EXPECT_TRUE(Temporaries(targets.path())[0].starts_with(".real.raw.tracemill-"));
  out.Place();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "through the link");
  EXPECT_TRUE(Temporaries(targets.path()).empty());
}

// A link to a missing file, directly or by a chain of links, is refused: no
// file is made where it leads.
TEST(OutputFile, ALinkToAMissingFileIsRefused) {
  TRACEMILL_SKIP_WITHOUT_SYMLINKS();
  TempDir links, targets;
  std::filesystem::create_symlink(targets.File("new.raw"), links.File("out.raw"));
  std::filesystem::create_symlink(links.File("out.raw"), links.File("chain.raw"));
  std::filesystem::create_symlink(targets.File("none/new.raw"), links.File("deep.raw"));
  for (const char* name : {"out.raw", "chain.raw", "deep.raw"}) {
    const std::string link = links.File(name);
    const RunError error = ErrorOf([&] { OutputFile out(testing::OutsideRun(), link); });
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_EQ(error.message, "\nERROR: The destination is a link to a missing file:>>>" + link +
                                 "<<<\n");
    const RunError checked =
        ErrorOf([&] { OutputFilesExist(testing::OutsideRun(), link, 1, false); });
    EXPECT_EQ(checked.message, error.message);
  }
  EXPECT_TRUE(DirectoryEntries(targets.path()).empty());
}

// What is no regular file is written directly: a FIFO gets the bytes as
// they come, /dev/null takes them.
TEST(OutputFile, AStreamIsWrittenDirectly) {
  TRACEMILL_SKIP_ON_WINDOWS("Windows has no FIFOs");
  TempDir dir;
#ifndef _WIN32  // Windows has no FIFOs
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(IsStreamDestination(fifo));
  EXPECT_FALSE(IsStreamDestination(dir.File("plain")));
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    OutputFile out(testing::OutsideRun(), fifo);
    out.out().Write("through the pipe");
    out.Place();
  }
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "through the pipe");
  close(reader);
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"pipe"});
#endif

  EXPECT_TRUE(IsStreamDestination(testing::kNullDevice));
  OutputFile null(testing::OutsideRun(), testing::kNullDevice);
  null.RequireRoom(~std::uint64_t{0} / 2);  // a device is never refused
  null.out().Write("gone");
  null.Place();
}

// A work file (or the lock) of the work directory is no destination.
TEST(OutputFile, AWorkFileIsRefused) {
  TempDir dir;
  WorkSpace space(dir.path());
  for (const std::string name : {"tmp$x$y%z&_1.tmp", "tmp$x$y%z&_12.tmp", "tmp$x$y%z&.lock"}) {
    const RunError error = ErrorOf([&] { OutputFile out(space, dir.File(name)); });
    EXPECT_EQ(error.exitCode, 1) << name;
    EXPECT_EQ(error.message, "\nERROR: The output file is a work file of this program:>>>" +
                                 dir.File(name) + "<<<\n");
  }
  EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
}

// The room check: refused when the rest would not fit the file system's
// free room, with the whole output's size; nothing is left.
TEST(OutputFile, AnOutputThatCannotFitIsRefused) {
  TempDir dir;
  const std::string name = dir.File("out.raw");
  std::uint64_t before = 0;
  ASSERT_TRUE(FreeRoomAt(dir.path(), &before));
  const std::uint64_t too_much = std::uint64_t{1} << 62;
  const RunError error = ErrorOf([&] {
    OutputFile out(testing::OutsideRun(), name);
    out.out().Write("header\n");
    out.RequireRoom(1000);  // fits
    out.RequireRoom(too_much);
  });
  EXPECT_EQ(error.exitCode, 1);
  const std::string head =
      "\nERROR: The output needs " + std::to_string(too_much + 7) + " bytes; the disk has ";
  const std::string tail = " free:>>>" + name + "<<<\n";
  ASSERT_TRUE(error.message.starts_with(head)) << error.message;
  ASSERT_TRUE(error.message.ends_with(tail)) << error.message;
  const std::string free_text =
      error.message.substr(head.size(), error.message.size() - head.size() - tail.size());
  const std::uint64_t free = std::stoull(free_text);
  EXPECT_LE(free, before + (std::uint64_t{64} << 20)) << free_text;
  EXPECT_GE(free + (std::uint64_t{1} << 30), before) << free_text;
  EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
}

// Replaces: the destination existed and is the named file, by any name.
TEST(OutputFile, TellsWhetherItReplacesAFile) {
  TempDir dir;
  WriteFile(dir.File("a.txt"), "a");
  std::filesystem::create_hard_link(dir.File("a.txt"), dir.File("same.txt"));
  WriteFile(dir.File("b.txt"), "b");
  OutputFile out(testing::OutsideRun(), dir.File("a.txt"));
  EXPECT_TRUE(out.Replaces(dir.File("a.txt")));
  EXPECT_TRUE(out.Replaces(dir.File("same.txt")));
  EXPECT_FALSE(out.Replaces(dir.File("b.txt")));
  OutputFile fresh(testing::OutsideRun(), dir.File("new.txt"));
  EXPECT_FALSE(fresh.Replaces(dir.File("new.txt")));
}

}  // namespace
}  // namespace tracemill
