/*
 * Settles which file a source is read from, copying input that can be read only once into a work
 * file; OpenSource then picks the way to open it by the `copied` flag.
 */
#include "core/source_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/byte_io.h"
#include "core/format.h"
#include "core/run_error.h"
#include "core/work_files.h"

namespace tracemill {

SourceFile ReadableSource(const std::string& name, const std::string& copy_file) {
  ByteReader in;
  if (name == "-") {
    in.Attach(stdin);
  } else {
    namespace fs = std::filesystem;
    // With an error_code a failed lookup does not throw; status follows links, so a link to a
    // directory is refused too.
    std::error_code error;
    const fs::file_type type = fs::status(name, error).type();
    if (type == fs::file_type::directory) {
      Fail(kExitInputError, Format("\nERROR: Couldn't open file:>>>%s<<< (a directory)\n", name));
    }
    // A regular file, and a name that cannot be looked at, are opened
    // where they are.
    if (error || type == fs::file_type::regular || type == fs::file_type::not_found) {
      return SourceFile(name);
    }
    if (!in.Open(name, "rb")) FailOpen(name);
  }
  ByteWriter copy;
  CreateWorkFile(copy, copy_file);
  CopyRest(in, copy);
  // Closed before returning, as callers open the copy by its path.
  copy.Close();
  return SourceFile(name, copy_file);
}

bool OpenSource(ByteReader& in, const SourceFile& source, const char* mode) {
  if (!source.copied) return in.Open(source.path, mode);
  OpenWorkFile(in, source.path);
  return true;
}

}  // namespace tracemill
