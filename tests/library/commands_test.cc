// The commands of the library (tracemill/commands.h) against the program:
// every command run on the same inputs by the binary and by the function,
// each in an empty directory of its own, gives the same files, byte for
// byte (outputs and work files alike), and the function's report is what
// the binary prints after its banner; a run that fails throws the message
// and exit code the binary ends with, after the same report. And in the
// host nothing reaches the process's standard output or error, no signal
// handler is left, and the lock's note comes to the sink.
#include <gtest/gtest.h>
#include <tracemill/commands.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ngspice_fixture.h"
#include "platform/file_lock.h"
#include "test_support.h"

namespace tracemill {
namespace {

namespace fs = std::filesystem;
using namespace tracemill::commands;
using testing::NgspiceFile;
using testing::ReadFile;
using testing::TempDir;

// A library call of one case, in the current directory.
using Call = std::function<int(ReportSink&, const Workplace&)>;

// Each case states one command twice, as a command line and as a library call. Nothing derives one
// from the other, so a change to either has to be made by hand in both.
struct Case {
  std::string label;
  // May be empty, for a source that is missing, and may name one source twice under different
  // names.
  std::vector<std::pair<std::string, std::string>> inputs;  // source path, name in the directory
  // Paths here are relative, and so are those in the call, so both runs can use the same names in
  // separate directories.
  std::vector<std::string> args;                            // the program's command line
  Call call;
};

// The path leads into the source tree; Prepare copies the file out of it, so the runs work on
// copies.
std::string Example(const std::string& name) {
  return std::string(TRACEMILL_SOURCE_DIR) + "/examples/" + name;
}

// Every file under `dir` (work directory included) by its relative name,
// with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Directories get no entry of their own, so an empty one leaves no trace in the map.
    if (!entry.is_regular_file()) continue;
    // The key is relative and uses forward slashes, so the maps of two temporary directories can
    // be compared directly: a work file appears as work/name in both. The map sorts its keys,
    // which makes the order of the directory walk irrelevant.
    files[fs::relative(entry.path(), dir).generic_string()] = ReadFile(entry.path().string());
  }
  return files;
}

// A directory with the case's inputs and an empty work directory "work".
void Prepare(const TempDir& dir, const Case& c) {
  // copy_file throws when the target exists, so the names within one case have to differ.
  for (const auto& [from, name] : c.inputs) fs::copy_file(from, dir.File(name));
  // Both runs are told to use "work" by its relative name, the program through its environment and
  // the library through Workplace, so each directory needs its own.
  fs::create_directory(dir.File("work"));
}

