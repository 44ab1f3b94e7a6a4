// The check that refuses to overwrite an existing output, and the numbered
// names of per-sweep output files.
//
// The numbered name of sweep k splits the name at its last '.' (in the whole
// string, a directory part included): "out.raw" -> "out1.raw",
// "dir.v2/out" -> "dir1.v2/out"; a name without '.' gets k appended:
// "out" -> "out1".
#ifndef TRACEMILL_CLI_OUTPUT_CHECK_H_
#define TRACEMILL_CLI_OUTPUT_CHECK_H_

#include <string>

namespace tracemill {

// 1 when the file can be opened for reading, else 0.
int FileExists(const std::string& name);

std::string NumberedName(const std::string& name, int k);

// With sweep_mode 0, FileExists(name); otherwise 1 when any numbered name
// 1..count exists (0 when count is below 1).
int OutputFilesExist(const std::string& name, int count, int sweep_mode);

// Returns when `exists` is 0 or `overwrite` is set; otherwise prints the
// refusal with the command's example line and ends with exit code 2.
void CheckOutput(char command, int exists, bool overwrite);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_OUTPUT_CHECK_H_
