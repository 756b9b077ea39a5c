// What a residents' list holds before any row of it is written again: its
// delimiter, its header's names, how many cells its widest row has, and how
// many rows lie under the header. Reading it whole first finds a quote that
// never closes before anything is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "residents_list.h"
#include "text_encoding.h"

namespace keycode::lists {

struct TListShape {
  char Delimiter = ',';
  std::vector<std::string> Header;  // the header's cells, in UTF-8
  std::size_t Width = 0;            // the cells of the widest row, the header's among them
  std::size_t Rows = 0;             // the rows under the header
  std::size_t Column = 0;           // the chosen column, from 0, when one was asked for
};

// Reads the list text in encoding, its delimiter given or (0) found, and,
// when choice is given, finds that column in the header (FindColumn) before
// the rows under it are read: a column the header has not is refused before
// a quote that never closes further down. Throws TBadColumn and
// TUnclosedQuote.
TListShape ReadShape(std::string_view text, char delimiter, TEncoding encoding,
                     const TColumnChoice* choice = nullptr);

// The names of a row's cells as its JSON object's keys, one for each cell of
// the widest row: the header's own, and past the header the column's number
// (from 1). A name already taken, by an earlier cell or by a key the codes
// follow with (printers::JsonResultKeys), gets "_" and its column's number
// appended until it is free ("key_2", "flat_2_2"). Names are alike when a
// JSON reader reads them back alike (bytes that are not UTF-8 as U+FFFD).
std::vector<std::string> JsonCellNames(const TListShape& shape);

// A row's number: its cell in column (from 0), empty in a row too short to have one.
inline std::string_view NumberCell(const TRow& row, std::size_t column) {
  return column < row.Cells.size() ? std::string_view(row.Cells[column]) : std::string_view();
}

}  // namespace keycode::lists
