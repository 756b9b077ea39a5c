/*
 * Splits a stream into lines of any length and hands them to a sink, which can end the reading
 * from either of its callbacks. Input is taken in chunks no larger than what is already available,
 * so a typed line is handled without waiting for a full chunk. A line cut by the end of a chunk is
 * collected in partial. The views given to the sink point into these buffers and hold just for the
 * call.
 */
#include "line_input.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace keycode::console {
namespace {

constexpr std::size_t ChunkSize = std::size_t{1} << 16;
// A line longer than this gives its memory back once it has been handled.
constexpr std::size_t KeepCapacity = std::size_t{1} << 20;

// Removes a single CR, the one belonging to a CR LF line end.
std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

void ReadLines(std::istream& in, TLineSink& sink) {
  using Traits = std::char_traits<char>;
  // Reading the buffer directly lets its exceptions reach the caller; istream's own functions
  // would turn them into badbit.
  std::streambuf* const source = in.rdbuf();
  if (source == nullptr) {
    return;
  }
  const auto chunk = std::make_unique_for_overwrite<char[]>(ChunkSize);
  // The start of a line that the chunk read before cut off.
  std::string partial;
  bool inPartial = false;

  for (;;) {
    if (source->in_avail() <= 0 && !sink.BeforeWait()) {
      return;
    }
    // sgetc waits for input without consuming it, so in_avail can then tell how much has arrived.
    if (Traits::eq_int_type(source->sgetc(), Traits::eof())) {
      // A last line without LF still counts, while input ending in LF yields no extra empty line.
      if (inPartial) {
        sink.Line(partial);
      }
      return;
    }
    const std::streamsize ready = source->in_avail();
    // With 10 bytes ready it asks for 10, with 100000 for 65536, and with none known for 1.
    const auto wanted = static_cast<std::streamsize>(
        std::clamp<std::size_t>(ready > 0 ? static_cast<std::size_t>(ready) : 1, 1, ChunkSize));
    const std::streamsize got = source->sgetn(chunk.get(), wanted);
    if (got <= 0) {
      continue;
    }
    const char* next = chunk.get();
    const char* const end = next + got;
    while (next != end) {
      const auto* newline =
          static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
      if (newline == nullptr) {
        partial.append(next, end);
        inPartial = true;
        break;
      }
      std::string_view line(next, static_cast<std::size_t>(newline - next));
      if (inPartial) {
        partial.append(line);
        line = partial;
      }
      const bool more = sink.Line(WithoutCarriageReturn(line));
      if (inPartial) {
        // Done after sink.Line, because line may view partial. The swap frees the memory, which
        // clear alone would keep.
        if (partial.capacity() > KeepCapacity) {  // after a giant line
          std::string().swap(partial);
        }
        partial.clear();
        inPartial = false;
      }
      if (!more) {
        return;
      }
      next = newline + 1;
    }
  }
}

}  // namespace keycode::console
