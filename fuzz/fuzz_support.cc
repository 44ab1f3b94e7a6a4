/*
 * Gives a fuzz target a private place to run in and a way to read back what it printed. Init sets
 * three process-wide paths and must come before the other functions, Fail apart. The run directory
 * is also the current directory, so the relative names given to WriteInput land where
 * ClearRunDirectory deletes. Descriptor 1 is the capture file itself, which ResetOutput empties
 * before a run and CapturedOutput reads by path afterwards.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "io/console.h"
#include "workspace/work_space.h"

namespace tracemill::fuzz {

namespace {

std::filesystem::path base_dir;  // holds the run directory and the capture
std::filesystem::path run_dir;
std::filesystem::path capture;

void RemoveBaseDir() {
  std::error_code ignored;
  // Steps out of the tree before deleting it; the error_code overloads keep a file system error
  // from throwing inside an exit handler.
  std::filesystem::current_path(base_dir.parent_path(), ignored);
  std::filesystem::remove_all(base_dir, ignored);
}

}  // namespace

void Init() {
  if (!base_dir.empty()) return;
  // mkdtemp replaces the six X's in place, so the string then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tracemill-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary directory");
  base_dir = pattern;
  run_dir = base_dir / "run";
  capture = base_dir / "stdout.txt";
  std::filesystem::create_directory(run_dir);
  std::filesystem::current_path(run_dir);
  // With O_APPEND each write goes to the current end of the file, also after ResetOutput has cut
  // it to nothing.
  int fd = open(capture.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) Fail("cannot capture standard output");
  close(fd);
  std::atexit(RemoveBaseDir);
}

void WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) Fail("cannot write the input file");
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("cannot write the input file");
  std::fclose(f);
}

void ClearRunDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(run_dir)) {
    std::filesystem::remove_all(entry.path());
  }
}

void ResetOutput() {
  if (ftruncate(STDOUT_FILENO, 0) != 0) Fail("cannot reset the output capture");
  lseek(STDOUT_FILENO, 0, SEEK_SET);
}

std::string CapturedOutput() {
  std::ifstream in(capture, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* what) {
  std::fprintf(stderr, "\nFUZZ FINDING: %s\n", what);
  // abort skips exit handlers, so the run directory and its input stay on disk after a finding.
  std::abort();
}

int TakeFuzzedInput(const std::uint8_t* data, std::size_t size, const char* extension,
                    RawInput* input) {
  Init();
  ClearRunDirectory();
  WriteInput("source.raw", data, size);
  Console console;
  return RunCaught(console, [&] {
    // Local to the body, so it is destroyed before RunCaught prints a refusal; *input is then left
    // unassigned.
    WorkSpace space{WorkSpace::OutsideRun{}};
    *input = TakeRawInput(space, "source.raw", {kWorkFile1, kWorkFile0}, extension);
    return kExitOk;
  });
}

}  // namespace tracemill::fuzz
