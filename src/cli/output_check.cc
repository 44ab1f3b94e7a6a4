/*
 * Decides whether a run may write its output by trying to open the target names for reading. The
 * existence functions give 1 or 0, and CheckOutput turns such a result, together with the
 * overwrite flag, into a plain return or a failed run.
 */
#include "cli/output_check.h"

#include "core/byte_io.h"
#include "core/run_error.h"
#include "core/format.h"

namespace tracemill {

int FileExists(const std::string& name) {
  ByteReader probe;
  return probe.Open(name, "r") ? 1 : 0;
}

std::string NumberedName(const std::string& name, int k) {
  // With several dots only the last one splits: "a.b.raw" with k 2 is cut at index 3 and gives
  // "a.b2.raw".
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Format("%s%d", name, k);
  return Format("%s%d%s", std::string_view(name).substr(0, dot), k,
                std::string_view(name).substr(dot));
}

int OutputFilesExist(const std::string& name, int count, int sweep_mode) {
  if (sweep_mode == 0) return FileExists(name);
  // Sweeps are numbered from 1, and the first name found ends the search.
  for (int k = 1; k <= count; ++k) {
    if (FileExists(NumberedName(name, k))) return 1;
  }
  return 0;
}

void CheckOutput(char command, int exists, bool overwrite) {
  if (exists == 0 || overwrite) return;
  std::string message =
      "\n ERROR: Output file already exist.\n"
      "\n        Use the option 'o' to overwrite it automatically.\n";
  switch (command) {
    case 'e': message += "\n        Example:  tracemill.exe -eo in.raw out.raw 2001 .\n"; break;
    case 'm':
    case 'n': message += "\n        Example:  tracemill.exe -mo. ...  .\n"; break;
    case 'x': message += "\n        Example:  tracemill.exe -xo. ...  .\n"; break;
    default: message += "\n        Example:  tracemill.exe -moa in.raw out.raw  .\n"; break;
  }
  Fail(kExitOutputExists, message);
}

}  // namespace tracemill
