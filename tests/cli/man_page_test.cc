// The manual page, man/tracemill.1: its SYNOPSIS names every command with
// exactly the letters the program reads (the command table, the help
// route), and both roff checkers find nothing to say about it.
#include <gtest/gtest.h>

#include <map>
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

const std::string kPage = std::string(TRACEMILL_SOURCE_DIR) + "/man/tracemill.1";

// `text` without font escapes, "\-" as "-".
std::string Plain(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a one-letter font name is covered: the two characters skipped here and the loop's own
    // step pass over "\fB", so "\fB\-c\fR" gives "-c". A "\f" with nothing after it is copied as
    // it stands.
    if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size()) {
      i += 2;
    } else if (text.compare(i, 2, "\\-") == 0) {
      out += '-';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The letters in the brackets of "-c[o][a|b]": "oab"; "0-9" stands for
// the ten digits.
std::set<char> BracketLetters(const std::string& word) {
  std::set<char> letters;
  bool inside = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '[') inside = true;
    else if (c == ']') inside = false;
    else if (inside && c == '-' && i > 0 && i + 1 < word.size()) {
      for (char d = word[i - 1]; d <= word[i + 1]; ++d) letters.insert(d);
    } else if (inside && c != '|') {
      letters.insert(c);
    }
  }
  return letters;
}

// The command words of the SYNOPSIS, by their line ".B tracemill <word>".
std::map<std::string, std::string> SynopsisWords() {
  std::istringstream page(testing::ReadFile(kPage));
  std::map<std::string, std::string> words;  // "-c" -> "-c[o][a|b]..."
  bool in_synopsis = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) in_synopsis = line == ".SH SYNOPSIS";
    // The prefix is 13 characters long, which is where the cut below starts.
    if (!in_synopsis || !line.starts_with(".B tracemill ")) continue;
    std::istringstream rest(Plain(line.substr(13)));
    std::string word;
    rest >> word;
    // The first two characters tell the one-letter commands apart, but would give "--help" and
    // "--version" the same key "--", so long options keep their whole word.
    const std::string key = word.starts_with("--") ? word : word.substr(0, 2);
    EXPECT_EQ(words.count(key), 0u) << "twice in the SYNOPSIS: " << key;
    words[key] = word;
  }
  return words;
}

std::set<char> SetOf(std::string_view letters) { return {letters.begin(), letters.end()}; }

// The sets are compared for equality, so a letter missing from the page fails just as one the
// program does not accept.
TEST(ManPage, SynopsisNamesEveryCommandWithItsLetters) {
  const std::map<std::string, std::string> words = SynopsisWords();
  ASSERT_FALSE(words.empty()) << kPage;
  for (const Command& command : Commands()) {
    const std::string key = {'-', command.letter};
    ASSERT_EQ(words.count(key), 1u) << "no SYNOPSIS line for " << key;
    std::set<char> accepted = SetOf(command.letters);
    if (command.letter == 'h') {
      // The help pages are found by asking for each letter from a to z and keeping those answered
      // with success.
      for (char page = 'a'; page <= 'z'; ++page) {
        if (AnswerHelp(page).exit_code == kExitOk) accepted.insert(page);
      }
      // Without this check, a probe that finds no page would go unnoticed if the SYNOPSIS named
      // none either.
      ASSERT_TRUE(accepted.count('z') && accepted.count('u') && accepted.count('c'));
    }
    EXPECT_EQ(BracketLetters(words.at(key)), accepted) << words.at(key);
  }
  // The loop starts from the command table, so only this count shows a SYNOPSIS line that belongs
  // to no command.
  EXPECT_EQ(words.size(), Commands().size() + 2) << "one line per command, --help, --version";
  EXPECT_EQ(words.count("--help"), 1u);
  EXPECT_EQ(words.count("--version"), 1u);
}

// The header's version is the program's.
TEST(ManPage, TitleLineCarriesTheVersion) {
  const std::string page = testing::ReadFile(kPage);
  EXPECT_NE(page.find("\n.TH TRACEMILL 1 "), std::string::npos);
  // The quotes and blanks are part of the match, so a longer version that merely begins with this
  // one does not pass.
  EXPECT_NE(page.find(" \"tracemill " TRACEMILL_PACKAGE_VERSION "\" "), std::string::npos);
}

