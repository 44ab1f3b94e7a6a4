// Names on POSIX: stat and lstat, rename, unlink.
#include "platform/file_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tracemill {

EntryFacts LookAt(const std::string& path, bool follow_links) {
  struct stat st;
  EntryFacts facts;
  if ((follow_links ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) {
    // ENOTDIR means that a part of the path before the last is no directory. A dangling link is
    // kMissing when links are followed, kLink when not.
    facts.kind = errno == ENOENT || errno == ENOTDIR ? EntryKind::kMissing : EntryKind::kUnknown;
    return facts;
  }
  facts.kind = S_ISREG(st.st_mode)   ? EntryKind::kRegular
               : S_ISDIR(st.st_mode) ? EntryKind::kDirectory
               : S_ISLNK(st.st_mode) ? EntryKind::kLink
                                     : EntryKind::kOther;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  // The mask drops the type bits, so 0100644 becomes 0644; `exact` makes CreateExclusive set these
  // bits with fchmod, whatever the umask.
  facts.mode = {static_cast<unsigned>(st.st_mode & 07777), true, st.st_uid, st.st_gid};
  return facts;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // With `error` passed in, a missing name gives false instead of an exception.
  return std::filesystem::equivalent(a, b, error) && !error;
}

bool RenameOver(const std::string& from, const std::string& to) {
  // Across file systems rename fails with EXDEV; nothing is copied instead.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveName(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace tracemill
