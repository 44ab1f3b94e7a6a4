// The program as a user gets it: built from a fresh clone by the README's
// first command on a machine without GoogleTest, installed under a prefix
// (the program, its compressed manual page, its bash completion, README,
// examples, copyright and changelog), and packed as a .deb that holds the
// same files and that lintian finds nothing wrong with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/usage_page.h"
#include "ngspice_fixture.h"
#include "shell_run.h"
#include "test_support.h"

namespace tracemill {
namespace {

namespace fs = std::filesystem;
using testing::RunShell;
using testing::ShellQuoted;

const std::string kSource = TRACEMILL_SOURCE_DIR;

// The files of the program that an install puts under its prefix, and
// its .deb under /usr, relative to it.
std::set<std::string> InstalledFiles() {
  std::set<std::string> files = {"bin/tracemill", "share/man/man1/tracemill.1.gz",
                                 "share/bash-completion/completions/tracemill",
                                 "share/doc/tracemill/README.md", "share/doc/tracemill/copyright",
                                 "share/doc/tracemill/changelog.gz"};
  for (const auto& entry : fs::directory_iterator(kSource + "/examples")) {
    if (entry.is_regular_file()) {
      files.insert("share/doc/tracemill/examples/" + entry.path().filename().string());
    }
  }
  return files;
}

// The files of the library that an install puts under its prefix beside
// the program's (none of them in the .deb): the headers, the archive of
// every layer below the command line, the CMake package of a build of
// `config` ("release") and the program of examples/api.
std::set<std::string> DevelopmentFiles(const std::string& config) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSource + "/include")) {
    if (entry.is_regular_file()) {
      files.insert("include/" + fs::relative(entry.path(), kSource + "/include").string());
    }
  }
  const std::string cmake = testing::ReadFile(kSource + "/CMakeLists.txt");
  const std::regex layer(R"(\ntracemill_layer\(([a-z_]+))");
  for (std::sregex_iterator it(cmake.begin(), cmake.end(), layer), end; it != end; ++it) {
    if ((*it)[1] != "cli") files.insert("lib/libtracemill_" + (*it)[1].str() + ".a");
  }
  for (const std::string& name :
       std::vector<std::string>{"Config", "ConfigVersion", "Targets", "Targets-" + config}) {
    files.insert("lib/cmake/Tracemill/Tracemill" + name + ".cmake");
  }
  for (const auto& entry : fs::directory_iterator(kSource + "/examples/api")) {
    files.insert("share/doc/tracemill/examples/api/" + entry.path().filename().string());
  }
  return files;
}

// Both.
std::set<std::string> AllInstalledFiles(const std::string& config) {
  std::set<std::string> files = InstalledFiles();
  files.merge(DevelopmentFiles(config));
  return files;
}

// The regular files under `root`, relative to it.
std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// The README's first command: the first line of its first shell block.
std::string ReadmeFirstCommand() {
  std::istringstream readme(testing::ReadFile(kSource + "/README.md"));
  bool in_block = false;
  for (std::string line; std::getline(readme, line);) {
    if (in_block) return line;
    in_block = line == "```sh";
  }
  return "";
}

// The license text of a Debian copyright file: the lines after its last
// "License:" field, each without its leading space, "." standing for an
// empty line.
std::string CopyrightLicenseText(const std::string& copyright) {
  const std::size_t field = copyright.rfind("\nLicense:");
  if (field == std::string::npos) return "";
  std::istringstream lines(copyright.substr(copyright.find('\n', field + 1) + 1));
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(" ")) break;
    text += (line == " ." ? "" : line.substr(1)) + "\n";
  }
  return text;
}

