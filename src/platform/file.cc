// A file's handle owned or borrowed, the same on every system: moving it,
// letting it go and closing it. posix_file.cc and win32_file.cc hold the
// calls that use the handle, CloseHandleOf among them.
#include "platform/file.h"

#include <utility>

namespace tracemill {

File::~File() {
  if (owned_ && handle_ != kNone) CloseHandleOf(handle_);
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), owned_(std::exchange(other.owned_, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (owned_ && handle_ != kNone) CloseHandleOf(handle_);
    handle_ = std::exchange(other.handle_, kNone);
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

bool File::Close() {
  const std::intptr_t handle = std::exchange(handle_, kNone);
  const bool owned = std::exchange(owned_, false);
  if (handle == kNone || !owned) return true;
  return CloseHandleOf(handle);
}

}  // namespace tracemill
