#include "output.h"

#include <cerrno>
#include <ios>
#include <ostream>
#include <system_error>
#include <utility>

namespace keycode::console {

TOutput::TOutput(std::ostream& out) : out_(out), current_(Allocate(DefaultCapacity)) {
  end_ = current_.Data.get();
  free_.reserve(Waiting + 2);  // every buffer there can be: the writer never allocates
}

TOutput::~TOutput() {
  if (writer_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
}

TOutput::TBuffer TOutput::Allocate(std::size_t capacity) {
  return {std::make_unique_for_overwrite<char[]>(capacity), capacity, 0};
}

char* TOutput::Grow(std::size_t size) {
  Flush(false);
  if (current_.Capacity < size) {  // a giant line: a buffer of its own
    current_ = Allocate(size);
    end_ = current_.Data.get();
  }
  return end_;
}

bool TOutput::Flush(bool bulk) {
  current_.Size = static_cast<std::size_t>(end_ - current_.Data.get());
  if (current_.Size != 0 && !Failed()) {
    if (bulk && !writer_.joinable()) {
      try {
        writer_ = std::thread(&TOutput::Writer, this);
      } catch (const std::system_error&) {
        // No thread to be had: this one writes, as with little output.
      }
    }
    if (writer_.joinable()) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return full_.size() < Waiting || Failed(); });
      full_.push_back(std::move(current_));
      current_ = {};
      if (!free_.empty()) {
        current_ = std::move(free_.back());
        free_.pop_back();
      }
      lock.unlock();
      changed_.notify_all();
    } else {
      Write(current_);
    }
  }
  if (!current_.Data || current_.Capacity > DefaultCapacity) {  // handed on, or a giant line's
    current_ = Allocate(DefaultCapacity);
  }
  end_ = current_.Data.get();
  return !Failed();
}

bool TOutput::Deliver() {
  Flush(false);
  if (writer_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.empty() && !writing_; });
  }
  if (!Failed()) {
    errno = 0;
    out_.flush();
    if (!out_) {
      error_ = errno;
      failed_.store(true, std::memory_order_release);
    }
  }
  return !Failed();
}

void TOutput::Write(const TBuffer& buffer) {
  errno = 0;
  try {
    out_.write(buffer.Data.get(), static_cast<std::streamsize>(buffer.Size));
  } catch (const std::ios_base::failure&) {
    // A stream that throws fails as one that does not: on the writer
    // thread, nothing may escape.
  }
  if (!out_) {
    error_ = errno;
    failed_.store(true, std::memory_order_release);
  }
}

void TOutput::Writer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !full_.empty() || stop_; });
    if (full_.empty()) {
      return;  // stopped, and all written
    }
    TBuffer buffer = std::move(full_.front());
    full_.pop_front();
    writing_ = true;
    lock.unlock();
    if (!Failed()) {  // after a failure, the rest is dropped
      Write(buffer);
    }
    lock.lock();
    writing_ = false;
    if (buffer.Capacity == DefaultCapacity) {
      free_.push_back(std::move(buffer));
    }
    changed_.notify_all();
  }
}

}  // namespace keycode::console
