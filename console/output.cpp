#include "output.h"

#include <cerrno>
#include <ostream>

namespace keycode::console {

TOutput::TOutput(std::ostream& out) : out_(out) { Allocate(DefaultCapacity); }

void TOutput::Allocate(std::size_t capacity) {
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
  capacity_ = capacity;
  end_ = buffer_.get();
}

char* TOutput::Grow(std::size_t size) {
  Flush();
  if (capacity_ < size) {  // a giant line: a buffer of its own
    Allocate(size);
  }
  return end_;
}

bool TOutput::Flush() {
  const auto used = static_cast<std::size_t>(end_ - buffer_.get());
  if (!failed_ && used != 0) {
    errno = 0;
    out_.write(buffer_.get(), static_cast<std::streamsize>(used));
    Check();
  }
  if (capacity_ > DefaultCapacity) {  // after a giant line
    Allocate(DefaultCapacity);
  }
  end_ = buffer_.get();
  return !failed_;
}

bool TOutput::Deliver() {
  if (Flush()) {
    errno = 0;
    out_.flush();
    Check();
  }
  return !failed_;
}

void TOutput::Check() {
  if (!out_) {
    failed_ = true;
    error_ = errno;
  }
}

}  // namespace keycode::console
