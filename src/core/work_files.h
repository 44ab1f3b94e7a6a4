// The work files: fixed names in the current directory, rewritten by every
// run that reads raw files and never deleted.
//   _1   header copy of input 1, then the whole cleaned input 1
//   _0   scratch of the clean-up pass, then the cleaned header alone
//   _2   the same as _1 for the second input of merge and n-merge
//   _12  the header of a merged file
//   _3, _4  the export's transposed rows so far, used in turn
//   _5, _6  the copy of a source that cannot be read twice (a pipe, "-"),
//           of the first and of the second source (core/source_file.h)
//   _7   the plots that -pj joins, one after another under the first one's
//        header, before they are taken in as one source
#ifndef TRACEMILL_CORE_WORK_FILES_H_
#define TRACEMILL_CORE_WORK_FILES_H_

#include <string>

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

// Whether `name` denotes one of the work files of the current directory,
// by whatever path.
bool IsWorkFile(const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_WORK_FILES_H_
