#include "workspace/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "test_support.h"

namespace tracemill {
namespace {

using testing::ErrorOf;
using testing::ReadFile;
using testing::StreamCapture;
using testing::TempDir;
using testing::WriteFile;

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The lock of another run: the file at `path`, made and locked.
File HoldLock(const std::string& path) {
  File file = OpenLockFile(path);
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(TryLock(file), LockTry::kTaken);
  return file;
}

// A free lock is taken at once, its file made; letting go removes the file.
TEST(RunLock, TakenAtOnceAndItsFileRemovedAfter) {
  TempDir dir;
  const std::string path = dir.File("lock");
  StreamCapture err(2);
  RunLock lock;
  const auto start = Clock::now();
  lock.Acquire(path);
  EXPECT_LT(MillisecondsSince(start), 500);
  EXPECT_TRUE(lock.held());
  EXPECT_TRUE(testing::Exists(path));
  lock.Release();
  EXPECT_FALSE(lock.held());
#ifdef _WIN32
  EXPECT_TRUE(testing::Exists(path));  // on Windows the lock file stays
#else
  EXPECT_FALSE(testing::Exists(path));
#endif
  EXPECT_EQ(err.Text(), "");
}

// A run waits while another holds the lock, quietly for a second, then
// with the note, once; it goes on when the other lets go.
TEST(RunLock, WaitsForTheHolderWithANoteAfterASecond) {
  for (const int hold_ms : {300, 1600}) {
    TempDir dir;
    const std::string path = dir.File("lock");
    File other = HoldLock(path);
    std::thread holder([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
      other.Close();
    });
    StreamCapture err(2);
    Console console;  // the program's: its notes on standard error
    RunLock lock;
    const auto start = Clock::now();
    lock.Acquire(path, &console);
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
  TRACEMILL_SKIP_ON_WINDOWS("a lock file that a run holds cannot be removed there");
  TempDir dir;
  const std::string path = dir.File("lock");
  File first = HoldLock(path);
  std::thread others([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::filesystem::remove(path);
    File second = HoldLock(path);
    first.Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  RunLock lock;
  const auto start = Clock::now();
  lock.Acquire(path);
  const long long waited = MillisecondsSince(start);
  others.join();
  EXPECT_GE(waited, 450);
  // The lock held is that of the file now under the name: another run
  // cannot take it.
  File probe = OpenLockFile(path);
  ASSERT_TRUE(probe.is_open());
  EXPECT_EQ(TryLock(probe), LockTry::kBusy);
}

// A link planted under the name is removed, its target untouched; a
// directory fails the run.
TEST(RunLock, WhatIsPlantedUnderTheNameIsNotUsed) {
  TempDir dir, elsewhere;
  const std::string path = dir.File("lock");
  WriteFile(elsewhere.File("victim"), "the user's file");
#ifndef _WIN32  // wine makes no symbolic links
  std::filesystem::create_symlink(elsewhere.File("victim"), path);
  {
    RunLock lock;
    lock.Acquire(path);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
  }
  EXPECT_EQ(ReadFile(elsewhere.File("victim")), "the user's file");
#endif
  std::filesystem::create_directory(path);
  RunLock lock;
  const RunError error = ErrorOf([&] { lock.Acquire(path); });
  EXPECT_EQ(error.exitCode, 1);
  EXPECT_EQ(error.message, "\nERROR: A directory has the name of a work file:>>>" + path + "<<<\n");
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace tracemill
