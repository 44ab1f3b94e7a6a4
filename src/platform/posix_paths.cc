// Paths on POSIX: '/' alone separates, std::filesystem resolves.
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace tracemill {

// The slash is kept so that a name can be appended directly: "a/b" gives "a/", "/b" gives "/", and
// "b" gives an empty string.
std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string LastPart(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool LiesIn(const std::string& path, const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path work = fs::weakly_canonical(fs::absolute(fs::path(directory), error), error);
  if (error) return false;
  // The parent is taken before links are resolved, so a path that is itself a link counts where
  // the link lies, not where it points.
  const fs::path parent =
      fs::weakly_canonical(fs::absolute(fs::path(path), error).parent_path(), error);
  return !error && parent == work;
}

}  // namespace tracemill
