// Files the program creates in directories others may write to (its work
// files, the temporary files of its outputs) and opens again by name.
//
// A new file is created exclusively and never through a symbolic link, so
// that nothing planted under its name is written through. What it is, is
// kept (FileId, platform/file_identity.h): a file opened again by its name
// must still be that file, since another program may have put a different
// file, or a link, under the name in between. Opening again never follows a
// link and never waits on a FIFO planted under the name.
#ifndef TRACEMILL_WORKSPACE_CREATED_FILE_H_
#define TRACEMILL_WORKSPACE_CREATED_FILE_H_

#include <cstdint>
#include <string>

#include "io/byte_io.h"
#include "platform/file_identity.h"

namespace tracemill {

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

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_CREATED_FILE_H_
