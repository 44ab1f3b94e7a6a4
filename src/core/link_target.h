// Where a name leads: the file a chain of symbolic links ends at.
#ifndef TRACEMILL_CORE_LINK_TARGET_H_
#define TRACEMILL_CORE_LINK_TARGET_H_

#include <string>

namespace tracemill {

/// The file `name` leads to: `name` itself unless it is a symbolic link,
/// else the end of its chain of links (a relative link read from the
/// directory of the link), which need not exist. Only the last part of each
/// name is followed; directories on the way stay as they are written. Empty
/// for a chain that does not end within 40 links or cannot be read.
std::string LinkTarget(const std::string& name);

/// The directory part of `path` with its last '/', or "" for a bare name.
std::string DirectoryPart(const std::string& path);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_LINK_TARGET_H_
