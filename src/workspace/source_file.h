// A source the command line names, and the file the program reads it from.
//
// Every command reads its source more than once (the header scan, the
// clean-up pass, the info report; text-to-raw once per copy of its table),
// so the file it reads must give the same bytes each time it is opened.
//
//   a regular file              read where it is
//   "-"                         standard input, copied once into a work file
//   a pipe, a FIFO, a device    copied once into a work file, unless the
//                               first line (as the header scan reads it, in
//                               its text form) holds what no text line holds:
//                               "\nERROR: Not a raw file:>>>name<<<\n", exit
//                               code 1, refused after one line's bytes, so
//                               that a device without end (/dev/zero) is not
//                               copied on
//   a work file or the lock     "\nERROR: A work file can't be a source; rename
//   of the run (work_space.h)   it first:>>>name<<<\n", exit code 1 (the run
//                               would make it anew before reading it)
//   a directory                 "\nERROR: Couldn't open file:>>>name<<< (a directory)\n",
//                               exit code 1
//   a name that does not exist  read where it is, so that opening it fails
//                               as for any file
//
// The copy is the source from then on, a work file of the run (opened again
// as work_space.h opens them); messages and reports still name the source
// as given. A copy that fails part way (refused, a full disk, a signal) is
// removed; a complete one stays, as every work file does.
#ifndef TRACEMILL_WORKSPACE_SOURCE_FILE_H_
#define TRACEMILL_WORKSPACE_SOURCE_FILE_H_

#include <string>
#include <utility>

#include "io/byte_io.h"
#include "workspace/work_space.h"

namespace tracemill {

struct SourceFile {
  SourceFile() = default;
  /// A source read where it is.
  SourceFile(std::string given) : name(given), path(std::move(given)) {}
  SourceFile(const char* given) : SourceFile(std::string(given)) {}
  /// A source read from its copy, the work file `read`.
  SourceFile(std::string given, std::string read)
      : name(std::move(given)), path(std::move(read)), copied(true) {}

  std::string name;     ///< as the command line gives it, for messages and reports
  std::string path;     ///< the file that is read
  bool copied = false;  ///< path is the work file that holds the source's copy
};

/// The source `name` as the program reads it (see above); a copy goes into
/// `copy_file`. Throws the refusals above, FailOpen when the source
/// cannot be opened or the copy created, FailWrite when the copy cannot take
/// what is written to it.
SourceFile ReadableSource(WorkSpace& space, const std::string& name, const std::string& copy_file);

/// Opens the file `source` is read from (with `mode`): its copy as the run's
/// work file (OpenWorkFile), else the file by name; the reader tells the
/// observer of `space`. False when it cannot be opened.
bool OpenSource(const WorkSpace& space, ByteReader& in, const SourceFile& source,
                const char* mode = "rb");

/// Opens the file a source raw file is read from (OpenSource) and detects
/// its text form (DetectTextForm, io/text_form.h); false when it cannot be
/// opened.
bool OpenRawSource(const WorkSpace& space, ByteReader& in, const SourceFile& source,
                   const char* mode);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_SOURCE_FILE_H_