// cpack in `build` makes a .deb that holds the installed files under /usr,
// the program executable, at the program's version; lintian, where it is
// installed, reports no error and no warning.
void ExpectDebHoldsTheInstalledFiles(const std::string& build) {
  testing::TempDir dir;
  const testing::ShellResult packed =
      RunShell("cpack -G DEB -B " + ShellQuoted(dir.path()) + " --config " +
               ShellQuoted(build + "/CPackConfig.cmake"));
  ASSERT_EQ(packed.exit_code, 0) << packed.out;
  std::string found;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".deb") found = entry.path().string();
  }
  ASSERT_FALSE(found.empty()) << packed.out;
  const testing::ShellResult listed = RunShell("dpkg-deb -c " + ShellQuoted(found));
  ASSERT_EQ(listed.exit_code, 0) << listed.out;
  std::set<std::string> files;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == 'd') continue;  // directories
    const std::size_t name = line.find("./usr/");
    ASSERT_NE(name, std::string::npos) << line;
    files.insert(line.substr(name + 6));
    if (line.ends_with("./usr/bin/tracemill")) {
      EXPECT_TRUE(line.starts_with("-rwxr-xr-x")) << line;
    }
  }
  EXPECT_EQ(files, InstalledFiles());
  const testing::ShellResult fields =
      RunShell("dpkg-deb -f " + ShellQuoted(found) + " Package Version");
  EXPECT_EQ(fields.out, "Package: tracemill\nVersion: " TRACEMILL_PACKAGE_VERSION "\n");
  EXPECT_EQ(std::string(kVersionLine), "tracemill " TRACEMILL_PACKAGE_VERSION "\n");
  if (testing::HaveCommand("lintian")) {
    // Standard error is left out: as root lintian says it would rather not
    // run as root.
    const testing::ShellResult lintian =
        RunShell("lintian --fail-on error,warning " + ShellQuoted(found) + " 2>/dev/null");
    EXPECT_EQ(lintian.exit_code, 0) << lintian.out;
    EXPECT_EQ(lintian.out, "");
  } else {
    std::printf("note: lintian is not installed; the package is not checked\n");
  }
}

bool CanPack() { return testing::HaveCommand("cpack") && testing::HaveCommand("dpkg-deb"); }

// The README opens with its two commands: the first builds the tool and
// runs it on an example, the second builds and runs the tests.
TEST(Readme, OpensWithTwoCommands) {
  const std::string readme = testing::ReadFile(kSource + "/README.md");
  const std::size_t block = readme.find("```sh\n");
  ASSERT_NE(block, std::string::npos);
  const std::size_t end = readme.find("```\n", block + 6);
  std::istringstream lines(readme.substr(block + 6, end - block - 6));
  std::vector<std::string> commands;
  for (std::string line; std::getline(lines, line);) commands.push_back(line);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_TRUE(commands[0].starts_with("cmake -S . -B build ")) << commands[0];
  EXPECT_TRUE(commands[0].ends_with("&& build/tracemill -i examples/tran.raw")) << commands[0];
  EXPECT_TRUE(commands[1].starts_with("cmake -S . -B build ")) << commands[1];
  EXPECT_NE(commands[1].find("&& ctest --test-dir build"), std::string::npos) << commands[1];
}

