#include "platform/file_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "test_support.h"

namespace tracemill {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// What stands at a name, with links followed and not.
TEST(FileEntry, LookAtTellsEachKind) {
  TempDir dir;
  WriteFile(dir.File("file"), "12345");
  fs::create_directory(dir.File("dir"));
  struct Case {
    const char* name;
    bool follow;
    EntryKind kind;
  };
  std::vector<Case> cases = {{"file", false, EntryKind::kRegular},
                             {"dir", true, EntryKind::kDirectory},
                             {"missing", true, EntryKind::kMissing},
                             {"file/below", true, EntryKind::kMissing}};
#ifdef _WIN32  // wine makes no symbolic links, Windows no FIFOs
  EXPECT_EQ(LookAt(testing::kNullDevice, true).kind, EntryKind::kOther);
  EXPECT_EQ(LookAt(dir.File("file"), true).size, 5u);
#else
  fs::create_symlink(dir.File("file"), dir.File("link"));
  fs::create_symlink(dir.File("nothing"), dir.File("dangling"));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  cases.insert(cases.end(), {{"link", false, EntryKind::kLink},
                             {"link", true, EntryKind::kRegular},
                             {"dangling", false, EntryKind::kLink},
                             {"dangling", true, EntryKind::kMissing},
                             {"fifo", true, EntryKind::kOther}});
  const EntryFacts file = LookAt(dir.File("link"), true);
  EXPECT_EQ(file.size, 5u);
  EXPECT_TRUE(file.mode.exact);
  EXPECT_TRUE(IsSameFile(dir.File("link"), dir.File("file")));
  EXPECT_FALSE(IsSameFile(dir.File("dangling"), dir.File("file")));
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(LookAt(dir.File(c.name), c.follow).kind, c.kind) << c.name << " " << c.follow;
  }
  EXPECT_TRUE(IsSameFile(dir.File("dir/../file"), dir.File("file")));
  EXPECT_FALSE(IsSameFile(dir.File("dir"), dir.File("file")));
}

// Renaming over a name replaces what it names, a link itself included;
// removing a link leaves its file.
TEST(FileEntry, RenameOverAndRemoveTakeTheNameItself) {
  TempDir dir;
  WriteFile(dir.File("new"), "new");
  WriteFile(dir.File("old"), "old");
  WriteFile(dir.File("replaced"), "replaced");
  ASSERT_TRUE(RenameOver(dir.File("old"), dir.File("replaced")));
  EXPECT_EQ(ReadFile(dir.File("replaced")), "old");
  ASSERT_TRUE(RenameOver(dir.File("replaced"), dir.File("old")));
  EXPECT_FALSE(fs::exists(dir.File("replaced")));
  errno = 0;
  EXPECT_FALSE(RemoveName(dir.File("replaced")));
  EXPECT_EQ(errno, ENOENT);
#ifndef _WIN32  // wine makes no symbolic links
  fs::create_symlink(dir.File("old"), dir.File("link"));
  ASSERT_TRUE(RenameOver(dir.File("new"), dir.File("link")));
  EXPECT_EQ(LookAt(dir.File("link"), false).kind, EntryKind::kRegular);
  EXPECT_EQ(ReadFile(dir.File("link")), "new");
  EXPECT_EQ(ReadFile(dir.File("old")), "old");
  fs::create_symlink(dir.File("old"), dir.File("link2"));
  ASSERT_TRUE(RemoveName(dir.File("link2")));
  EXPECT_EQ(ReadFile(dir.File("old")), "old");
  errno = 0;
  EXPECT_FALSE(RemoveName(dir.File("link2")));
  EXPECT_EQ(errno, ENOENT);
#endif
}

// A new file is made only where nothing stands, never through a link; it
// is opened again only while it is still the file made.
TEST(FileIdentity, CreatedFilesAreHeldToWhatTheyAre) {
  TempDir dir;
  const std::string path = dir.File("work");
  FileId id;
#ifndef _WIN32  // wine makes no symbolic links
  fs::create_symlink(dir.File("target"), path);
  errno = 0;
  EXPECT_FALSE(CreateExclusive(path, FileMode{}, &id).is_open());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(fs::exists(dir.File("target")));
  fs::remove(path);
#endif
  WriteFile(dir.File("taken"), "");
  errno = 0;
  EXPECT_FALSE(CreateExclusive(dir.File("taken"), FileMode{}, &id).is_open());
  EXPECT_EQ(errno, EEXIST);

  File made = CreateExclusive(path, FileMode{0600, true}, &id);
  ASSERT_TRUE(made.is_open());
#ifndef _WIN32  // Windows keeps no permission bits
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
  FileId open_id, entry_id;
  ASSERT_TRUE(IdOfOpenFile(made, &open_id) && IdOfEntry(path, &entry_id));
  EXPECT_EQ(open_id, id);
  EXPECT_EQ(entry_id, id);
  EXPECT_TRUE(made.Write("abc", 3));
  EXPECT_TRUE(made.Close());
  EXPECT_TRUE(ReopenSame(path, id, Reopen::kAppend).Write("d", 1));
  EXPECT_EQ(ReadFile(path), "abcd");
  EXPECT_TRUE(ReopenSame(path, id, Reopen::kRead).is_open());

  // Another file under the name, a link to the file, a FIFO: none is it.
  fs::rename(path, dir.File("moved"));
  WriteFile(path, "other");
  EXPECT_FALSE(ReopenSame(path, id, Reopen::kWrite).is_open());
  fs::remove(path);
#ifndef _WIN32  // wine makes no symbolic links, Windows no FIFOs
  fs::create_symlink(dir.File("moved"), path);
  EXPECT_FALSE(ReopenSame(path, id, Reopen::kRead).is_open());
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(ReopenSame(path, id, Reopen::kRead).is_open());  // without waiting
#endif
  EXPECT_TRUE(ReopenSame(dir.File("moved"), id, Reopen::kRead).is_open());
}

// Two opens of one lock file exclude each other until the holder closes.
TEST(FileLock, OneHolderAtATime) {
  TempDir dir;
  File first = OpenLockFile(dir.File("lock"));
  File second = OpenLockFile(dir.File("lock"));
  ASSERT_TRUE(first.is_open() && second.is_open());
  EXPECT_EQ(TryLock(first), LockTry::kTaken);
  EXPECT_EQ(TryLock(second), LockTry::kBusy);
  first.Close();
  EXPECT_EQ(TryLock(second), LockTry::kTaken);
#ifndef _WIN32  // Windows has no FIFOs
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  errno = 0;
  EXPECT_FALSE(OpenLockFile(dir.File("fifo")).is_open());  // without waiting
  EXPECT_EQ(errno, ELOOP);
#endif
}

}  // namespace
}  // namespace tracemill
