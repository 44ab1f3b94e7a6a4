// Paths as the program spells them: UTF-8 strings, parts separated by '/'
// (on Windows '\\' as well, and a drive or share in front of an absolute
// path; the implementation turns UTF-8 into the system's wide names, never
// the ANSI code page).
#ifndef TRACEMILL_PLATFORM_PATHS_H_
#define TRACEMILL_PLATFORM_PATHS_H_

#include <string>

namespace tracemill {

/// The directory part of `path` with its last separator, or "" for a bare
/// name.
std::string DirectoryPart(const std::string& path);

/// True when `path` does not depend on the current directory ("/x" here).
bool IsAbsolutePath(const std::string& path);

/// True when the directory `path` lies in is `directory`, both made absolute
/// and their existing parts' links resolved; false when either cannot be
/// resolved.
bool LiesIn(const std::string& path, const std::string& directory);

/// The last part of `path` ("" when it ends in a separator).
std::string LastPart(const std::string& path);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_PATHS_H_
