/*
 * Carries one output from opening to its final name. The constructor chooses between a temporary
 * file and direct writing and records the choice in temporary_ and path_, which the later methods
 * go by. Once the temporary file is renamed or removed, done_ keeps Place, Discard and the
 * destructor from acting on it again.
 */
#include "workspace/output_file.h"

#include <cerrno>
#include <utility>

#include "io/run_error.h"
#include "numbers/format.h"
#include "platform/file_entry.h"
#include "platform/file_space.h"
#include "platform/link_target.h"
#include "platform/signal_cleanup.h"
#include "workspace/output_check.h"

namespace tracemill {

namespace {

// The longest part of the destination's name in the temporary name, so
// that a long name still leaves room for the rest.
constexpr std::size_t kMaxNameInTemporary = 200;

}  // namespace

OutputFile::OutputFile(const WorkSpace& space, std::string destination)
    : destination_(std::move(destination)), observer_(space.observer()) {
  RefuseDestination(space, destination_);
  const EntryFacts facts = LookAt(destination_, true);
  const bool exists = IsPresent(facts.kind);
  if (exists && facts.kind != EntryKind::kRegular) {
    if (!out_.Open(destination_, "wb")) FailOpen(destination_, errno);
    // path_ stays empty and temporary_ false here, so Place only closes the writer, RequireRoom
    // passes, and both reopen methods fail.
    return;
  }
  target_ = LinkTarget(destination_);
  const std::string directory = DirectoryPart(target_);
  const std::string name = target_.substr(directory.size());
  if (name.empty()) FailOpen(destination_);
  FileMode mode;
  if (exists) {
    // Recorded before anything is written, since Replaces compares with the file that stood here
    // at the start. If the identity cannot be read, Replaces answers false.
    replaces_ = IdOfFile(destination_, &replaced_);
    mode = facts.mode;
  }
  const std::string stem =
      directory + "." + name.substr(0, kMaxNameInTemporary) + ".tracemill-";
  if (CreateUnique(out_, stem, destination_, mode, &id_, &path_)) {
    temporary_ = true;
    signal_slot_ = RemoveOnSignal(path_);
    return;
  }
  // A directory that takes no new file: an existing file is written over.
  if (exists && (errno == EACCES || errno == EPERM) && out_.Open(target_, "wb")) {
    // Opening with "wb" empties the old file but keeps its identity, so replaced_ also serves as
    // id_. With temporary_ false, nothing renames or removes it.
    path_ = target_;
    id_ = replaced_;
    return;
  }
  FailOpen(destination_, errno);
}

OutputFile::~OutputFile() {
  if (temporary_ && !done_) RemoveTemporary();
}

void OutputFile::RemoveTemporary() {
  // Only the file this output made goes.
  FileId now;
  if (IdOfEntry(path_, &now) && now == id_) RemoveName(path_);
  // Given up only after the removal, so that a signal arriving before it still finds the path
  // registered.
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  done_ = true;
}

void OutputFile::RequireRoom(std::uint64_t bytes) {
  std::uint64_t free = 0;
  // Free room that cannot be determined counts as enough. With 600 bytes written, 500 to come and
  // 400 free, the run fails and the message says 1100 needed, 400 free.
  if (!temporary_ || !FreeRoomAt(path_, &free) || bytes <= free) return;
  Fail(kExitInputError,
       Format("\nERROR: The output needs %llu bytes; the disk has %llu free:>>>%s<<<\n",
              out_.Written() + bytes, free, destination_));
}

void OutputFile::Place() {
  // Comes before the test below so that a directly written output is closed, and its write errors
  // reported, too.
  out_.Close();
  if (!temporary_ || done_) return;
  // When the rename fails, done_ is still false, so the destructor removes the temporary file.
  if (!RenameOver(path_, target_)) FailWrite(destination_, errno);
  ForgetOnSignal(signal_slot_);
  signal_slot_ = -1;
  done_ = true;
}

void OutputFile::Discard() {
  if (temporary_ && !done_) RemoveTemporary();
}

bool OutputFile::Replaces(const std::string& name) const {
  FileId id;
  // Compares identities, not names, so another path to the same file matches as well.
  return replaces_ && IdOfFile(name, &id) && id == replaced_;
}

void OutputFile::ReopenToOverwrite(ByteWriter& again) const {
  if (path_.empty() || !ReopenToWrite(again, path_, destination_, id_, false)) {
    FailOpen(destination_);
  }
}

void OutputFile::ReopenToRead(ByteReader& in) const {
  // Without the qualification, lookup would stop at this member, which hides the free function of
  // the same name.
  if (path_.empty() || !tracemill::ReopenToRead(in, path_, id_)) FailOpen(destination_);
  in.SetObserver(observer_);
}

bool HasRoomFor(const std::string& destination, std::uint64_t bytes) {
  if (IsStreamDestination(destination)) return true;
  const std::string directory = DirectoryPart(LinkTarget(destination));
  std::uint64_t free = 0;
  // An empty directory part means the current directory.
  return !FreeRoomAt(directory.empty() ? "." : directory, &free) || bytes <= free;
}

bool IsStreamDestination(const std::string& destination) {
  const EntryKind kind = LookAt(destination, true).kind;
  return IsPresent(kind) && kind != EntryKind::kRegular;
}

}  // namespace tracemill