// The command lines of EXAMPLES, as a shell gets them: the lines of its
// no-fill blocks, "\-" as "-".
std::vector<std::string> ExampleLines() {
  std::istringstream page(testing::ReadFile(kPage));
  std::vector<std::string> lines;
  bool in_examples = false, in_block = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) in_examples = line == ".SH EXAMPLES";
    if (!in_examples) continue;
    if (line == ".nf") in_block = true;
    else if (line == ".fi") in_block = false;
    else if (in_block) lines.push_back(Plain(line));
  }
  return lines;
}

// Every example runs as it stands, with exit status 0, on the files it names:
// the examples and two ngspice files of several plots.
TEST(ManPage, ExamplesRun) {
  TRACEMILL_SKIP_ON_WINDOWS("the examples are lines of a POSIX shell");
  testing::TempDir dir;
  const std::string source = TRACEMILL_SOURCE_DIR;
  // The steps are joined by "&&", so the first that fails gives the exit code checked below. The
  // link lets the examples call the program by its plain name, and "-k" keeps tran.raw beside its
  // compressed copy.
  std::string setup = "cd " + testing::ShellQuoted(dir.path()) + " && mkdir bin && ln -s " +
                      testing::ShellQuoted(TRACEMILL_BIN) + " bin/tracemill && cp -r " +
                      testing::ShellQuoted(source + "/examples") + "/* . && cp " +
                      testing::ShellQuoted(source + "/tests/fixtures/ngspice/batch_binary.raw") +
                      " batch.raw && cp " +
                      testing::ShellQuoted(source + "/tests/fixtures/ngspice/sweep_binary.raw") +
                      " sweep.raw && gzip -k tran.raw";
  const testing::ShellResult prepared = testing::RunShell(setup);
  ASSERT_EQ(prepared.exit_code, 0) << prepared.out;
  const std::vector<std::string> lines = ExampleLines();
  // An empty list would pass the loop below without running anything.
  ASSERT_GE(lines.size(), 15u);
  std::set<char> commands;
  for (const std::string& line : lines) {
    const std::size_t at = line.find("tracemill -");
    ASSERT_NE(at, std::string::npos) << line;
    // "tracemill -" has 11 characters, so the next one is the command's letter: "c" in "tracemill
    // -c".
    commands.insert(line[at + 11]);
    // All examples share one directory and run in page order, so a later one can use what an
    // earlier one wrote.
    const testing::ShellResult r = testing::RunShell(
        "cd " + testing::ShellQuoted(dir.path()) + " && export PATH=\"$PWD/bin:$PATH\" && " + line +
        " > /dev/null");
    EXPECT_EQ(r.exit_code, 0) << line << "\n" << r.out;
  }
  for (const Command& command : Commands()) {
    EXPECT_TRUE(commands.count(command.letter)) << "no example of -" << command.letter;
  }
  // Exit status alone does not show that numbered output files were written.
  EXPECT_TRUE(testing::Exists(dir.File("plot2.raw")));
  EXPECT_TRUE(testing::Exists(dir.File("step3.raw")));
}

TEST(ManPage, CheckersFindNothing) {
  bool checked = false;
  if (testing::HaveCommand("groff")) {
    // "-z" suppresses the formatted page and "-ww" turns on all warnings, so any output is a
    // complaint.
    const testing::ShellResult r = testing::RunShell("groff -man -ww -z " + testing::ShellQuoted(kPage));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    checked = true;
  }
  if (testing::HaveCommand("mandoc")) {
    const testing::ShellResult r = testing::RunShell("mandoc -T lint " + testing::ShellQuoted(kPage));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    checked = true;
  }
  // One installed checker is enough for the test to count; it is skipped only when both are
  // absent.
  if (!checked) GTEST_SKIP() << "neither groff nor mandoc is installed";
}

}  // namespace
}  // namespace tracemill
