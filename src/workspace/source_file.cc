#include "workspace/source_file.h"

#include <cerrno>

#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "io/text_form.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/signal_cleanup.h"
#include "raw/header_keywords.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// Enough bytes for the first line as the header scan reads it (at most
// kLineLimit characters, two bytes each in UTF-16, and carriage returns
// that it drops).
constexpr std::size_t kFirstLineBytes = 4 * (kLineLimit + 1);

// True when the header lines at the start of the work file `copy_file`,
// read as the header scan reads them (in the text form its first bytes
// show), hold only what a text line holds: the first line, and every
// further line ended within the copy up to the data marker, behind which
// binary data may follow. A random device's first line alone is text about
// once in thirty reads; its first kilobytes hardly ever. An empty file
// passes, for the header scan to refuse.
bool StartsWithTextHeader(const WorkSpace& space, const std::string& copy_file) {
  ByteReader first;
  OpenWorkFile(space, first, copy_file);
  DetectTextForm(first);
  std::string line;
  for (bool first_line = true;; first_line = false) {
    bool binary = false;
    const bool ended = ReadLineLimited(first, line, kLineLimit, &binary);
    // A line cut by the copy's end is judged only as the first.
    if (binary && (first_line || !ended)) return false;
    if (ended || IsDataMarker(FirstWord(line))) return true;
  }
}

// Copies `in`, the source `name`, into the work file `copy_file`: the bytes
// of its first lines, which must be text lines up to the data marker, then
// the rest. A copy that
// fails, or that a signal cuts short, is removed.
void CopySource(WorkSpace& space, ByteReader& in, const std::string& name,
                const std::string& copy_file) {
  ByteWriter copy;
  CreateWorkFile(space, copy, copy_file);
  const int signal_slot = RemoveOnSignal(space.PathOf(copy_file));
  try {
    std::size_t copied = 0;
    for (std::size_t n; copied < kFirstLineBytes && (n = in.Available()) > 0; copied += n) {
      copy.Write(in.Data(), n);
      in.Consume(n);
    }
    copy.Flush();
    if (!StartsWithTextHeader(space, copy_file)) {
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
