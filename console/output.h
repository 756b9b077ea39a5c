// Buffered output of the console front end: results are written straight
// into a buffer and handed to the stream in large pieces (and whenever the
// input may have to wait), never flushed one by one. Once the output has
// filled a piece, a writer thread of its own hands the pieces to the stream
// while the program goes on computing: a few pieces at most wait for it, in
// order, so that memory stays bounded whatever the input.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace keycode::console {

class TOutput {
 public:
  explicit TOutput(std::ostream& out);
  // Waits until the writer has handed on what it was given.
  ~TOutput();
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  // Room for size more characters at the end of the buffer: write them, then
  // Commit the end of what was written.
  char* Reserve(std::size_t size) {
    return current_.Capacity - static_cast<std::size_t>(end_ - current_.Data.get()) >= size
               ? end_
               : Grow(size);
  }
  void Commit(char* end) noexcept { end_ = end; }

  // Hands the buffer on once it holds a large piece; false once the output
  // has failed.
  bool FlushIfFull() {
    return static_cast<std::size_t>(end_ - current_.Data.get()) < FlushAt || Flush(true);
  }
  // Everything written so far reaches the stream, and the stream passes it
  // on (to the terminal, pipe or file), not just keeps it in its own
  // buffer: waits until it has.
  bool Deliver();

  bool Failed() const noexcept { return failed_.load(std::memory_order_acquire); }
  // errno of the failed write, or 0; read it once Deliver has returned.
  int Error() const noexcept { return error_; }

 private:
  static constexpr std::size_t FlushAt = std::size_t{1} << 19;
  static constexpr std::size_t DefaultCapacity = 2 * FlushAt;
  // Full pieces waiting for the writer thread, besides the one it writes.
  static constexpr std::size_t Waiting = 2;

  struct TBuffer {
    std::unique_ptr<char[]> Data;
    std::size_t Capacity = 0;
    std::size_t Size = 0;
  };

  static TBuffer Allocate(std::size_t capacity);
  char* Grow(std::size_t size);
  // Hands the buffer on: to the writer thread, started when bulk is true and
  // there is none yet, else to the stream here.
  bool Flush(bool bulk);
  void Write(const TBuffer& buffer);
  void Writer();

  std::ostream& out_;
  TBuffer current_;
  char* end_ = nullptr;
  std::atomic<bool> failed_{false};
  int error_ = 0;

  // Shared with the writer thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TBuffer> full_;   // in output order
  std::vector<TBuffer> free_;  // written, for reuse
  bool writing_ = false;       // the writer holds a buffer it took from full_
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace keycode::console
