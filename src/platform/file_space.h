// Room on the disk for the bytes a file is about to receive.
//
// A file system that takes the blocks of a growing file one page at a time,
// as the bytes arrive, spends about a third of the write's time on it. When
// the coming size is known, the room can be taken in one step beforehand,
// past the file's end so that its size still grows only with what is
// written; room not used is given back afterwards. Both calls are hints:
// where the platform or the file (a pipe, a device) cannot do it they do
// nothing, and the file's content never depends on them. The free room of
// a file system is what an output is checked against before it is written
// (workspace/output_file.h).
#ifndef TRACEMILL_PLATFORM_FILE_SPACE_H_
#define TRACEMILL_PLATFORM_FILE_SPACE_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace tracemill {

/// Takes room for `length` bytes from `offset` on, without changing the
/// file's size, when that is at most half the disk's free room; false when
/// it took none or not all of it (some may be taken).
bool ReserveFileSpace(File& file, std::uint64_t offset, std::uint64_t length);

/// Gives back the room beyond the file's end (its content stays as it is).
void ReleaseFileSpace(File& file);

/// The bytes free for this process on the file system that holds `path`
/// (root may also use the blocks kept for it; on Windows the bytes free to
/// the caller, its quota counted); false when unknown.
bool FreeRoomAt(const std::string& path, std::uint64_t* bytes);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_FILE_SPACE_H_
