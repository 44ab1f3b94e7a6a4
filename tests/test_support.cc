// Helpers shared by the tests; what uses the system is in
// posix_test_support.cc and win32_test_support.cc.
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tracemill::testing {

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a file system error instead of throwing, which from a
  // destructor would end the test process.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty; Exists tells the two apart.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TextModeBytes(const std::string& text) {
#ifdef _WIN32
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
#else
  return text;
#endif
}

std::string ReadTextFile(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Drops a carriage return only right before a newline: "a\r\nb" becomes "a\nb", a lone one
    // stays.
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
  }
  // Turning the text back must give the same bytes, which catches a line ended the other way, such
  // as "a\r\n" outside Windows. A lone carriage return can survive that round trip, hence the
  // second test.
  if (TextModeBytes(text) != bytes || text.find('\r') != std::string::npos) {
    ADD_FAILURE() << path << " is no text file of this system: a line of it ends otherwise";
    return bytes;
  }
  return text;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

bool CanMakeSymlinks() {
  // Tried once per process and remembered; the link's target need not exist.
  static const bool can = [] {
    TempDir dir;
    std::error_code error;
    std::filesystem::create_symlink(dir.File("target"), dir.File("link"), error);
    return !error;
  }();
  return can;
}

RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  std::size_t address_space) {
  RunOptions options;
  options.address_space = address_space;
  return RunTool(dir, args, options);
}

RunResult RunTool(const std::string& dir, const std::vector<std::string>& args,
                  const RunOptions& options) {
  return ToolRun(dir, args, options).Wait();
}

RunResult RunToolFed(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input) {
  RunOptions options;
  // Only the address is kept; input outlives the run because RunTool waits for its end.
  options.input = &input;
  return RunTool(dir, args, options);
}

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DoubleBytes(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  return std::string(b, 8);
}

std::string FloatBytes(float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  return std::string(b, 4);
}

std::string Utf16Le(const std::string& text) {
  std::string out;
  out.reserve(2 * text.size());
  for (char c : text) {
    // Bytes are widened one by one, not decoded: "A" becomes 41 00.
    out += c;
    out += '\0';
  }
  return out;
}

StreamCapture::StreamCapture(int fd) : fd_(fd), file_(std::tmpfile()), saved_(dup(fd)) {
  // Text buffered before the capture must reach the old target first, or it would land in the
  // temporary file.
  std::fflush(nullptr);
  dup2(fileno(file_), fd_);
}

StreamCapture::~StreamCapture() {
  Restore();
  std::fclose(file_);
}

std::string StreamCapture::Text() {
  // On a second call this does nothing, and the rewind makes the same text come back.
  Restore();
  std::string text;
  std::rewind(file_);
  for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
  return text;
}

void StreamCapture::Restore() {
  if (saved_ < 0) return;
  // Flushed while fd_ still points at the temporary file, so the last buffered output is caught
  // too.
  std::fflush(nullptr);
  dup2(saved_, fd_);
  close(saved_);
  saved_ = -1;
}

}  // namespace tracemill::testing
