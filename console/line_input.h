// Line input of the console front end: the numbers of a stream, one a line.
#pragma once

#include <iosfwd>
#include <string_view>

namespace keycode::console {

// Where ReadLines hands what it reads.
class TLineSink {
 public:
  // One line, without its ending; false stops the reading.
  virtual bool Line(std::string_view line) = 0;
  // The next read may have to wait for more input: pass on what there is.
  // false stops the reading.
  virtual bool BeforeWait() = 0;

 protected:
  TLineSink() = default;
  TLineSink(const TLineSink&) = default;
  TLineSink& operator=(const TLineSink&) = default;
  ~TLineSink() = default;
};

// Hands every line of in to sink, in order. A line ends with "\n" or "\r\n"
// (neither is part of it); a last line without an ending still counts, and
// an empty stream has no lines. Reads whatever the stream has ready (up to a
// large chunk) rather than waiting for a full chunk, and tells the sink
// whenever the next read may have to wait, so that numbers typed at a
// terminal are answered at once while a file or pipe is read in bulk.
// A failing read throws std::ios_base::failure, as the stream's buffer does.
void ReadLines(std::istream& in, TLineSink& sink);

}  // namespace keycode::console
