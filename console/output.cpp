#include "output.h"

#include <cerrno>
#include <ios>
#include <ostream>

namespace keycode::console {

TOutput::TOutput(std::ostream& out) : out_(out) { Allocate(DefaultCapacity); }

void TOutput::Allocate(std::size_t capacity) {
  data_ = std::make_unique_for_overwrite<char[]>(capacity);
  capacity_ = capacity;
  end_ = data_.get();
}

char* TOutput::Grow(std::size_t size) {
  Flush();
  if (capacity_ < size) {  // a giant line: a buffer of its own
    Allocate(size);
  }
  return end_;
}

bool TOutput::Flush() {
  const auto size = static_cast<std::streamsize>(end_ - data_.get());
  if (size != 0 && !failed_) {
    errno = 0;
    try {
      out_.write(data_.get(), size);
    } catch (const std::ios_base::failure&) {
      // A stream that throws fails as one that does not: never taken for a
      // failure of the input.
    }
    if (!out_) {
      error_ = errno;
      failed_ = true;
    }
  }
  if (capacity_ > DefaultCapacity) {  // after a giant line
    Allocate(DefaultCapacity);
  }
  end_ = data_.get();
  return !failed_;
}

bool TOutput::Deliver() {
  Flush();
  if (!failed_) {
    errno = 0;
    out_.flush();
    if (!out_) {
      error_ = errno;
      failed_ = true;
    }
  }
  return !failed_;
}

}  // namespace keycode::console
