// What a file is, apart from its name, and the opens that hold a name to it.
//
// A FileId tells one file from every other for as long as both exist and a
// while after: here its device, inode and time of birth (a file made just
// after another was removed often gets the freed inode; the birth time,
// where the file system keeps one, tells them apart); on Windows its volume
// serial number and file index. Only equality means anything.
//
// A new file is created exclusively and never through a symbolic link (here
// O_CREAT | O_EXCL | O_NOFOLLOW), so that nothing planted under its name is
// written through. Opening it again by name never follows a link, never
// waits on a FIFO planted there, and gives the file only when it is still
// the one created.
#ifndef TRACEMILL_PLATFORM_FILE_IDENTITY_H_
#define TRACEMILL_PLATFORM_FILE_IDENTITY_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace tracemill {

// What a file is: opaque numbers whose equality says "the same file".
struct FileId {
  std::uint64_t device = 0;  // here the device; on Windows the volume serial
  std::uint64_t inode = 0;   // here the inode; on Windows the file index
  std::uint32_t kind = 0;    // the kind of entry, as the platform codes it
  std::int64_t birth = 0;    // time of birth in ns; 0 where none is kept
  bool operator==(const FileId&) const = default;
};

// The permissions of a new file: `bits` (POSIX mode bits) less the umask,
// as every file the program creates gets them, or with `exact` the very bits
// and, where the process may give them, the owner and group (those of a file
// it replaces). Windows keeps none of these: a new file gets its directory's
// defaults there.
struct FileMode {
  unsigned bits = 0666;
  bool exact = false;
  long long owner = -1;  // with `exact`: -1 keeps the process's own
  long long group = -1;
};

/// Creates `path` exclusively with `mode`, no link followed, open for
/// writing; `id` receives what it is. Closed (errno set; EEXIST: the name is
/// taken) when it cannot be created; a file made but not set up is removed.
File CreateExclusive(const std::string& path, FileMode mode, FileId* id);

/// How ReopenSame opens the file.
enum class Reopen { kRead, kWrite, kAppend };

/// Opens `path` again as `how` says (writing over its first bytes, or behind
/// its last), no link followed and no FIFO waited on; closed (errno set) when
/// it cannot be opened or is not the regular file `id`.
File ReopenSame(const std::string& path, const FileId& id, Reopen how);

/// What `path` names, itself when it is a link; false when it names nothing.
bool IdOfEntry(const std::string& path, FileId* id);

/// The same for the file `path` leads to, its links followed.
bool IdOfFile(const std::string& path, FileId* id);

/// The same for the open `file`.
bool IdOfOpenFile(const File& file, FileId* id);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_FILE_IDENTITY_H_