// In a fresh clone, with GoogleTest out of reach, the README's first command
// builds the tool (CMake says the tests are left out) and runs it; the
// build then installs under a prefix, what it installed works there, and
// its .deb holds the same files.
TEST(FreshClone, BuildsWithoutGoogleTestAndInstalls) {
  if (!testing::HaveCommand("git") || !fs::exists(kSource + "/.git")) {
    GTEST_SKIP() << "no git, or the sources are no git checkout";
  }
  testing::TempDir dir;
  const std::string clone = dir.File("clone");
  const std::string prefix = dir.File("prefix");
  const testing::ShellResult cloned =
      RunShell("git clone -q " + ShellQuoted(kSource) + " " + ShellQuoted(clone));
  ASSERT_EQ(cloned.exit_code, 0) << cloned.out;
  if (RunShell("cd " + ShellQuoted(kSource) + " && git diff --quiet HEAD").exit_code != 0) {
    std::printf("note: the clone holds the last commit, not the changes since\n");
  }

  // GoogleTest hidden from the configure, then the README's command as it
  // stands.
  const std::string in_clone = "cd " + ShellQuoted(clone) + " && ";
  const testing::ShellResult configured = RunShell(
      in_clone + "cmake -S . -B build -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
  ASSERT_EQ(configured.exit_code, 0) << configured.out;
  EXPECT_NE(configured.out.find("GoogleTest not found: the tests are not built"), std::string::npos)
      << configured.out;
  const std::string command = ReadmeFirstCommand();
  ASSERT_FALSE(command.empty());
  const testing::ShellResult first = RunShell(in_clone + command);
  ASSERT_EQ(first.exit_code, 0) << first.out;
  EXPECT_NE(first.out.find("\n RAW FILE INFO\n"), std::string::npos);
  EXPECT_TRUE(first.out.ends_with("\n OK\n")) << first.out;
  EXPECT_FALSE(fs::exists(clone + "/build/tracemill_tests"));

  // The install.
  const testing::ShellResult installed =
      RunShell(in_clone + "cmake --install build --prefix " + ShellQuoted(prefix));
  ASSERT_EQ(installed.exit_code, 0) << installed.out;
  EXPECT_EQ(FilesUnder(prefix), AllInstalledFiles("release"));

  // The installed program on the installed example, in a directory of its
  // own; it reports as the built one does.
  const std::string examples = prefix + "/share/doc/tracemill/examples";
  const testing::ShellResult info = RunShell(
      "cd " + ShellQuoted(dir.File("")) + " && " + ShellQuoted(prefix + "/bin/tracemill") +
      " -i " + ShellQuoted(examples + "/tran.raw"));
  EXPECT_EQ(info.exit_code, 0) << info.out;
  const testing::RunResult built = testing::RunTool(dir.path(), {"-i", examples + "/tran.raw"});
  EXPECT_EQ(info.out, built.out);
  const testing::ShellResult version = RunShell(ShellQuoted(prefix + "/bin/tracemill") + " --version");
  EXPECT_EQ(version.out, kVersionLine);

  // The installed manual page is the repository's (which the checkers pass),
  // compressed; man finds it under the prefix and renders it.
  const std::string page = prefix + "/share/man/man1/tracemill.1.gz";
  const testing::ShellResult unpacked = RunShell("gzip -dc " + ShellQuoted(page));
  EXPECT_EQ(unpacked.exit_code, 0) << unpacked.out;
  EXPECT_TRUE(unpacked.out == testing::ReadFile(kSource + "/man/tracemill.1"));
  if (testing::HaveCommand("man")) {
    const testing::ShellResult man = RunShell("MANPAGER=cat MANWIDTH=80 man -M " +
                                              ShellQuoted(prefix + "/share/man") + " tracemill");
    EXPECT_EQ(man.exit_code, 0) << man.out;
    EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << man.out;
    EXPECT_NE(man.out.find("WORK FILES"), std::string::npos);
    EXPECT_NE(man.out.find("TRACEMILL_WORK_DIR"), std::string::npos);
  } else {
    std::printf("note: man is not installed; the page is not rendered\n");
  }

  // The copyright file carries LICENSE's terms; the changelog's latest entry
  // is of this version.
  const std::string doc = prefix + "/share/doc/tracemill/";
  const std::string license = testing::ReadFile(kSource + "/LICENSE");
  const std::string copyright = testing::ReadFile(doc + "copyright");
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  const std::string terms = CopyrightLicenseText(copyright);
  EXPECT_FALSE(terms.empty()) << copyright;
  EXPECT_TRUE(license.ends_with("\n\n" + terms)) << copyright;
  const testing::ShellResult changelog = RunShell("gzip -dc " + ShellQuoted(doc + "changelog.gz"));
  EXPECT_TRUE(changelog.out.starts_with("tracemill (" TRACEMILL_PACKAGE_VERSION ") "))
      << changelog.out;

  // The installed completion loads and offers the example's variables.
  if (testing::HaveCommand("bash")) {
    const std::string script = prefix + "/share/bash-completion/completions/tracemill";
    const testing::ShellResult completion = RunShell(
        "bash --norc --noprofile -c " +
        ShellQuoted("source \"$0\" && complete -p tracemill && "
                    "COMP_WORDS=(tracemill -x \"$1\" out.txt '' '' '' V) && COMP_CWORD=7 && "
                    "_tracemill && printf '%s\\n' \"${COMPREPLY[@]}\"") +
        " " + ShellQuoted(script) + " " + ShellQuoted(examples + "/tran.raw"));
    EXPECT_EQ(completion.exit_code, 0) << completion.out;
    EXPECT_EQ(completion.out, "complete -F _tracemill tracemill\nV\\(in\\)\nV\\(out\\)\n");
  }

  if (CanPack()) {
    ExpectDebHoldsTheInstalledFiles(clone + "/build");
  } else {
    std::printf("note: cpack or dpkg-deb is not installed; no package is made\n");
  }
}

// The library as a C++ user gets it: the development files installed under
// a prefix, found by find_package from the program of examples/api, which
// lists the plots and variables of an example and prints a signal's least
// and greatest value; its numbers are those of the example's text, read
// here with strtod.
TEST(InstalledLibrary, TheApiExampleBuildsAgainstTheInstallAndReads) {
  if (!testing::HaveCommand("cmake")) GTEST_SKIP() << "cmake is not at hand";
  testing::TempDir dir;
  const std::string prefix = dir.File("prefix");
  const std::string build = dir.File("build");
  const testing::ShellResult installed =
      RunShell("cmake --install " + ShellQuoted(TRACEMILL_BUILD_DIR) + " --prefix " +
               ShellQuoted(prefix) + " --component Development");
  ASSERT_EQ(installed.exit_code, 0) << installed.out;
  EXPECT_FALSE(fs::exists(prefix + "/bin/tracemill"));
  const testing::ShellResult configured =
      RunShell("cmake -S " + ShellQuoted(kSource + "/examples/api") + " -B " +
               ShellQuoted(build) + " -DCMAKE_PREFIX_PATH=" + ShellQuoted(prefix));
  ASSERT_EQ(configured.exit_code, 0) << configured.out;
  const testing::ShellResult built = RunShell("cmake --build " + ShellQuoted(build) + " -j 4");
  ASSERT_EQ(built.exit_code, 0) << built.out;

  const std::string example = kSource + "/examples/tran.raw";
  const testing::ShellResult run = RunShell("cd " + ShellQuoted(dir.path()) + " && " +
                                            ShellQuoted(build + "/raw_summary") + " " +
                                            ShellQuoted(example) + " 'V(out)'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const testing::RawNumbers numbers = testing::ReadAsciiNumbers(example);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "plot 1: Transient Analysis; " + std::to_string(numbers.points.size()) +
                      " points, real");
  for (std::size_t v = 0; v < numbers.names.size(); ++v) {
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("    " + std::to_string(v) + " " + numbers.names[v] + " "))
        << line;
  }
  double least = numbers.points[0][2].real(), greatest = least;
  for (const auto& point : numbers.points) {
    least = std::min(least, point[2].real());
    greatest = std::max(greatest, point[2].real());
  }
  ASSERT_TRUE(std::getline(lines, line));
  const std::string head = "  V(out): min ";
  ASSERT_TRUE(line.starts_with(head)) << line;
  char* end = nullptr;
  EXPECT_EQ(std::strtod(line.c_str() + head.size(), &end), least) << line;
  ASSERT_TRUE(std::string_view(end).starts_with(" max ")) << line;
  EXPECT_EQ(std::strtod(end + 5, nullptr), greatest) << line;
  EXPECT_FALSE(std::getline(lines, line)) << line;
  // Nothing but the program was made in its directory.
  EXPECT_EQ(FilesUnder(dir.path() + "/build").count("raw_summary"), 1u);
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 0u);

  // An error leaves it with the program's message and exit code.
  const testing::ShellResult missing =
      RunShell(ShellQuoted(build + "/raw_summary") + " " + ShellQuoted(dir.File("none.raw")) +
               " 2>&1");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(missing.out.starts_with("\nERROR: Couldn't open file:>>>" + dir.File("none.raw") +
                                      "<<<\n"))
      << missing.out;
}

// The .deb of the build the tests come from.
TEST(Package, DebHoldsTheInstalledFiles) {
  if (!CanPack()) GTEST_SKIP() << "cpack or dpkg-deb is not installed";
  ExpectDebHoldsTheInstalledFiles(TRACEMILL_BUILD_DIR);
}

}  // namespace
}  // namespace tracemill
