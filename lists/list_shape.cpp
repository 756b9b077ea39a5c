#include "list_shape.h"

#include <algorithm>

namespace keycode::lists {

TListShape ReadShape(std::string_view text, char delimiter, TEncoding encoding,
                     const TColumnChoice* choice) {
  TListShape shape;
  TListReader reader(text, delimiter);
  shape.Delimiter = reader.Delimiter();
  TRow row;
  if (reader.Next(row)) {
    for (const std::string& cell : row.Cells) {
      shape.Header.push_back(ToUtf8(cell, encoding));
    }
    shape.Width = row.Cells.size();
  }
  if (choice != nullptr) {
    shape.Column = FindColumn(shape.Header, *choice);
  }
  while (reader.Next(row)) {
    shape.Width = std::max(shape.Width, row.Cells.size());
    ++shape.Rows;
  }
  return shape;
}

}  // namespace keycode::lists
