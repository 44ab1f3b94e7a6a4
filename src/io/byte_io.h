// The program's one layer of file input and output: a byte reader and a byte
// writer over large buffers, so that no system call is made per byte.
//
// Files are opened by name with an explicit C mode ("r", "rb", "w", "wb",
// "ab", "r+b"); text and binary modes read and write the same bytes on every
// platform (platform/file.h): nothing translates line ends. Every line the
// program writes ends in a single line feed, but in the files it writes as
// text of the system, whose writers end their lines with kTextLineEnd
// (platform/file.h; "\r\n" on Windows).
//
// A file that cannot take what is written to it (a full disk, a file-size
// limit, an I/O error) fails the run with
// "\nERROR: Couldn't write file:>>>name<<<\n" and exit code 1 (FailWrite,
// run_error.h, with the system's reason in its note), so that no cut file is taken for a whole one: the write that
// meets the failure throws, and so does Close for what it hands over last.
// Every writer is closed explicitly where its file is complete. The
// destructor of a writer still open (a run unwinding from an error) flushes
// what was written and gives back reserved room, but neither throws nor
// reports: what was written stays, as it was.
//
// The files the program creates in directories others may write to are
// opened on files made elsewhere (OpenFile): output files (output_file.h)
// and work files (work_space.h).
#ifndef TRACEMILL_IO_BYTE_IO_H_
#define TRACEMILL_IO_BYTE_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace tracemill {

// The size of every buffer. The fuzz build makes it small, so that the
// refill paths run on small inputs and no run maps a megabyte per file.
#ifndef TRACEMILL_IO_BUFFER_SIZE
#define TRACEMILL_IO_BUFFER_SIZE (1 << 20)
#endif
constexpr std::size_t kIoBufferSize = TRACEMILL_IO_BUFFER_SIZE;

// How a reader's text lines are coded: one byte per character, or UTF-16
// little-endian (two bytes per character, low byte first), as some
// simulators write their headers. Binary values are bytes in either form;
// only the line reader looks at it.
enum class TextForm { kSingleByte, kUtf16Le };

// Told of the bytes the readers take from their files, at each refill of a
// buffer and each large read past it: the one way for the code above to
// follow a run's reading (a progress line) without reaching into a reader,
// or to stop it (io/cancel_check.h): an observer may throw, which leaves the
// reader whole, the bytes read in its buffer.
class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  /// `bytes` more were read from a file (never 0).
  virtual void BytesRead(std::size_t bytes) = 0;
};

class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader() { Close(); }
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Opens `name` for reading, its text in single bytes; false when it
  // cannot be opened.
  bool Open(const std::string& name, const char* mode = "rb");
  /// Reads `file`, open for reading, from where it stands; the reader owns
  /// it from then on.
  void OpenFile(File file);
  /// The same for a stream that stays open (standard input, a borrowed
  /// File): not closed by Close.
  void Attach(File stream);
  void Close();

  // One byte, or -1 at the end of the file.
  int Get() {
    if (pos_ == end_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }
  // True when no byte is left.
  bool AtEnd() {
    return pos_ == end_ && !Fill();
  }
  // Copies up to n bytes; returns how many there were.
  std::size_t Read(void* dst, std::size_t n);

  // Direct view of the buffered bytes, for scanning lines and values in
  // place: Available() makes at least one byte available unless at the end,
  // and returns how many bytes Data() holds; Consume(n) moves past n of them.
  std::size_t Available() {
    if (pos_ == end_) Fill();
    return end_ - pos_;
  }
  const char* Data() const { return buffer_.data() + pos_; }
  void Consume(std::size_t n) { pos_ += n; }
  // How many bytes Data() holds now. Available(n) reads nothing for an n up
  // to this many, so pointers into the buffer stay valid across it.
  std::size_t Buffered() const { return end_ - pos_; }
  // The same for a few bytes at once: makes at least n (at most the buffer
  // size) available unless the file ends first; returns how many Data() holds.
  std::size_t Available(std::size_t n) {
    while (end_ - pos_ < n && end_ - pos_ < buffer_.size() && Fill()) {
    }
    return end_ - pos_;
  }

  // The coding of text lines, chosen once after opening (TextForm).
  void SetTextForm(TextForm form) { text_form_ = form; }
  TextForm text_form() const { return text_form_; }

  /// The reader's own line buffer, for the code that reads this file's lines
  /// as whole strings (line_reader.h): reused from line to line, so that no
  /// line costs an allocation; what it holds is the last line read into it.
  std::string& line_buffer() { return line_; }

  // Bytes consumed from the start of the file.
  std::uint64_t Position() const { return base_ + pos_; }
  // Total size of the file in bytes (-1 when unknown).
  std::int64_t Size();
  // Moves to an absolute offset; false when it cannot.
  bool Seek(std::uint64_t offset);

  /// This reader tells `observer` of what it reads from now on (null: no
  /// one); the caller keeps it alive while the reader reads.
  void SetObserver(ReadObserver* observer) { observer_ = observer; }

 private:
  bool Fill();
  void Start(File file);
  void Count(std::size_t got) const {
    if (observer_ != nullptr && got > 0) observer_->BytesRead(got);
  }

  File file_;  // closed by Close unless borrowed
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t base_ = 0;  // file offset of buffer_[0]
  TextForm text_form_ = TextForm::kSingleByte;
  ReadObserver* observer_ = nullptr;
  std::string line_;
};

