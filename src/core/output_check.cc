/*
 * Decides from the file system alone, opening nothing, whether a command's output names are taken.
 * Work file names are refused before any existence is reported, and CheckOutput turns the answer
 * into a failure unless overwriting is allowed.
 */
#include "core/output_check.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/format.h"
#include "core/output_file.h"
#include "core/run_error.h"

namespace tracemill {

bool FileExists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  // The error_code overload keeps a failed lookup from throwing.
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

std::string NumberedName(const std::string& name, int k) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Format("%s%d", name, k);
  return Format("%s%d%s", std::string_view(name).substr(0, dot), k,
                std::string_view(name).substr(dot));
}

bool OutputFilesExist(const std::string& name, int count, bool numbered) {
  if (!numbered) {
    RefuseWorkFile(name);
    return FileExists(name);
  }
  // A pass of its own: a work file at k = 3 is refused even when the name for k = 1 exists.
  for (int k = 1; k <= count; ++k) RefuseWorkFile(NumberedName(name, k));
  for (int k = 1; k <= count; ++k) {
    if (FileExists(NumberedName(name, k))) return true;
  }
  return false;
}

void CheckOutput(bool exists, bool overwrite) {
  if (!exists || overwrite) return;
  Fail(kExitOutputExists,
       "\n ERROR: Output file already exist.\n"
       "\n        Use the option 'o' to overwrite it automatically.\n");
}

}  // namespace tracemill
