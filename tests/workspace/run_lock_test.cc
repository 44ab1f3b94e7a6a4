#include "workspace/run_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "test_support.h"

namespace tracemill {
namespace {

using testing::ErrorOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The lock of another run: the file at `path`, made and locked.
int HoldLock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  return fd;
}

// What standard error receives while the object lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
    std::fflush(stderr);
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() {
    Restore();
    std::fclose(file_);
  }
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

// A free lock is taken at once, its file made; letting go removes the file.
TEST(RunLock, TakenAtOnceAndItsFileRemovedAfter) {
  TempDir dir;
  const std::string path = dir.File("lock");
  StderrCapture err;
  RunLock lock;
  const auto start = Clock::now();
  lock.Acquire(path);
  EXPECT_LT(MillisecondsSince(start), 500);
  EXPECT_TRUE(lock.held());
  EXPECT_TRUE(testing::Exists(path));
  lock.Release();
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(testing::Exists(path));
  EXPECT_EQ(err.Text(), "");
}

// A run waits while another holds the lock, quietly for a second, then
// with the note, once; it goes on when the other lets go.
TEST(RunLock, WaitsForTheHolderWithANoteAfterASecond) {
  for (const int hold_ms : {300, 1600}) {
    TempDir dir;
    const std::string path = dir.File("lock");
    const int other = HoldLock(path);
    std::thread holder([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
      close(other);
    });
    StderrCapture err;
    RunLock lock;
    const auto start = Clock::now();
    lock.Acquire(path);
    const long long waited = MillisecondsSince(start);
    holder.join();
    EXPECT_GE(waited, hold_ms - 50) << hold_ms;
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(err.Text(), hold_ms > 1000 ? kWaitingNote : "") << hold_ms;
  }
}

// The holder removes its lock file and another run makes a new one before
// the waiting run gets the old lock: that lock is of no use, and the waiting
// run waits for the new file's.
TEST(RunLock, ALockWhoseFileWasReplacedIsTakenAgain) {
  TempDir dir;
  const std::string path = dir.File("lock");
  const int first = HoldLock(path);
  std::thread others([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::filesystem::remove(path);
    const int second = HoldLock(path);
    close(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    close(second);
  });
  RunLock lock;
  const auto start = Clock::now();
  lock.Acquire(path);
  const long long waited = MillisecondsSince(start);
  others.join();
  EXPECT_GE(waited, 450);
  // The lock held is that of the file now under the name: another run
  // cannot take it.
  const int probe = open(path.c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
  close(probe);
}

// A link planted under the name is removed, its target untouched; a
// directory fails the run.
TEST(RunLock, WhatIsPlantedUnderTheNameIsNotUsed) {
  TempDir dir, elsewhere;
  const std::string path = dir.File("lock");
  WriteFile(elsewhere.File("victim"), "the user's file");
  std::filesystem::create_symlink(elsewhere.File("victim"), path);
  {
    RunLock lock;
    lock.Acquire(path);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
  }
  EXPECT_EQ(ReadFile(elsewhere.File("victim")), "the user's file");
  std::filesystem::create_directory(path);
  RunLock lock;
  const RunError error = ErrorOf([&] { lock.Acquire(path); });
  EXPECT_EQ(error.exitCode, 1);
  EXPECT_EQ(error.message, "\nERROR: A directory has the name of a work file:>>>" + path + "<<<\n");
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace tracemill
