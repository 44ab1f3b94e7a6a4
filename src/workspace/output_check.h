// The checks of a destination before anything is written to it: the
// refusals of a destination that is a work file or a link to a missing
// file, of numbered outputs of which one is the source, and of an existing
// output without o; and the numbered names of per-sweep output files.
//
// A destination that is one of the work files or their lock
// (work_space.h) is refused:
// "\nERROR: The output file is a work file of this program:>>>name<<<\n",
// exit code 1; so is a symbolic link to a file that does not exist, with
// or without the letter o, rather than a file made where the link leads:
// "\nERROR: The destination is a link to a missing file:>>>name<<<\n".
//
// The numbered name of sweep k splits the name at its last '.' (in the whole
// string, a directory part included): "out.raw" -> "out1.raw",
// "dir.v2/out" -> "dir1.v2/out"; a name without '.' gets k appended:
// "out" -> "out1".
#ifndef TRACEMILL_WORKSPACE_OUTPUT_CHECK_H_
#define TRACEMILL_WORKSPACE_OUTPUT_CHECK_H_

#include <string>

#include "workspace/work_space.h"

namespace tracemill {

/// Returns unless `destination` is one of the work files of `space` or
/// their lock, or a link to a missing file; then throws its refusal (above).
void RefuseDestination(const WorkSpace& space, const std::string& destination);

/// True when something exists under the name, a link followed; the file is
/// not opened (a FIFO is found without waiting for a writer).
bool FileExists(const std::string& name);

/// The name of the output file of sweep k (from 1).
std::string NumberedName(const std::string& name, int k);

/// Unless `numbered`, FileExists(name); otherwise true when any numbered name
/// 1..count exists (false when count is below 1). A name among them that is
/// a work file of `space` or a link to a missing file is refused first, exit code 1
/// (RefuseDestination).
bool OutputFilesExist(const WorkSpace& space, const std::string& name, int count, bool numbered);

/// Refuses numbered outputs 1..count of `destination` of which one is the
/// file `source` (by whatever path), since writing it would lose what is
/// still to be read: "\nERROR: An output file is the source:>>>name<<<\n"
/// with the numbered name, exit code 1.
void RefuseNumberedSource(const std::string& destination, int count, const std::string& source);

/// Returns when the output does not exist or `overwrite` (the letter o) is
/// set; otherwise throws the refusal, exit code 2:
///   "\n ERROR: Output file already exist.\n"
///   "\n        Use the option 'o' to overwrite it automatically.\n"
/// The command's example line, which ends the refusal on the console, is
/// the command line's to add (cli/dispatcher.h).
void CheckOutput(bool exists, bool overwrite);

}  // namespace tracemill

#endif  // TRACEMILL_WORKSPACE_OUTPUT_CHECK_H_
