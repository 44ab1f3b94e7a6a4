/*
 * Looks at what stands under a destination's name and decides whether the run may go on. Refusals
 * leave through Fail, so a check that returns has found nothing to refuse. The numbered checks
 * both build their names with NumberedName, so they test the same set of files.
 */
#include "workspace/output_check.h"

#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/link_target.h"

namespace tracemill {

void RefuseDestination(const WorkSpace& space, const std::string& destination) {
  if (IsWorkFile(space, destination)) {
    Fail(kExitInputError,
         Format("\nERROR: The output file is a work file of this program:>>>%s<<<\n",
                destination));
  }
  if (IsDanglingLink(destination)) {
    Fail(kExitInputError,
         Format("\nERROR: The destination is a link to a missing file:>>>%s<<<\n", destination));
  }
}

bool FileExists(const std::string& name) {
  return IsPresent(LookAt(name, true).kind);
}

std::string NumberedName(const std::string& name, int k) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Format("%s%d", name, k);
  // The dot stays with the second part. A name whose only dot comes first gets the number in
  // front: ".raw" with k = 2 has dot = 0 and becomes "2.raw".
  return Format("%s%d%s", std::string_view(name).substr(0, dot), k,
                std::string_view(name).substr(dot));
}

void RefuseNumberedSource(const std::string& destination, int count, const std::string& source) {
  for (int k = 1; k <= count; ++k) {
    const std::string name = NumberedName(destination, k);
    if (IsSameFile(name, source)) {
      Fail(kExitInputError, Format("\nERROR: An output file is the source:>>>%s<<<\n", name));
    }
  }
}

bool OutputFilesExist(const WorkSpace& space, const std::string& name, int count, bool numbered) {
  if (!numbered) {
    RefuseDestination(space, name);
    return FileExists(name);
  }
  // Every name passes the refusals before the first existence test, because the next loop stops at
  // its first hit. In a single loop, a dangling link at name 3 would go unreported when name 1
  // exists.
  for (int k = 1; k <= count; ++k) RefuseDestination(space, NumberedName(name, k));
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
