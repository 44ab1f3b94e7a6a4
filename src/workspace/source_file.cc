#include "workspace/source_file.h"

#include <cerrno>

#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "io/text_form.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/signal_cleanup.h"
#include "workspace/work_files.h"

namespace tracemill {

namespace {

// Enough bytes for the first line as the header scan reads it (at most
// kLineLimit characters, two bytes each in UTF-16, and carriage returns
// that it drops).
constexpr std::size_t kFirstLineBytes = 4 * (kLineLimit + 1);

// True when the first line of the work file `copy_file`, read as the header
// scan reads it (in the text form its first bytes show), holds only what a
// text line holds. An empty file passes, for the header scan to refuse.
bool StartsWithTextLine(const WorkSpace& space, const std::string& copy_file) {
  ByteReader first;
  OpenWorkFile(space, first, copy_file);
  DetectTextForm(first);
  std::string line;
  bool binary = false;
  ReadLineLimited(first, line, kLineLimit, &binary);
  return !binary;
}

// Copies `in`, the source `name`, into the work file `copy_file`: the bytes
// of its first line, which must be a text line, then the rest. A copy that
// fails, or that a signal cuts short, is removed.
void CopySource(WorkSpace& space, ByteReader& in, const std::string& name,
                const std::string& copy_file) {
  ByteWriter copy;
  CreateWorkFile(space, copy, copy_file);
  const int signal_slot = RemoveOnSignal(WorkFilePath(space, copy_file));
  try {
    std::size_t copied = 0;
    for (std::size_t n; copied < kFirstLineBytes && (n = in.Available()) > 0; copied += n) {
      copy.Write(in.Data(), n);
      in.Consume(n);
    }
    copy.Flush();
    if (!StartsWithTextLine(space, copy_file)) {
      Fail(kExitInputError, Format("\nERROR: Not a raw file:>>>%s<<<\n", name));
    }
    CopyRest(in, copy);
    copy.Close();
  } catch (...) {
    ForgetOnSignal(signal_slot);
    RemoveWorkFile(space, copy_file);
    throw;
  }
  ForgetOnSignal(signal_slot);
}

}  // namespace

SourceFile ReadableSource(WorkSpace& space, const std::string& name, const std::string& copy_file) {
  if (name != "-" && IsWorkFile(space, name)) {
    Fail(kExitInputError,
         Format("\nERROR: A work file can't be a source; rename it first:>>>%s<<<\n", name));
  }
  ByteReader in;
  in.SetObserver(space.observer());
  if (name == "-") {
    in.Attach(StandardInput());
  } else {
    const EntryKind kind = LookAt(name, true).kind;
    if (kind == EntryKind::kDirectory) {
      Fail(kExitInputError, Format("\nERROR: Couldn't open file:>>>%s<<< (a directory)\n", name));
    }
    // A regular file, and a name that cannot be looked at, are opened
    // where they are.
    if (kind != EntryKind::kOther) {
      return SourceFile(name);
    }
    if (!in.Open(name, "rb")) FailOpen(name, errno);
  }
  CopySource(space, in, name, copy_file);
  return SourceFile(name, copy_file);
}

bool OpenSource(const WorkSpace& space, ByteReader& in, const SourceFile& source,
                const char* mode) {
  if (source.copied) {
    OpenWorkFile(space, in, source.path);
    return true;
  }
  in.SetObserver(space.observer());
  return in.Open(source.path, mode);
}

bool OpenRawSource(const WorkSpace& space, ByteReader& in, const SourceFile& source,
                   const char* mode) {
  if (!OpenSource(space, in, source, mode)) return false;
  DetectTextForm(in);
  return true;
}

}  // namespace tracemill
