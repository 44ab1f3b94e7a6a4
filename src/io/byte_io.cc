#include "io/byte_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "io/run_error.h"
#include "platform/file_space.h"

namespace tracemill {

// ---- reader ----

bool ByteReader::Open(const std::string& name, const char* mode) {
  Close();
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) return false;
  Start(file);
  return true;
}

bool ByteReader::OpenDescriptor(int fd) {
  Close();
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  Start(file);
  return true;
}

void ByteReader::Start(std::FILE* file) {
  file_ = file;
  std::setvbuf(file_, nullptr, _IONBF, 0);
  buffer_.resize(kIoBufferSize);
  pos_ = end_ = 0;
  base_ = 0;
  text_form_ = TextForm::kSingleByte;
}

void ByteReader::Attach(std::FILE* stream) {
  Close();
  file_ = stream;
  owned_ = false;
  buffer_.resize(kIoBufferSize);
  text_form_ = TextForm::kSingleByte;
}

void ByteReader::Close() {
  if (file_ != nullptr && owned_) std::fclose(file_);
  file_ = nullptr;
  owned_ = true;
  pos_ = end_ = 0;
  base_ = 0;
}

bool ByteReader::Fill() {
  if (file_ == nullptr) return false;
  // Keep the unread tail at the front so callers scanning in place see it
  // joined with what follows.
  std::size_t keep = end_ - pos_;
  if (keep > 0 && pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, keep);
  base_ += pos_;
  pos_ = 0;
  end_ = keep;
  if (end_ == buffer_.size()) return true;
  std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  Count(got);
  end_ += got;
  return got > 0;
}

std::size_t ByteReader::Read(void* dst, std::size_t n) {
  char* out = static_cast<char*>(dst);
  std::size_t done = 0;
  while (done < n) {
    if (pos_ == end_) {
      // Large reads bypass the buffer.
      if (n - done >= buffer_.size() && file_ != nullptr) {
        base_ += pos_;
        pos_ = end_ = 0;
        std::size_t got = std::fread(out + done, 1, n - done, file_);
        Count(got);
        base_ += got;
        done += got;
        if (got == 0) break;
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

std::int64_t ByteReader::Size() {
  if (file_ == nullptr) return -1;
  long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return size;
}

bool ByteReader::Seek(std::uint64_t offset) {
  if (file_ == nullptr) return false;
  if (offset >= base_ && offset <= base_ + end_) {
    pos_ = offset - base_;
    return true;
  }
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  base_ = offset;
  pos_ = end_ = 0;
  return true;
}

// ---- writer ----

ByteWriter::ByteWriter() = default;

ByteWriter::~ByteWriter() {
  if (file_ == nullptr) return;
  Drain(false);
  Shut();
}

bool ByteWriter::Open(const std::string& name, const char* mode) {
  Close();
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) return false;
  StartOwned(file, name);
  return true;
}

bool ByteWriter::OpenDescriptor(int fd, const std::string& name) {
  Close();
  // The descriptor's flags say where the bytes go (O_APPEND: behind the
  // end); "w" neither truncates nor moves it.
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  StartOwned(file, name);
  return true;
}

void ByteWriter::StartOwned(std::FILE* file, const std::string& name) {
  std::setvbuf(file, nullptr, _IONBF, 0);
  Start(file, true, kIoBufferSize);
  name_ = name;
}

void ByteWriter::Attach(std::FILE* stream) {
  Close();
  Start(stream, false, 1 << 16);
}

void ByteWriter::Start(std::FILE* file, bool owned, std::size_t buffer_size) {
  file_ = file;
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
  if (file_ == nullptr) return;
  Drain(true);  // a failure here leaves the file to the destructor
  if (!Shut()) FailWrite(name_, error_);
}

bool ByteWriter::Shut() {
  mirror_ = nullptr;
  std::FILE* file = file_;
  file_ = nullptr;
  if (reserved_ && std::fflush(file) == 0) ReleaseFileSpace(file);
  const bool closed_well = owned_ ? std::fclose(file) == 0 : (std::fflush(file), true);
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
  if (file_ == nullptr || failed_ || n == 0) return !failed_;
  if (std::fwrite(data, 1, n, file_) == n || !owned_) return true;  // standard output: as it goes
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
  if (file_ == nullptr || !owned_ || failed_) return;
  // The stream is unbuffered: bytes handed to it are at the file's offset.
  const long here = std::ftell(file_);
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
                  const std::function<void()>& close) {
  try {
    out.Write(message);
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