// The current directory set to `dir` while the object lives.
class InDirectory {
 public:
  // The current directory belongs to the whole process, so no other thread may rely on relative
  // paths while an object of this class lives. The old path is saved before the change.
  explicit InDirectory(const std::string& dir) : saved_(fs::current_path()) {
    fs::current_path(dir);
  }
  // Runs also when an exception leaves the scope, so a failed call cannot shift the directory for
  // later cases.
  ~InDirectory() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// What the library run gave: its code (or the Error's), its report and the
// Error's message.
struct LibraryRun {
  // Replaced on both paths that return a LibraryRun, by the call's result or by the Error's exit
  // code.
  int code = -1;
  std::string report;
  // Stays empty when the call succeeds, and the test checks for that.
  std::string message;
};

LibraryRun RunLibrary(const TempDir& dir, const Case& c) {
  LibraryRun run;
  StringSink sink;
  // Has to come before the call, whose file names and work directory are all relative to the
  // case's directory.
  InDirectory here(dir.path());
  try {
    run.code = c.call(sink, Workplace{"work"});
  } catch (const Error& error) {
    // An Error becomes plain data, so failing cases are compared in the same way as the others.
    // Any other exception passes through and fails the test.
    run.code = error.exit_code();
    run.message = error.message();
  }
  // Taken after the try block, so that a failed run keeps what it had reported before the throw.
  run.report = sink.text();
  return run;
}

// The requests set only the options that the command line asks for, so each case also checks that
// the remaining defaults agree with the program's. For example, "-caz" is paired with Convert plus
// ascii and zero_offset. No case says whether it should succeed: the program's exit code decides
// that.
std::vector<Case> Cases() {
  const std::string tran = NgspiceFile("tran_binary.raw");
  const std::string tran_ascii = NgspiceFile("tran_ascii.raw");
  const std::string ac = NgspiceFile("ac_binary.raw");
  const std::string ac_ascii = NgspiceFile("ac_ascii.raw");
  const std::string batch = NgspiceFile("batch_ascii.raw");
  const std::string sweeps = NgspiceFile("sweep_binary.raw");
  const std::string stepped = Example("stepped.raw");
  return {
      {"info with variables of a file of several plots",
       {{batch, "in.raw"}},
       {"-iv", "in.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Info({.source = "in.raw", .variables = true}, s, p);
       }},
      {"convert to ASCII with the offset folded in",
       {{tran, "in.raw"}},
       {"-caz", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Convert(
             {.source = "in.raw", .destination = "out.raw", .ascii = true, .zero_offset = true}, s,
             p);
       }},
      {"convert one file per sweep, double width",
       {{stepped, "in.raw"}},
       {"-csw", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         // The names of the files written per sweep are not listed here; FilesUnder picks up
         // whatever each run leaves.
         return Convert(
             {.source = "in.raw", .destination = "out.raw", .per_sweep = true, .wide = true}, s, p);
       }},
      {"convert onto an existing output",
       {{tran, "in.raw"}, {tran, "out.raw"}},
       {"-c", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         // Neither side asks to overwrite. The out.raw put there beforehand is part of the file
         // comparison, so its bytes afterwards have to agree too.
         return Convert({.source = "in.raw", .destination = "out.raw"}, s, p);
       }},
      {"convert a missing source",
       {},
       {"-ca", "none.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Convert({.source = "none.raw", .destination = "out.raw", .ascii = true}, s, p);
       }},
      {"equalize linearly with an extension and a range",
       {{stepped, "in.raw"}},
       {"-eal", "in.raw", "out.raw", "21", "_eq", "1e-4", "9e-4"},
       [](ReportSink& s, const Workplace& p) {
         return Equalize({.source = "in.raw",
                          .destination = "out.raw",
                          .stepnum = 21,
                          .extension = "_eq",
                          .range = XRange{1e-4, 9e-4},
                          .interpolation = Interpolation::kLinear,
                          .ascii = true},
                         s, p);
       }},
      {"equalize complex data by vector",
       {{ac, "in.raw"}},
       {"-e", "in.raw", "out.raw", "40"},
       [](ReportSink& s, const Workplace& p) {
         return Equalize({.source = "in.raw", .destination = "out.raw", .stepnum = 40}, s, p);
       }},
      {"equalize a range against the data",
       {{tran, "in.raw"}},
       {"-e", "in.raw", "out.raw", "10", "1", "0"},
       [](ReportSink& s, const Workplace& p) {
         // The range runs backwards, from 1 to 0, and both sides have to answer it alike.
         return Equalize(
             {.source = "in.raw", .destination = "out.raw", .stepnum = 10, .range = XRange{1, 0}},
             s, p);
       }},
      {"merge binary and ASCII twins",
       {{tran, "a.raw"}, {tran_ascii, "b.raw"}},
       {"-m", "a.raw", "b.raw", "out.raw", "_1", "_2"},
       [](ReportSink& s, const Workplace& p) {
         // The two sources hold the same analysis, one in binary and one in ASCII, so a single
         // merge draws on both kinds of input.
         return Merge({.source1 = "a.raw",
                       .source2 = "b.raw",
                       .destination = "out.raw",
                       .extension1 = "_1",
                       .extension2 = "_2"},
                      s, p);
       }},
      {"merge complex data to ASCII, the two-point line",
       {{ac, "a.raw"}, {ac_ascii, "b.raw"}},
       {"-mam", "a.raw", "b.raw", "out.raw", "_a", "_b"},
       [](ReportSink& s, const Workplace& p) {
         return Merge({.source1 = "a.raw",
                       .source2 = "b.raw",
                       .destination = "out.raw",
                       .extension1 = "_a",
                       .extension2 = "_b",
                       .interpolation = Interpolation::kTwoPoint,
                       .ascii = true},
                      s, p);
       }},
      {"merge the header only",
       {{tran, "a.raw"}, {tran_ascii, "b.raw"}},
       {"-mc", "a.raw", "b.raw", "out.raw", "_1", "_2"},
       [](ReportSink& s, const Workplace& p) {
         return Merge({.source1 = "a.raw",
                       .source2 = "b.raw",
                       .destination = "out.raw",
                       .extension1 = "_1",
                       .extension2 = "_2",
                       .header_only = true},
                      s, p);
       }},
      {"merge real with complex data",
       {{tran, "a.raw"}, {ac, "b.raw"}},
       {"-m", "a.raw", "b.raw", "out.raw", "_1", "_2"},
       [](ReportSink& s, const Workplace& p) {
         return Merge({.source1 = "a.raw",
                       .source2 = "b.raw",
                       .destination = "out.raw",
                       .extension1 = "_1",
                       .extension2 = "_2"},
                      s, p);
       }},
      {"n-merge linearly in double width",
       {{tran_ascii, "a.raw"}, {tran, "b.raw"}},
       {"-nlw", "a.raw", "b.raw", "out.raw", "", "_2"},
       [](ReportSink& s, const Workplace& p) {
         // extension1 is left out of the request, so its default has to act like the argument the
         // command line passes in that place.
         return NMerge({.source1 = "a.raw",
                        .source2 = "b.raw",
                        .destination = "out.raw",
                        .extension2 = "_2",
                        .interpolation = Interpolation::kLinear,
                        .wide = true},
                       s, p);
       }},
      {"export complex forms with a header digit",
       {{ac, "in.raw"}},
       {"-x3dp", "in.raw", "out.txt", "%.9g", ",", "#", "v(out)", "3"},
       [](ReportSink& s, const Workplace& p) {
         // The digit in "-x3dp" becomes header_digit and the letters after it become forms. The
         // signals are given in both ways, one by name and one by number.
         return Export({.source = "in.raw",
                        .destination = "out.txt",
                        .signals = {"v(out)", "3"},
                        .varfmt = "%.9g",
                        .delimfmt = ",",
                        .infofmt = "#",
                        .header_digit = 3,
                        .forms = "dp"},
                       s, p);
       }},
      {"export one file per sweep, default formats",
       {{stepped, "in.raw"}},
       {"-xos", "in.raw", "out.txt", "", "", "", "1", "2"},
       [](ReportSink& s, const Workplace& p) {
         // The three formats are left at their defaults, while the command line still has to fill
         // their places to reach the signals.
         return Export({.source = "in.raw",
                        .destination = "out.txt",
                        .signals = {"1", "2"},
                        .layout = ExportLayout::kPerSweep,
                        .overwrite = true},
                       s, p);
       }},
      {"export transposed",
       {{stepped, "in.raw"}},
       {"-xt0", "in.raw", "out.txt", "%12.4e", " ", "", "V(out)"},
       [](ReportSink& s, const Workplace& p) {
         return Export({.source = "in.raw",
                        .destination = "out.txt",
                        .signals = {"V(out)"},
                        .varfmt = "%12.4e",
                        .delimfmt = " ",
                        .layout = ExportLayout::kTransposed,
                        .header_digit = 0},
                       s, p);
       }},
      {"export a signal no variable has",
       {{tran, "in.raw"}},
       {"-x", "in.raw", "out.txt", "", "", "", "v(nowhere)"},
       [](ReportSink& s, const Workplace& p) {
         return Export({.source = "in.raw", .destination = "out.txt", .signals = {"v(nowhere)"}}, s,
                       p);
       }},
      {"text table to raw, three sweeps",
       {{Example("stepped.txt"), "in.txt"}},
       {"-taz", "in.txt", "out.raw", "3"},
       [](ReportSink& s, const Workplace& p) {
         return TextToRaw({.source = "in.txt",
                           .destination = "out.raw",
                           .sweeps = 3,
                           .ascii = true,
                           .zero_offset = true},
                          s, p);
       }},
      {"text table to raw, no sweeps",
       {{Example("stepped.txt"), "in.txt"}},
       {"-t", "in.txt", "out.raw", "0"},
       [](ReportSink& s, const Workplace& p) {
         return TextToRaw({.source = "in.txt", .destination = "out.raw", .sweeps = 0}, s, p);
       }},
      {"split the plots of a batch run",
       {{batch, "in.raw"}},
       {"-pa", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Split({.source = "in.raw", .destination = "out.raw", .ascii = true}, s, p);
       }},
      {"join plots, the unfit ones skipped",
       {{batch, "in.raw"}},
       {"-pj", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Join({.source = "in.raw", .destination = "out.raw"}, s, p);
       }},
      {"join the plots of a loop",
       {{sweeps, "in.raw"}},
       {"-pjo", "in.raw", "out.raw"},
       [](ReportSink& s, const Workplace& p) {
         return Join({.source = "in.raw", .destination = "out.raw", .overwrite = true}, s, p);
       }},
      {"look at every signal of the second plot",
       {{batch, "in.raw"}},
       {"-g2", "in.raw", "out.svg", "*"},
       [](ReportSink& s, const Workplace& p) {
         // The digit in "-g2" is the plot number, counted from 1.
         return Look({.source = "in.raw", .destination = "out.svg", .signals = {"*"}, .plot = 2}, s,
                     p);
       }},
      {"look at a complex signal",
       {{ac, "in.raw"}},
       {"-go", "in.raw", "out.svg", "v(out)"},
       [](ReportSink& s, const Workplace& p) {
         return Look({.source = "in.raw",
                      .destination = "out.svg",
                      .signals = {"v(out)"},
                      .overwrite = true},
                     s, p);
       }},
  };
}

TEST(LibraryCommands, TheSameFilesAndReportAsTheProgram) {
  // The program's run is the reference, so no expected output is written down in this test.
  for (const Case& c : Cases()) {
    // All cases share the same checks, so the label is what tells which case failed.
    SCOPED_TRACE(c.label);
    TempDir program_dir;
    TempDir library_dir;
    Prepare(program_dir, c);
    Prepare(library_dir, c);
    const testing::RunResult program =
        testing::RunTool(program_dir.path(), c.args, {.env = {"TRACEMILL_WORK_DIR=work"}});
    const LibraryRun library = RunLibrary(library_dir, c);

    // An ASSERT because the next line cuts off the banner by its length, which is only right if
    // the output starts with it. A failure here ends the test, and the remaining cases do not run.
    ASSERT_TRUE(program.out.starts_with(testing::kBanner)) << program.out;
    const std::string after_banner = program.out.substr(std::string(testing::kBanner).size());
    EXPECT_EQ(library.code, program.exit_code);
    if (program.exit_code == 0) {
      // On success the match is exact: one extra or missing character in the report fails the
      // case.
      EXPECT_EQ(library.report, after_banner);
      EXPECT_EQ(library.message, "");
    } else {
      // The program adds its usage page or example line after the message.
      EXPECT_TRUE(after_banner.starts_with(library.report + library.message)) << after_banner;
      // With an empty message the prefix check above could pass on the report alone, or on nothing
      // at all.
      EXPECT_NE(library.message, "");
    }
    // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of whole raw files. The
    // label and the two directories are the place to start looking.
    EXPECT_TRUE(FilesUnder(library_dir.path()) == FilesUnder(program_dir.path()));
    // FilesUnder sees regular files only, so the entries of the work directories are compared as
    // well.
    EXPECT_EQ(testing::DirectoryEntries(library_dir.File("work")),
              testing::DirectoryEntries(program_dir.File("work")));
  }
}

// A sink that keeps the notes apart from the report.
class NoteSink : public StringSink {
 public:
  // Appends, so a note sent twice would show up twice and fail the exact comparison in the test
  // below. The text is copied, so the view need not outlive the call.
  void Note(std::string_view text) override { notes += text; }
  std::string notes;
};

// In a host, the commands print nothing on its streams, whether they
// succeed or fail, leave its signal handling as it was, and tell the sink
// that they wait for a run holding the work directory's lock.
TEST(LibraryCommands, NothingReachesTheHostsStreams) {
  TempDir dir;
  fs::copy_file(NgspiceFile("tran_binary.raw"), dir.File("in.raw"));
#ifndef _WIN32
  // Read before the first command runs. With a null new action, sigaction only reports the current
  // one.
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
#endif
  // Another run holds the lock for a little more than the quiet second.
  File held = OpenLockFile(dir.File("tmp$x$y%z&.lock"));
  // The lock has to be held before Info starts. Info runs in this same process, so the test relies
  // on a lock held through one open file keeping out a second opening of that file.
  ASSERT_EQ(TryLock(held), LockTry::kTaken);
  std::thread holder([&] {
    // The note is due after one second of waiting and the lock is freed at 1.3 seconds, which
    // leaves about 0.3 seconds for it to appear. With a sleep under a second, no note would be
    // expected and the check on it would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    // Frees the lock and lets Info go on. The main thread leaves held alone until the join.
    held.Close();
  });
  // From here until the texts are read there are no checks, because the output of a failed one
  // could land in the capture. Results are stored and checked afterwards.
  testing::StreamCapture out(1);
  testing::StreamCapture err(2);
  NoteSink waited;
  // Blocks until the holder thread lets go of the lock. Paths are given in full here, since this
  // test does not change the current directory.
  const int code = Info({.source = dir.File("in.raw")}, waited, {dir.path()});
  holder.join();
  StringSink converted;
  // Also sets up the refusal below by creating out.raw.
  Convert({.source = dir.File("in.raw"), .destination = dir.File("out.raw"), .ascii = true},
          converted, {dir.path()});
  StringSink refused;
  // Stays 0 if nothing is thrown, so a Convert that wrongly succeeds fails the check for 2.
  int refused_code = 0;
  try {
    // The destination now exists and overwriting is not asked for, so this is the run that has to
    // fail.
    Convert({.source = dir.File("in.raw"), .destination = dir.File("out.raw")}, refused,
            {dir.path()});
  } catch (const Error& error) {
    refused_code = error.exit_code();
  }
  const std::string out_text = out.Text();
  const std::string err_text = err.Text();

  EXPECT_EQ(out_text, "");
  EXPECT_EQ(err_text, "");
  EXPECT_EQ(code, 0);
  // The exact text shows that the note came once, however long the wait lasted.
  EXPECT_EQ(waited.notes, "waiting for another run in this directory\n");
  // The closing OK shows that the run finished its work after the wait.
  EXPECT_TRUE(waited.text().ends_with("\n OK\n")) << waited.text();
  EXPECT_TRUE(converted.text().ends_with("\n OK\n")) << converted.text();
  EXPECT_EQ(refused_code, 2);
  EXPECT_TRUE(fs::exists(dir.File("tmp$x$y%z&_1.tmp")));  // the work files went there
#ifndef _WIN32
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  // Compares the SIGINT handler alone, after two runs that succeeded and one that was refused.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
#endif
}

}  // namespace
}  // namespace tracemill
