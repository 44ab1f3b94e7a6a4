/*
 * Sends a run's text through one buffered writer and its notes around that buffer, to the host's
 * receiver or straight to standard error.
 */
#include "io/console.h"

#include <utility>

#include "platform/file.h"

namespace tracemill {

Console::Console() { out_.Attach(StandardOutput()); }

Console::Console(Receiver text, Receiver notes) : notes_(std::move(notes)), notesFollow_(true) {
  out_.OpenSink([text = std::move(text)](const char* data, std::size_t n) {
    text(std::string_view(data, n));
  });
}

void Console::SendToStandardError() {
  if (notes_ || notesFollow_) return;
  out_.Attach(StandardError());  // hands what was printed before to standard output
  notesFollow_ = true;
}

void Console::PrintNote(std::string_view text) {
  // Both go to one place, so the buffered text must leave first or the note would overtake it.
  if (notesFollow_) out_.Flush();
  if (notes_) {
    notes_(text);
    return;
  }
  ByteWriter note;
  note.Attach(StandardError());
  note.Write(text);
  note.Close();
}

}  // namespace tracemill
