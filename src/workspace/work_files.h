// The work files: fixed names in the work directory (work_space.h),
// rewritten by every run that reads raw files and left behind.
//   _1   header copy of input 1, then the whole cleaned input 1
//   _0   scratch of the clean-up pass, then the cleaned header alone
//   _2   the same as _1 for the second input of merge and n-merge
//   _12  the header of a merged file
//   _3, _4  the export's transposed rows so far, used in turn
//   _5, _6  the copy of a source that cannot be read twice (a pipe, "-"),
//           of the first and of the second source (workspace/source_file.h)
//   _7   the plots that -pj joins, one after another under the first one's
//        header, before they are taken in as one source
// Every work file is opened through the functions below, in the run's work
// space (work_space.h), with its name as the constants give it (or a path of
// the caller's own). A reader opened on one tells the work space's observer.
//
// A work file is made anew by each run: whatever stands under its name is
// removed first (never written through: a link planted there leaves its
// target alone) and the file is created exclusively without following
// links. A directory under the name fails the run (FailDirectoryAt). Opened
// again, for reading or writing, it must be the file this run created there;
// one that another program replaced fails the run with
// "\nERROR: A work file was replaced by another program:>>>name<<<\n",
// exit code 1. A file that cannot be created or opened fails it with
// FailOpen; the name in the messages is the file's path.
#ifndef TRACEMILL_WORKSPACE_WORK_FILES_H_
#define TRACEMILL_WORKSPACE_WORK_FILES_H_

#include <string>

#include "io/byte_io.h"
#include "workspace/work_space.h"

namespace tracemill {

inline constexpr const char* kWorkFile0 = "tmp$x$y%z&_0.tmp";
inline constexpr const char* kWorkFile1 = "tmp$x$y%z&_1.tmp";
inline constexpr const char* kWorkFile2 = "tmp$x$y%z&_2.tmp";
inline constexpr const char* kWorkFile12 = "tmp$x$y%z&_12.tmp";
inline constexpr const char* kWorkFile3 = "tmp$x$y%z&_3.tmp";
inline constexpr const char* kWorkFile4 = "tmp$x$y%z&_4.tmp";
inline constexpr const char* kWorkFile5 = "tmp$x$y%z&_5.tmp";
inline constexpr const char* kWorkFile6 = "tmp$x$y%z&_6.tmp";
inline constexpr const char* kWorkFile7 = "tmp$x$y%z&_7.tmp";

/// Creates the work file `name` anew and opens `out` on it, after taking the
/// run's lock when this is its first work file.
void CreateWorkFile(WorkSpace& space, ByteWriter& out, const std::string& name);

/// Opens the work file `name` for reading.
void OpenWorkFile(const WorkSpace& space, ByteReader& in, const std::string& name);

/// Opens the work file `name` for writing behind its end (`append`) or over
/// its first bytes.
void ReopenWorkFile(const WorkSpace& space, ByteWriter& out, const std::string& name, bool append);

/// Whether `name` denotes one of the work files of the work directory, or
/// its lock, by whatever path: "tmp$x$y%z&_<digits>.tmp" or
/// "tmp$x$y%z&.lock" there, whether it exists or not; so does a symbolic
/// link that has such a name, or on whose way to its file one stands.
bool IsWorkFile(const WorkSpace& space, const std::string& name);

/// Where the work file `name` lies (in the work directory).
std::string WorkFilePath(const WorkSpace& space, const std::string& name);

/// Removes the work file `name` when it is the file this run created there
/// (outside a run: whatever file has the name). Never throws.
void RemoveWorkFile(const WorkSpace& space, const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_WORK_FILES_H_
