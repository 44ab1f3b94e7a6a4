// An open file of the operating system, and the opens by name.
//
// The program's one handle on a file: a File owns the system's handle (a
// descriptor here, a HANDLE on Windows) and closes it when it ends, unless
// it is borrowed (the standard streams, a second view of an open file).
// Bytes go in and out as they are: no text mode, no translation of line
// ends, on every platform; the writer of a text file of the system puts its
// line ends (kTextLineEnd) in itself. Offsets and sizes are 64-bit
// everywhere.
//
// A call that fails sets errno to a <cerrno> code (ENOENT, EACCES, ENOSPC,
// EFBIG, ...), which is what the program reports (io/run_error.h); an
// implementation whose system speaks in other codes maps its own to these.
#ifndef TRACEMILL_PLATFORM_FILE_H_
#define TRACEMILL_PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tracemill {

class File {
 public:
  File() = default;
  /// Closes the handle when it is owned; never throws.
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  /// Takes `handle` (a descriptor here), owned or borrowed.
  File(std::intptr_t handle, bool owned) : handle_(handle), owned_(owned) {}

  bool is_open() const { return handle_ != kNone; }
  bool owned() const { return owned_; }
  /// The system's handle, for the platform's own files only.
  std::intptr_t handle() const { return handle_; }

  /// A second, borrowed view of the same open file (it never closes it).
  File Borrow() const { return File(handle_, false); }

  /// Reads up to `n` bytes into `dst`; fewer only at the end of the file or
  /// on an error (errno set); 0 at the end. Waits for a pipe to give them.
  std::size_t Read(void* dst, std::size_t n);

  /// Writes all `n` bytes; false (errno set) when the file takes fewer.
  bool Write(const void* data, std::size_t n);

  /// Moves to the absolute offset `offset`; false when the file cannot seek.
  bool Seek(std::uint64_t offset);

  /// The current offset; -1 when the file has none (a pipe, a terminal).
  std::int64_t Position() const;

  /// The size in bytes; -1 when unknown (a pipe, a terminal).
  std::int64_t Size() const;

  /// Closes an owned handle (a borrowed one is only let go); false (errno
  /// set) when closing reports a failure to store what was written.
  bool Close();

 private:
  /// Closes the system handle `handle` (each system's own call); false
  /// (errno set) when closing reports a failure.
  static bool CloseHandleOf(std::intptr_t handle);

  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
  bool owned_ = false;
};

/// How OpenToWrite opens a file by name.
enum class WriteOpen {
  kTruncate,   ///< made when missing, emptied when present
  kAppend,     ///< made when missing, every write behind its end
  kOverwrite,  ///< must exist; written over from its first byte, kept beyond
};

/// Opens `path` for reading, links followed; closed (errno set) on failure.
File OpenToRead(const std::string& path);

/// Opens `path` for writing as `how` says, links followed; a new file gets
/// 0666 less the umask (the system's default permissions on Windows);
/// closed (errno set) on failure.
File OpenToWrite(const std::string& path, WriteOpen how);

/// The line end of the text files of this system: "\r\n" on Windows, "\n"
/// elsewhere. The files the program writes as text of the system end their
/// lines with it; every other line the program writes, the standard streams'
/// included, ends with "\n" everywhere.
extern const std::string_view kTextLineEnd;

/// The process's standard streams, borrowed and in binary mode (no line-end
/// translation on Windows).
File StandardInput();
File StandardOutput();
File StandardError();

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_FILE_H_
