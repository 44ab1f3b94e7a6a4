// The output files of every command. No failure leaves a cut file under the
// destination's name: the bytes go to a temporary file beside it, which
// takes the destination's name only once it is complete and closed.
//
// The temporary file is ".<name>.tracemill-XXXXXX" in the destination's
// directory; for a destination that is a symbolic link, in the directory of
// the file the link leads to, which is the file replaced (the link stays).
// It is created exclusively, with the permissions a new file gets (0666
// less the umask) or, when it replaces a file, that file's permissions,
// owner and group as far as the process may give them. Place() closes it,
// reporting every write failure, and renames it onto the destination; until
// then the destination is as it was, absent or the old file. Another hard
// link to the old file keeps the old bytes. An OutputFile that ends
// unplaced (a run unwinding from an error) removes its temporary file, and
// so does a signal that ends the run (platform/signal_cleanup.h); a SIGKILL leaves
// the temporary file, whose name says what it is.
//
// Written directly, without a temporary file: a destination that exists
// and is no regular file (a FIFO, /dev/null, a terminal), and a regular
// file whose directory takes no new file while the file itself can be
// written (it is written over in place, as by an ordinary open).
//
// A destination that is one of the work files or their lock, or a link to
// a file that does not exist, is refused (RefuseDestination, output_check.h).
#ifndef TRACEMILL_WORKSPACE_OUTPUT_FILE_H_
#define TRACEMILL_WORKSPACE_OUTPUT_FILE_H_

#include <cstdint>
#include <string>

#include "io/byte_io.h"
#include "workspace/created_file.h"
#include "workspace/work_space.h"

namespace tracemill {

class OutputFile {
 public:
  /// Opens the output for `destination` in the run of `space`; throws
  /// FailOpen(destination) when it cannot, and the refusals of
  /// RefuseDestination.
  OutputFile(const WorkSpace& space, std::string destination);
  /// Unless placed: removes the temporary file. Never throws.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// The writer of the output's bytes.
  ByteWriter& out() { return out_; }
  const std::string& destination() const { return destination_; }

  /// Fails the run before it writes on when `bytes` more bytes (the rest of
  /// the output, or a lower bound of it) exceed the free room of the
  /// file system: "\nERROR: The output needs %llu bytes; the disk has %llu
  /// free:>>>name<<<\n" with the whole output's size, exit code 1. Nothing
  /// for an output written directly.
  void RequireRoom(std::uint64_t bytes);

  /// Closes the writer (throws its write error) and puts the output in
  /// place; throws FailWrite when it cannot be renamed.
  void Place();

  /// Gives the output up: removes the temporary file now.
  void Discard();

  /// True when the destination existed and is the file `name` names.
  bool Replaces(const std::string& name) const;

  /// Opens the file being written again, for writing over its first bytes
  /// or for reading; throws FailOpen when it cannot (an output written
  /// directly to a stream). REQUIRES: out() is closed, the output not placed.
  void ReopenToOverwrite(ByteWriter& again) const;
  void ReopenToRead(ByteReader& in) const;

 private:
  void RemoveTemporary();

  const std::string destination_;
  ReadObserver* const observer_;  // of the readers ReopenToRead opens
  ByteWriter out_;
  std::string target_;    // the file replaced: the destination, or where its links lead
  std::string path_;      // the file written: the temporary file, or the target
  FileId id_;             // what path_ is
  bool temporary_ = false;
  bool done_ = false;     // placed or discarded
  bool replaces_ = false;  // the destination existed: replaced_ is what it was
  FileId replaced_;
  int signal_slot_ = -1;
};

/// False only when the file system that an output for `destination` is
/// written to (where its temporary file goes) is known to have fewer than
/// `bytes` free; true for a destination written directly.
bool HasRoomFor(const std::string& destination, std::uint64_t bytes);

/// True when `destination` is written directly as a stream (it exists and
/// is no regular file), so that what is written cannot be read or written
/// again.
bool IsStreamDestination(const std::string& destination);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_OUTPUT_FILE_H_
