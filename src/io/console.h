// The console of a run: where its messages, reports and pages go, in the
// program's own formatter (format.h), and where its notes go.
//
// The program's console (the default constructor) writes its text to
// standard output and its notes to standard error: a run's note that it
// waits for another (workspace/run_lock.h) and the note of a failed run, why
// a file could not be opened or written (run_error.h); the progress line
// (cli/progress_line.h) is drawn there beside it. A run whose output is
// standard output itself sends the console's text to standard error instead
// (SendToStandardError), ahead of its notes.
//
// A host program's console (the constructor with two receivers) hands its
// text and its notes to functions of the host, and touches no stream.
//
// The text is buffered. It reaches its place when the buffer fills and when
// Flush is called: whoever made the console (main, each fuzz target, the
// library's commands) calls it at the end of every run, on every path. The
// console is made by the entry point and passed to what prints; nothing of
// it is process-wide.
#ifndef TRACEMILL_IO_CONSOLE_H_
#define TRACEMILL_IO_CONSOLE_H_

#include <functional>
#include <string_view>

#include "io/byte_io.h"
#include "numbers/format.h"

namespace tracemill {

class Console {
 public:
  /// What receives a host's text or notes, in order, in pieces.
  using Receiver = std::function<void(std::string_view text)>;

  /// The program's console: text to standard output, notes to standard
  /// error.
  Console();
  /// A host's console: text to `text`, notes to `notes` (each note after
  /// the text printed before it); both must outlive the console.
  Console(Receiver text, Receiver notes);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// Adds `text` to the run's text (buffered).
  void Print(std::string_view text) { out_.Write(text); }

  /// Formats with the program's formatter and adds it to the run's text.
  template <typename... Args>
  void PrintF(std::string_view format, const Args&... args) {
    Print(Format(format, args...));
  }

  /// Hands everything printed so far on.
  void Flush() { out_.Flush(); }

  /// Writes the note `text` at once (after the console's text when that
  /// goes to the same place).
  void PrintNote(std::string_view text);

  /// From now on what Print writes goes to standard error, which leaves
  /// standard output to a run's output. What was printed before and is still
  /// in the buffer stays on standard output. Nothing for a host's console.
  void SendToStandardError();

 private:
  ByteWriter out_;
  Receiver notes_;            // a host's notes; empty for the program's
  bool notesFollow_ = false;  // the text goes where the notes go
};

}  // namespace tracemill

#endif  // TRACEMILL_IO_CONSOLE_H_
