// Files the program creates in directories others may write to (its work
// files, the temporary files of its outputs) and opens again by name.
//
// A new file is created exclusively and never through a symbolic link
// (O_CREAT | O_EXCL | O_NOFOLLOW), so that nothing planted under its name is
// written through. What it is, is kept (FileId): a file opened again by its
// name must still be that file, since another program may have put a
// different file, or a link, under the name in between. Its device and
// inode alone would not tell: a file made just after another was removed
// often gets the freed inode; its time of birth, where the file system keeps
// one, tells them apart. Opening again never follows a link and never waits
// on a FIFO planted under the name.
#ifndef TRACEMILL_WORKSPACE_CREATED_FILE_H_
#define TRACEMILL_WORKSPACE_CREATED_FILE_H_

#include <cstdint>
#include <string>

#include "io/byte_io.h"

namespace tracemill {

// What a file is: its device, inode, kind and time of birth (nanoseconds;
// 0 where the file system keeps none).
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t kind = 0;  // the S_IFMT bits of its mode
  std::int64_t birth = 0;
  bool operator==(const FileId&) const = default;
};

// The permissions of a new file: `bits` less the umask, as every file the
// program creates gets them, or with `exact` the very bits and, where the
// process may give them, the owner and group (those of a file it replaces).
struct FileMode {
  unsigned bits = 0666;
  bool exact = false;
  long long owner = -1;  // with `exact`: -1 keeps the process's own
  long long group = -1;
};

/// Creates `path` exclusively with `mode` and opens `out` on it, `shown`
/// being its name in the write error; `id` receives what it is. False, with
/// errno set, when it cannot be created (EEXIST: the name is taken).
bool CreateExclusive(ByteWriter& out, const std::string& path, const std::string& shown,
                     FileMode mode, FileId* id);

/// The same under a name not taken yet: `stem` followed by six random
/// letters and digits, which `path` receives.
bool CreateUnique(ByteWriter& out, const std::string& stem, const std::string& shown,
                  FileMode mode, FileId* id, std::string* path);

/// Opens `path` for reading; false when it cannot be opened or is not the
/// file `id`.
bool ReopenToRead(ByteReader& in, const std::string& path, const FileId& id);

/// Opens `path` for writing, over its first bytes or, with `append`, behind
/// its last; false when it cannot be opened or is not the file `id`.
bool ReopenToWrite(ByteWriter& out, const std::string& path, const std::string& shown,
                   const FileId& id, bool append);

/// What `path` names, itself when it is a link; false when it names nothing.
bool IdOfEntry(const std::string& path, FileId* id);

/// The same for the file `path` leads to, its links followed.
bool IdOfFile(const std::string& path, FileId* id);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_CREATED_FILE_H_