class ByteWriter {
 public:
  ByteWriter();
  /// Flushes, gives back reserved room and closes; never throws.
  ~ByteWriter();
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  // Opens (creates or truncates) `name`; false when it cannot be created.
  bool Open(const std::string& name, const char* mode = "wb");
  /// Writes to `file`, open for writing, where it stands; the writer owns it
  /// from then on; `name` is the file's name in the write error.
  void OpenFile(File file, const std::string& name);
  // Writes to a stream that stays open (standard output, standard error);
  // not closed by Close. A stream takes what it can: a failure to write to
  // it is not reported.
  void Attach(File stream);
  /// A writer whose bytes go to `sink` instead of a file, in order, in
  /// pieces as they are flushed (Close hands on the last ones): so a pass in
  /// this process takes what another writes, as its mirror.
  void OpenSink(std::function<void(const char* data, std::size_t n)> sink);
  /// Flushes, gives back reserved room and closes the file; throws the write
  /// error (FailWrite) when a byte did not reach the file.
  void Close();

  void Put(char c) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  // Small stretches are copied into the buffer here; the rest (a full
  // buffer, a large stretch) goes through WriteLong.
  void Write(const void* data, std::size_t n) {
    if (buffer_.size() - used_ >= n && n < buffer_.size() / 8) {
      std::memcpy(buffer_.data() + used_, data, n);
      used_ += n;
      return;
    }
    WriteLong(data, n);
  }
  void Write(std::string_view text) {
    if (!text.empty()) Write(text.data(), text.size());  // an empty view may have no data
  }

  // Room for n bytes written in place: fill at most n bytes from the
  // returned pointer, then Commit the count actually written.
  char* Reserve(std::size_t n) {
    if (buffer_.size() - used_ < n) {
      Flush();
      if (buffer_.size() < n) buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }
  void Commit(std::size_t n) { used_ += n; }

  /// Hands the buffered bytes to the file (and the mirror); throws the write
  /// error when the file takes fewer.
  void Flush() { Drain(true); }

  // A hint that about n more bytes are coming: the file system takes the
  // room for them at once (platform/file_space.h). Room left unused is given back
  // when the writer closes, by Close or its destructor.
  void Expect(std::uint64_t n);
  // The same for `times` more stretches like the one written since
  // Written() was `since`, each up to `slack` bytes longer (text whose
  // numbers grow).
  void ExpectRepeats(std::uint64_t since, std::uint64_t times, std::uint64_t slack) {
    Expect(times * (Written() - since + slack));
  }

  // Bytes written since Open (or Attach), buffered ones included.
  std::uint64_t Written() const { return flushed_ + used_; }

  // Every byte handed to this writer's file from now on also goes to
  // `mirror` (null: none), so one encoding fills two files.
  void SetMirror(ByteWriter* mirror) {
    Flush();
    mirror_ = mirror;
  }

 private:
  void Start(File file, bool owned, std::size_t buffer_size);
  // Start for a file this writer opened and owns, named `name`.
  void StartOwned(File file, const std::string& name);
  void WriteLong(const void* data, std::size_t n);
  // Hands the buffered bytes to the file and the mirror. With `report` a
  // failure throws its write error; without (the destructor) it is only
  // recorded.
  void Drain(bool report);
  // n bytes appended for a writer that mirrors into this one, reported as
  // Drain(report) reports.
  void Append(const char* data, std::size_t n, bool report);
  // Hands n bytes to the file; false when it takes fewer, after which
  // nothing more goes to the file.
  bool PutToFile(const char* data, std::size_t n);
  // Gives back reserved room and closes the file; false when closing fails
  // or a byte did not reach the file.
  bool Shut();

  File file_;
  std::string name_;
  bool owned_ = false;  // a file of its own, not a stream
  bool failed_ = false;  // a write failed: nothing more goes to the file
  int error_ = 0;        // why it failed (errno), 0 when unknown
  bool reserved_ = false;  // room was taken by Expect
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;  // bytes handed to the file so far
  ByteWriter* mirror_ = nullptr;
  std::function<void(const char*, std::size_t)> sink_;  // in place of a file
};

// Copies the rest of `in` to `out`, as bytes.
void CopyRest(ByteReader& in, ByteWriter& out);

/// Fails the run with `message` (Fail, run_error.h) after writing it as the
/// last text of `out` (each "\n" of it as `line_end`) and closing `out`, by
/// `close` when given (which may also put an output in place,
/// output_file.h); when `out` cannot take it, the write error's message
/// follows the first, with the write error's code.
[[noreturn]] void FailWithCopy(ByteWriter& out, int exitCode, std::string message,
                               const std::function<void()>& close = {},
                               std::string_view line_end = "\n");

}  // namespace tracemill

#endif  // TRACEMILL_IO_BYTE_IO_H_
