// Buffered output of the console front end: results are written straight
// into a buffer and handed to the stream in large pieces (and whenever the
// input may have to wait), never flushed one by one.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>

namespace keycode::console {

class TOutput {
 public:
  explicit TOutput(std::ostream& out);
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  // Room for size more characters at the end of the buffer: write them, then
  // Commit the end of what was written.
  char* Reserve(std::size_t size) {
    return capacity_ - static_cast<std::size_t>(end_ - data_.get()) >= size ? end_ : Grow(size);
  }
  void Commit(char* end) noexcept { end_ = end; }

  // Hands the buffer on once it holds a large piece; false once the output
  // has failed.
  bool FlushIfFull() { return static_cast<std::size_t>(end_ - data_.get()) < FlushAt || Flush(); }
  // Everything written so far reaches the stream, and the stream passes it
  // on (to the terminal, pipe or file), not just keeps it in its own buffer.
  bool Deliver();

  bool Failed() const noexcept { return failed_; }
  // errno of the failed write, or 0; read it once Deliver has returned.
  int Error() const noexcept { return error_; }

 private:
  static constexpr std::size_t FlushAt = std::size_t{1} << 19;
  static constexpr std::size_t DefaultCapacity = 2 * FlushAt;

  char* Grow(std::size_t size);
  // Writes the buffer to the stream and empties it; false once the output
  // has failed (after which nothing more is written).
  bool Flush();
  void Allocate(std::size_t capacity);

  std::ostream& out_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  char* end_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace keycode::console
