// Where a name leads: the file a chain of symbolic links ends at. Windows
// follows its symbolic links and junctions the same way; a system without
// links gives every name as its own end.
#ifndef TRACEMILL_PLATFORM_LINK_TARGET_H_
#define TRACEMILL_PLATFORM_LINK_TARGET_H_

#include <string>
#include <vector>

#include "platform/paths.h"

namespace tracemill {

/// The file `name` leads to: `name` itself unless it is a symbolic link,
/// else the end of its chain of links (a relative link read from the
/// directory of the link), which need not exist. Only the last part of each
/// name is followed; directories on the way stay as they are written. Empty
/// for a chain that does not end within 40 links or cannot be read.
std::string LinkTarget(const std::string& name);

/// `name` and every name its chain of symbolic links passes, in order, the
/// file it leads to (LinkTarget) last; empty for a chain that LinkTarget
/// cannot follow.
std::vector<std::string> LinkChain(const std::string& name);

/// True when `name` is a symbolic link whose chain ends at nothing: a link
/// to a missing file.
bool IsDanglingLink(const std::string& name);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_LINK_TARGET_H_
