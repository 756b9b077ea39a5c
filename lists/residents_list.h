// A residents' list: a CSV file as spreadsheet programs save it (RFC 4180
// quoting; CR LF or LF line ends; UTF-8 with or without a byte order mark,
// or Windows-1251; the delimiter ',' ';' or tab, found from the header row
// or given), of which one column holds the telephone numbers.
//
// The reader works over the list's text whole and hands its rows out one at
// a time, each with its own bytes (for writing the row again unchanged) and
// its cells' texts.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text_encoding.h"

namespace keycode::lists {

// A quote that opens a cell and never closes: the rest of the list would be
// one cell.
class TUnclosedQuote : public std::runtime_error {
 public:
  explicit TUnclosedQuote(std::size_t line);
  std::size_t Line() const noexcept { return line_; }  // where the quote opened, from 1

 private:
  std::size_t line_;
};

struct TRow {
  std::size_t Number = 0;          // the row as a spreadsheet numbers it: the header is 1
  std::size_t Line = 0;            // the line of the file it starts on, from 1
  std::string_view Bytes;          // the row as it stands in the file, without its line end
  std::string_view LineEnd;        // "\r\n", "\n", or "" for a last row without one
  std::vector<std::string> Cells;  // each cell's text, unquoted, in the list's encoding
};

class TListReader {
 public:
  // delimiter 0: found from the header row (the one of ',' ';' and tab that
  // it has most of outside quotes; ',' when it has none). A byte order mark
  // at the start is not part of the first row.
  explicit TListReader(std::string_view text, char delimiter = 0);

  char Delimiter() const noexcept { return delimiter_; }
  // The byte order mark the list starts with, or none (a view into the text
  // all the same).
  std::string_view ByteOrderMark() const noexcept { return bom_; }

  // The next row into row; false after the last. Throws TUnclosedQuote.
  bool Next(TRow& row);

 private:
  std::string_view text_;
  std::string_view bom_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t rows_ = 0;
  char delimiter_ = ',';
};

// The delimiter a header row shows: see TListReader.
char DetectDelimiter(std::string_view headerLine) noexcept;

// What --column asks for: a header's name, or a column's number from 1.
// Text that is all digits is a number.
struct TColumnChoice {
  std::string Name;
  std::optional<std::size_t> Number;
  static TColumnChoice Parse(std::string_view text);
};

// Why a column cannot be chosen; the text names what was asked and what the
// header has, for one line of a diagnostic.
class TBadColumn : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The index (from 0) of the chosen column in header (the cells' texts in
// UTF-8). A name matches a header cell ignoring spaces around it and the
// case of Latin letters; the first that matches is taken. Throws TBadColumn
// for a name the header has not, a number past the last column or 0, and a
// header with no names at all.
std::size_t FindColumn(const std::vector<std::string>& header, const TColumnChoice& choice);

}  // namespace keycode::lists
