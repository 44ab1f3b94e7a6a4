#include "io/byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "io/run_error.h"
#include "platform/file_space.h"

namespace tracemill {

// ---- reader ----

namespace {

// The way a C mode opens a file for writing: "w" empties it, "a" appends,
// "r+" writes over its first bytes.
WriteOpen WriteOpenOf(const char* mode) {
  if (mode[0] == 'a') return WriteOpen::kAppend;
  if (mode[0] == 'r') return WriteOpen::kOverwrite;
  return WriteOpen::kTruncate;
}

}  // namespace

bool ByteReader::Open(const std::string& name, const char* /*mode*/) {
  Close();
  File file = OpenToRead(name);
  if (!file.is_open()) return false;
  Start(std::move(file));
  return true;
}

void ByteReader::OpenFile(File file) {
  Close();
  Start(std::move(file));
}

void ByteReader::Start(File file) {
  file_ = std::move(file);
  buffer_.resize(kIoBufferSize);
  pos_ = end_ = 0;
  base_ = 0;
  text_form_ = TextForm::kSingleByte;
}

void ByteReader::Attach(File stream) {
  Close();
  file_ = stream.Borrow();
  buffer_.resize(kIoBufferSize);
  text_form_ = TextForm::kSingleByte;
}

void ByteReader::Close() {
  file_.Close();
  pos_ = end_ = 0;
  base_ = 0;
}

bool ByteReader::Fill() {
  if (!file_.is_open()) return false;
  // Keep the unread tail at the front so callers scanning in place see it
  // joined with what follows.
  std::size_t keep = end_ - pos_;
  if (keep > 0 && pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, keep);
  base_ += pos_;
  pos_ = 0;
  end_ = keep;
  if (end_ == buffer_.size()) return true;
  std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  Count(got);  // last: an observer that throws leaves the reader whole
  return got > 0;
}

std::size_t ByteReader::Read(void* dst, std::size_t n) {
  char* out = static_cast<char*>(dst);
  std::size_t done = 0;
  while (done < n) {
    if (pos_ == end_) {
      // Large reads bypass the buffer.
      if (n - done >= buffer_.size() && file_.is_open()) {
        base_ += pos_;
        pos_ = end_ = 0;
        std::size_t got = file_.Read(out + done, n - done);
        base_ += got;
        done += got;
        if (got == 0) break;
        Count(got);
        continue;
      }
      if (!Fill()) break;
    }
    std::size_t take = std::min(n - done, end_ - pos_);
    std::memcpy(out + done, buffer_.data() + pos_, take);
    pos_ += take;
    done += take;
  }
  return done;
}

std::int64_t ByteReader::Size() { return file_.Size(); }

bool ByteReader::Seek(std::uint64_t offset) {
  if (!file_.is_open()) return false;
  if (offset >= base_ && offset <= base_ + end_) {
    pos_ = offset - base_;
    return true;
  }
  if (!file_.Seek(offset)) return false;
  base_ = offset;
  pos_ = end_ = 0;
  return true;
}

// ---- writer ----

ByteWriter::ByteWriter() = default;

ByteWriter::~ByteWriter() {
  if (!file_.is_open()) return;
  Drain(false);
  Shut();
}

bool ByteWriter::Open(const std::string& name, const char* mode) {
  Close();
  File file = OpenToWrite(name, WriteOpenOf(mode));
  if (!file.is_open()) return false;
  StartOwned(std::move(file), name);
  return true;
}

void ByteWriter::OpenFile(File file, const std::string& name) {
  Close();
  // The file's own way of opening says where the bytes go (appending:
  // behind the end).
  StartOwned(std::move(file), name);
}

void ByteWriter::StartOwned(File file, const std::string& name) {
  Start(std::move(file), true, kIoBufferSize);
  name_ = name;
}

void ByteWriter::Attach(File stream) {
  Close();
  Start(stream.Borrow(), false, 1 << 16);
}

void ByteWriter::OpenSink(std::function<void(const char*, std::size_t)> sink) {
  Close();
  Start(File(), false, kIoBufferSize);
  sink_ = std::move(sink);
}

void ByteWriter::Start(File file, bool owned, std::size_t buffer_size) {
  sink_ = nullptr;
  file_ = std::move(file);
  owned_ = owned;
  buffer_.resize(buffer_size);
  used_ = 0;
  flushed_ = 0;
  name_.clear();
  failed_ = false;
  error_ = 0;
  reserved_ = false;
}

void ByteWriter::Close() {
  if (!file_.is_open()) {
    if (sink_) Drain(true);
    sink_ = nullptr;
    return;
  }
  Drain(true);  // a failure here leaves the file to the destructor
  if (!Shut()) FailWrite(name_, error_);
}

bool ByteWriter::Shut() {
  mirror_ = nullptr;
  File file = std::move(file_);
  if (reserved_) ReleaseFileSpace(file);
  const bool closed_well = file.Close() || !owned_;
  if (!closed_well && error_ == 0) error_ = errno;
  return closed_well && !failed_;
}

void ByteWriter::WriteLong(const void* data, std::size_t n) {
  const char* in = static_cast<const char*>(data);
  Flush();
  if (n >= buffer_.size() / 8) {  // large stretches go straight to the file
    if (!PutToFile(in, n)) FailWrite(name_, error_);
    if (mirror_ != nullptr) mirror_->Write(in, n);
    flushed_ += n;
    return;
  }
  std::memcpy(buffer_.data(), in, n);
  used_ = n;
}

bool ByteWriter::PutToFile(const char* data, std::size_t n) {
  if (sink_ && n > 0) {
    sink_(data, n);
    return true;
  }
  if (!file_.is_open() || failed_ || n == 0) return !failed_;
  if (file_.Write(data, n) || !owned_) return true;  // standard output: as it goes
  failed_ = true;
  error_ = errno;
  return false;
}

void ByteWriter::Drain(bool report) {
  if (used_ == 0) return;
  if (!PutToFile(buffer_.data(), used_) && report) FailWrite(name_, error_);
  if (mirror_ != nullptr) mirror_->Append(buffer_.data(), used_, report);
  flushed_ += used_;
  used_ = 0;
}

void ByteWriter::Append(const char* data, std::size_t n, bool report) {
  if (report) {
    Write(data, n);
    return;
  }
  if (buffer_.size() - used_ < n) Drain(false);
  if (buffer_.size() - used_ < n) {
    PutToFile(data, n);
    flushed_ += n;
    return;
  }
  std::memcpy(buffer_.data() + used_, data, n);
  used_ += n;
}

void ByteWriter::Expect(std::uint64_t n) {
  if (!file_.is_open() || !owned_ || failed_) return;
  // Bytes handed to the file are at its offset.
  const std::int64_t here = file_.Position();
  if (here < 0) return;
  // A reservation that fails part way (a disk near full) may still have
  // taken some room, so what lies beyond the end is given back in any case.
  ReserveFileSpace(file_, static_cast<std::uint64_t>(here) + used_, n);
  reserved_ = true;
}

// ---- copying ----

void CopyRest(ByteReader& in, ByteWriter& out) {
  for (std::size_t n; (n = in.Available()) > 0;) {
    out.Write(in.Data(), n);
    in.Consume(n);
  }
}

void FailWithCopy(ByteWriter& out, int exitCode, std::string message,
                  const std::function<void()>& close, std::string_view line_end) {
  try {
    for (std::size_t at = 0; at < message.size();) {
      const std::size_t lf = std::min(message.find('\n', at), message.size());
      out.Write(std::string_view(message).substr(at, lf - at));
      if (lf < message.size()) out.Write(line_end);
      at = lf + 1;
    }
    if (close) {
      close();
    } else {
      out.Close();
    }
  } catch (const RunError& write_error) {
    message += write_error.message;
    exitCode = write_error.exitCode;
  }
  Fail(exitCode, std::move(message));
}

}  // namespace tracemill
