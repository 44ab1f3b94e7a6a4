// The bash completion, completion/tracemill: it loads, offers the command
// letters and option letters of the command table, file names where files
// go, and for the signals of -x the variable names from the header of the
// source named on the command line, reading nothing else and running none
// of the words it is given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/help_route.h"
#include "io/run_error.h"
#include "shell_run.h"
#include "test_support.h"

namespace tracemill {
namespace {

const std::string kScript = std::string(TRACEMILL_SOURCE_DIR) + "/completion/tracemill";

// Runs `code` in bash in `dir` after loading the script; `words` are its
// arguments ("$@"), so that no word passes through the shell's parse.
testing::ShellResult InBash(const std::string& dir, const std::string& code,
                            const std::vector<std::string>& words = {}) {
  std::string line = "cd " + testing::ShellQuoted(dir) + " && timeout 10 bash --norc --noprofile -c " +
                     testing::ShellQuoted("source \"$0\" || exit 9; " + code) + " " +
                     testing::ShellQuoted(kScript);
  for (const std::string& w : words) line += " " + testing::ShellQuoted(w);
  return testing::RunShell(line);
}

// What the completion offers for the command line `words`, the last being
// the word completed; one offer a line.
std::vector<std::string> Offers(const std::string& dir, const std::vector<std::string>& words) {
  const testing::ShellResult r = InBash(
      dir,
      "COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tracemill; "
      "for w in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$w\"; done",
      words);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> offers;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) offers.push_back(line);
  return offers;
}

std::set<std::string> SetOf(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    TRACEMILL_SKIP_ON_WINDOWS("the completion is a bash script, and Windows has no POSIX shell");
    if (!testing::HaveCommand("bash")) GTEST_SKIP() << "bash is not installed";
  }
  testing::TempDir dir_;
};

TEST_F(Completion, LoadsForTracemill) {
  const testing::ShellResult r = InBash(dir_.path(), "complete -p tracemill");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "complete -F _tracemill tracemill\n");
}

// The letters of the script are those of the command table, and the page
// letters of -h those the help route answers.
TEST_F(Completion, LettersAreThoseOfTheProgram) {
  for (const Command& command : Commands()) {
    std::string letters(command.letters);
    if (command.letter == 'h') {
      for (char page = 'a'; page <= 'z'; ++page) {
        if (AnswerHelp(page).exit_code == kExitOk) letters += page;
      }
    }
    const testing::ShellResult r =
        InBash(dir_.path(), "_tracemill_letters \"$1\"", {std::string(1, command.letter)});
    EXPECT_EQ(std::set<char>(r.out.begin(), r.out.end()),
              std::set<char>(letters.begin(), letters.end()))
        << command.letter;
  }
}

TEST_F(Completion, CommandArgumentOffersCommandsThenTheirLetters) {
  std::set<std::string> commands = {"--help", "--version"};
  for (const Command& command : Commands()) commands.insert(std::string("-") + command.letter);
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-"})), commands);
  // Each letter once: after -ca, a is offered no more.
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-ca"})),
            (std::set<std::string>{"-ca", "-cao", "-cab", "-cas", "-caz", "-caw"}));
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-i"})),
            (std::set<std::string>{"-i", "-iv"}));
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "--v"})),
            (std::set<std::string>{"--version"}));
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-q"}), std::vector<std::string>{});
}

TEST_F(Completion, FilesWhereFilesGo) {
  testing::WriteFile(dir_.File("run one.raw"), "x");
  testing::WriteFile(dir_.File("run2.raw"), "x");
  testing::WriteFile(dir_.File("other.txt"), "x");
  const std::set<std::string> runs = {"run one.raw", "run2.raw"};
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-c", "ru"})), runs);      // source
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-c", "a", "ru"})), runs); // destination
  EXPECT_EQ(SetOf(Offers(dir_.path(), {"tracemill", "-m", "a", "b", "ru"})), runs);
  // stepnum of -e and the extensions of -m are no files.
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-e", "a", "b", "ru"}), std::vector<std::string>{});
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-m", "a", "b", "c", "ru"}),
            std::vector<std::string>{});
}

// A raw file of three variables under a name that would run a command if it
// were taken for code.
constexpr const char* kHeader =
    "Title: x\nPlotname: AC Analysis\nFlags: complex\nNo. Variables: 3\nNo. Points: 1\n"
    "Variables:\n\t0\tfrequency\tfrequency\tgrid=3\n\t1\tV(out)\tvoltage\n\t2\tI(R1)\tcurrent\n"
    "Binary:\n";

TEST_F(Completion, SignalsOfExportAreTheVariablesOfTheSource) {
  const std::string name = "$(touch ran) a=b `touch ran2`.raw";
  testing::WriteFile(dir_.File(name), std::string(kHeader) + std::string(48, '\x7f'));
  const std::vector<std::string> line = {"tracemill", "-x", name, "out.txt", "", "", ""};
  auto offers = [&](std::vector<std::string> words, const std::string& cur) {
    words.push_back(cur);
    return Offers(dir_.path(), words);
  };
  EXPECT_EQ(offers(line, ""), (std::vector<std::string>{"frequency", "V\\(out\\)", "I\\(R1\\)"}));
  EXPECT_EQ(offers(line, "V"), std::vector<std::string>{"V\\(out\\)"});
  // The second signal and later ones as well.
  std::vector<std::string> more = line;
  more.push_back("frequency");
  EXPECT_EQ(offers(more, "I"), std::vector<std::string>{"I\\(R1\\)"});
  // The name as the shell shows it, quoted.
  std::vector<std::string> quoted = line;
  quoted[2] = "'" + name + "'";
  EXPECT_EQ(offers(quoted, "f"), std::vector<std::string>{"frequency"});
  EXPECT_FALSE(testing::Exists(dir_.File("ran")));
  EXPECT_FALSE(testing::Exists(dir_.File("ran2")));
}

// The signals of a picture: the variables after the x axis.
TEST_F(Completion, SignalsOfAPictureAreTheVariablesAfterX) {
  testing::WriteFile(dir_.File("ac.raw"), std::string(kHeader) + std::string(48, '\x7f'));
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-g2", "ac.raw", "-", ""}),
            (std::vector<std::string>{"V\\(out\\)", "I\\(R1\\)"}));
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-g", "ac.raw", "-", "V(out)", "f"}),
            std::vector<std::string>{});
}

TEST_F(Completion, SignalsOfAUtf16Header) {
  testing::WriteFile(dir_.File("wide.raw"), "\xff\xfe" + testing::Utf16Le(kHeader));
  EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-x", "wide.raw", "o", "", "", "", "I"}),
            std::vector<std::string>{"I\\(R1\\)"});
}

// A source that is no regular file is not read: a FIFO would block, a
// missing file gives nothing.
TEST_F(Completion, SignalsOfNoRegularFileAreNone) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: no FIFOs";
#else
  ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
#endif
  for (const std::string source : {"fifo", "missing.raw", "-"}) {
    EXPECT_EQ(Offers(dir_.path(), {"tracemill", "-x", source, "o", "", "", "", ""}),
              std::vector<std::string>{})
        << source;
  }
}

}  // namespace
}  // namespace tracemill
