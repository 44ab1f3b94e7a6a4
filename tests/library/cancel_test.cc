// Stopping the library from its host: a command whose sink asks to stop
// ends with Cancelled at whichever question it stops, leaves no output and
// no temporary file, an existing destination as it was, and the next run
// writes what an unstopped run writes; a run that waits for the lock of its
// work directory stops as well; a read or pass over a plot stopped
// by the file's check ends with Cancelled, and the calls after it give what
// calls on a file never stopped give.
#include <gtest/gtest.h>
#include <tracemill/commands.h>
#include <tracemill/raw_file.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "raw_fixture.h"
#include "test_support.h"

namespace tracemill {
namespace {

using namespace tracemill::commands;
using testing::DirectoryEntries;
using testing::Exists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A sink that counts the questions and says yes to question `stop_at`
// (from 0; negative: to none).
class StoppingSink : public StringSink {
 public:
  explicit StoppingSink(int stop_at) : stop_at_(stop_at) {}
  bool CancelRequested() override { return asked_++ == stop_at_; }
  int asked() const { return asked_; }

 private:
  int stop_at_;
  int asked_ = 0;
};

// The points of a transient with a few variables whose values a single
// holds exactly, x growing but for a step back now and then.
std::vector<std::vector<double>> Rows(int points, int variables) {
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < points; ++k) {
    std::vector<double> row = {(k % 50000) * 0.5 + (k % 89 == 88 ? -0.75 : 0.0)};
    for (int v = 1; v < variables; ++v) row.push_back((k % 1000) * 0.25 - v * 3.0);
    rows.push_back(row);
  }
  return rows;
}

// A raw file of `points` points of `variables` variables, written to `path`.
void WriteRaw(const std::string& path, int points, int variables, bool binary) {
  testing::RawSpec spec;
  spec.binary = binary;
  spec.variables = {{"time", "time"}};
  for (int v = 1; v < variables; ++v) spec.variables.push_back({"v" + std::to_string(v), "voltage"});
  WriteFile(path, testing::RealRawFile(spec, Rows(points, variables)));
}

using Command = std::function<int(const std::string& source, const std::string& destination,
                                  ReportSink&, const Workplace&)>;

TEST(Cancel, AStoppedCommandLeavesNoOutputAndTheNextRunWritesItWhole) {
  struct Case {
    const char* label;
    const char* destination;
    Command run;
  };
  const Case kCases[] = {
      {"convert to ASCII", "out.txt",
       [](const std::string& s, const std::string& d, ReportSink& sink, const Workplace& w) {
         return Convert({.source = s, .destination = d, .ascii = true, .overwrite = true}, sink, w);
       }},
      {"export", "out.csv",
       [](const std::string& s, const std::string& d, ReportSink& sink, const Workplace& w) {
         return Export({.source = s, .destination = d, .signals = {"*"}, .overwrite = true}, sink,
                       w);
       }},
      {"equalize", "eq.raw",
       [](const std::string& s, const std::string& d, ReportSink& sink, const Workplace& w) {
         return Equalize({.source = s, .destination = d, .stepnum = 50000, .overwrite = true},
                         sink, w);
       }},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    const std::string source = dir.File("in.raw");
    const std::string destination = dir.File(c.destination);
    WriteRaw(source, 80000, 8, true);  // about 3 MB of points
    const Workplace work{dir.path()};

    StoppingSink whole(-1);
    ASSERT_EQ(c.run(source, destination, whole, work), 0) << c.label;
    const std::string want = ReadFile(destination);
    // The source, the output, the work files every run leaves.
    const std::vector<std::string> entries = DirectoryEntries(dir.path());
    ASSERT_GE(whole.asked(), 3) << c.label << ": the run asks as it reads";

    for (const int stop_at : {0, whole.asked() / 2, whole.asked() - 1}) {
      for (const bool existing : {false, true}) {
        const std::string what = std::string(c.label) + ", stopped at question " +
                                 std::to_string(stop_at) + (existing ? ", over a file" : "");
        std::filesystem::remove(destination);
        if (existing) WriteFile(destination, "the old bytes\n");
        StoppingSink stopping(stop_at);
        try {
          c.run(source, destination, stopping, work);
          ADD_FAILURE() << what << ": the run went on";
        } catch (const Cancelled& stopped) {
          EXPECT_EQ(stopped.exit_code(), 130) << what;
          EXPECT_EQ(stopped.message(), "\nERROR: Stopped at the caller's request.\n") << what;
        }
        EXPECT_EQ(stopping.asked(), stop_at + 1) << what << ": nothing is asked after the stop";
        if (existing) {
          EXPECT_EQ(ReadFile(destination), "the old bytes\n") << what;
        } else {
          EXPECT_FALSE(Exists(destination)) << what;
        }
        // No temporary output beside the destination: the entries of a
        // whole run, less the destination where none stood.
        std::vector<std::string> left = entries;
        if (!existing) std::erase(left, std::string(c.destination));
        EXPECT_EQ(DirectoryEntries(dir.path()), left) << what;
      }
    }
    StoppingSink again(-1);
    ASSERT_EQ(c.run(source, destination, again, work), 0) << c.label;
    EXPECT_EQ(ReadFile(destination), want) << c.label << ": the run after the stops";
  }
}

TEST(Cancel, ARunWaitingForTheLockStops) {
  TempDir dir;
  const std::string source = dir.File("in.raw");
  WriteRaw(source, 1000, 3, true);
  // Another run holds the lock all along; the sink stops the run once it
  // has said that it waits.
  File held = OpenLockFile(dir.File("tmp$x$y%z&.lock"));
  ASSERT_EQ(TryLock(held), LockTry::kTaken);
  struct WaitingSink : StringSink {
    std::string notes;
    void Note(std::string_view text) override { notes += text; }
    bool CancelRequested() override { return !notes.empty(); }
  } sink;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(Convert({.source = source, .destination = dir.File("out.raw")}, sink,
                       Workplace{dir.path()}),
               Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(sink.notes, "waiting for another run in this directory\n");
  EXPECT_FALSE(Exists(dir.File("out.raw")));
}

// What each call of a plot gives, as one list of numbers.
using PlotCall = std::function<std::vector<double>(const Plot&)>;

std::vector<double> AllValues(const Plot& plot, View view) {
  std::vector<std::size_t> all(plot.variables().size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  PointReader reader(plot, all, view);
  std::vector<double> values, block(7000 * reader.stride());
  for (std::size_t n; (n = reader.read(block.data(), 7000)) > 0;) {
    values.insert(values.end(), block.begin(), block.begin() + n * reader.stride());
  }
  return values;
}

TEST(Cancel, AStoppedPassGivesWayToTheWholeOne) {
  struct Case {
    const char* label;
    bool binary;
    PlotCall call;
  };
  const auto sweeps = [](const Plot& plot, View view) {
    std::vector<double> bounds;
    for (const Sweep& s : plot.sweeps(view)) {
      bounds.push_back(static_cast<double>(s.start));
      bounds.push_back(static_cast<double>(s.stop));
    }
    return bounds;
  };
  const Case kCases[] = {
      {"text points counted", false,
       [](const Plot& p) { return std::vector<double>{double(p.present_points())}; }},
      {"cleaned points of text counted", false,
       [](const Plot& p) { return std::vector<double>{double(p.points(View::kCleaned))}; }},
      {"cleaned sweeps of binary data", true,
       [&](const Plot& p) { return sweeps(p, View::kCleaned); }},
      {"stored sweeps of text", false, [&](const Plot& p) { return sweeps(p, View::kStored); }},
      {"a whole read of text", false, [](const Plot& p) { return AllValues(p, View::kStored); }},
  };
  TempDir dir;
  for (const Case& c : kCases) {
    const std::string path = dir.File(c.binary ? "in.raw" : "in.txt");
    if (!Exists(path)) WriteRaw(path, 200000, 8, c.binary);
    const std::vector<double> want = c.call(RawFile(path).plot(0));

    RawFile file(path);
    int asked = 0;
    file.set_cancel_check([&] { return ++asked == 2; });
    const Plot plot = file.plot(0);
    EXPECT_THROW(c.call(plot), Cancelled) << c.label;
    EXPECT_EQ(asked, 2) << c.label;
    EXPECT_EQ(c.call(plot), want) << c.label << ": the call after the stop";
    EXPECT_GT(asked, 2) << c.label << ": the check is still asked";
  }
}

TEST(Cancel, AReaderStoppedReadsOnFromWhereTheStoppedReadBegan) {
  struct Case {
    const char* label;
    bool binary;
    View view;
  };
  const Case kCases[] = {{"binary, stored", true, View::kStored},
                         {"binary, cleaned", true, View::kCleaned},
                         {"text, stored", false, View::kStored},
                         {"text, cleaned", false, View::kCleaned}};
  TempDir dir;
  for (const Case& c : kCases) {
    const std::string path = dir.File(c.binary ? "in.raw" : "in.txt");
    if (!Exists(path)) WriteRaw(path, 300000, 5, c.binary);
    const std::vector<double> want = AllValues(RawFile(path).plot(0), c.view);

    RawFile file(path);
    const Plot plot = file.plot(0);
    plot.points(c.view);  // the passes first, without a stop
    PointReader reader(plot, {0, 1, 2, 3, 4}, c.view);
    int asked = 0;
    // Stops at the first question, and twice in a row later.
    file.set_cancel_check([&] {
      ++asked;
      return asked == 1 || asked == 3 || asked == 4;
    });
    std::vector<double> got, block(25000 * reader.stride());
    int stops = 0;
    for (;;) {
      const std::int64_t before = reader.position();
      std::size_t n = 0;
      try {
        n = reader.read(block.data(), 25000);
      } catch (const Cancelled&) {
        ++stops;
        EXPECT_EQ(reader.position(), before) << c.label;
        continue;
      }
      if (n == 0) break;
      got.insert(got.end(), block.begin(), block.begin() + n * reader.stride());
    }
    EXPECT_EQ(stops, 3) << c.label;
    EXPECT_EQ(got, want) << c.label;
  }
}

}  // namespace
}  // namespace tracemill
