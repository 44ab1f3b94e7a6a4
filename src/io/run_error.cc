/*
 * Builds and throws the RunError of each kind of failure. Failures to open or write a file share
 * one helper, which turns a known errno value into words for the note.
 */
#include "io/run_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "numbers/format.h"

namespace tracemill {

void Fail(int exitCode, std::string message) { throw RunError{exitCode, std::move(message)}; }

void FailCancelled() { Fail(kExitCancelled, "\nERROR: Stopped at the caller's request.\n"); }

namespace {

[[noreturn]] void FailFile(const char* what, const std::string& name, int error) {
  RunError failure{kExitInputError, Format("\nERROR: Couldn't %s file:>>>%s<<<\n", what, name)};
  // With error 0 the cause is unknown: the note stays empty and the message alone goes out.
  if (error != 0) failure.note = Format("couldn't %s %s: %s\n", what, name, FailureReason(error));
  throw failure;
}

}  // namespace

std::string FailureReason(int error) {
  switch (error) {
    case ENOSPC: return "no space left on the device";
#ifdef EDQUOT  // MinGW's C library has no such code
    case EDQUOT: return "the disk quota is used up";
#endif
    case EFBIG: return "the file-size limit is reached";
    case EISDIR: return "a directory";
    case EACCES:
    case EPERM: return "no permission";
    case EROFS: return "a read-only file system";
    case ENAMETOOLONG: return "a name too long";
    case ENOENT: return "no such file or directory";
    case ENOTDIR: return "a part of the path is no directory";
    case ELOOP: return "too many symbolic links";
    case EIO: return "an input/output error";
    default: break;
  }
  // Codes without words above fall back on the C library's text.
  std::string reason = std::strerror(error);
  // The reason stands mid-line, after "couldn't open name: ", so an ASCII capital is lowered:
  // "Interrupted system call" becomes "interrupted system call". Text starting otherwise stays as
  // it is.
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

void FailOpen(const std::string& name, int error) { FailFile("open", name, error); }

void FailWrite(const std::string& name, int error) { FailFile("write", name, error); }

void FailDirectoryAt(const std::string& name) {
  Fail(kExitInputError,
       Format("\nERROR: A directory has the name of a work file:>>>%s<<<\n", name));
}

}  // namespace tracemill
