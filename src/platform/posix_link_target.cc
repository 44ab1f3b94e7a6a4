/*
 * Follows symbolic links one hop at a time with lstat and readlink. LinkChain collects the names
 * passed through, LinkTarget takes its last entry, and IsDanglingLink asks whether that entry
 * exists. An empty chain means the links could not be followed to an end.
 */
#include "platform/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tracemill {

namespace {

constexpr int kMaxLinks = 40;

}  // namespace

std::vector<std::string> LinkChain(const std::string& name) {
  std::vector<std::string> chain = {name};
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    const std::string& path = chain.back();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return chain;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    // readlink cuts a long target without an error, so a full buffer counts as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return {};
    const std::string link(target, static_cast<std::size_t>(n));
    // A relative target is read from the link's directory: "a/b" pointing to "c" gives "a/c".
    chain.push_back(link[0] == '/' ? link : DirectoryPart(path) + link);
  }
  return {};
}

std::string LinkTarget(const std::string& name) {
  const std::vector<std::string> chain = LinkChain(name);
  return chain.empty() ? std::string() : chain.back();
}

bool IsDanglingLink(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  const std::string target = LinkTarget(name);
  return !target.empty() && lstat(target.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace tracemill
