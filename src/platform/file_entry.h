// What stands at a name, and the changes of names: replacing a file by
// another and removing one.
#ifndef TRACEMILL_PLATFORM_FILE_ENTRY_H_
#define TRACEMILL_PLATFORM_FILE_ENTRY_H_

#include <cstdint>
#include <string>

#include "platform/file_identity.h"

namespace tracemill {

// The kinds of entry a name can have.
enum class EntryKind {
  kMissing,    ///< nothing (no such name, or a part of the path missing)
  kRegular,    ///< a regular file
  kDirectory,  ///< a directory
  kLink,       ///< a symbolic link (only when links are not followed)
  kOther,      ///< a FIFO, a device, a socket: read and written as a stream
  kUnknown,    ///< the name cannot be looked at (no permission, ...)
};

// What a look at a name finds.
struct EntryFacts {
  EntryKind kind = EntryKind::kMissing;
  std::uint64_t size = 0;  ///< bytes, for a regular file
  FileMode mode;           ///< its permissions, owner and group, `exact` (none on Windows)
};

/// True when a look found an entry: neither nothing nor a name it could not
/// look at.
inline bool IsPresent(EntryKind kind) {
  return kind != EntryKind::kMissing && kind != EntryKind::kUnknown;
}

/// What stands at `path`, its links followed when `follow_links`; never opens
/// it (a FIFO is looked at without waiting for a writer).
EntryFacts LookAt(const std::string& path, bool follow_links);

/// True when `a` and `b` name one existing file, by whatever paths.
bool IsSameFile(const std::string& a, const std::string& b);

/// Gives `from` the name `to`, replacing in one step the file `to` names
/// (the link itself, when `to` is one); false (errno set) when it cannot
/// (on Windows also while `to` is open, by this process or another).
/// REQUIRES: both in one directory, or at least on one volume.
bool RenameOver(const std::string& from, const std::string& to);

/// Removes the name `path` (the link itself, when it is one); false (errno
/// set) when it cannot. On POSIX an open file stays readable by whoever has
/// it open; Windows may refuse to remove a file another process holds open.
bool RemoveName(const std::string& path);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_FILE_ENTRY_H_
