/*
 * Resolves a name one lstat and readlink at a time, so a chain ending at a missing file still
 * yields that file's name.
 */
#include "core/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace tracemill {

namespace {

constexpr int kMaxLinks = 40;

}  // namespace

std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LinkTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    // readlink cuts a long target silently, so a full buffer counts as unreadable.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return {};
    const std::string link(target, static_cast<std::size_t>(n));
    // In "a/l", target "../f" gives "a/../f", while "/f" replaces the whole path.
    path = link[0] == '/' ? link : DirectoryPart(path) + link;
  }
  return {};
}

}  // namespace tracemill
