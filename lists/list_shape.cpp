#include "list_shape.h"

#include <algorithm>
#include <set>
#include <utility>

#include "printers.h"
#include "text_escape.h"

namespace keycode::lists {
namespace {

// A name as a JSON object's key is written, quoted and escaped: two names
// that a reader reads back alike are written alike.
std::string AsWritten(std::string_view name) {
  std::string text;
  printers::AppendJsonString(text, name);
  return text;
}

}  // namespace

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

std::vector<std::string> JsonCellNames(const TListShape& shape) {
  std::set<std::string> taken;
  for (const std::string_view key : printers::JsonResultKeys) {
    taken.insert(AsWritten(key));
  }
  std::vector<std::string> names;
  names.reserve(shape.Width);
  for (std::size_t cell = 0; cell < shape.Width; ++cell) {
    const std::string column = std::to_string(cell + 1);
    std::string name = cell < shape.Header.size() ? shape.Header[cell] : column;
    while (!taken.insert(AsWritten(name)).second) {
      name += '_' + column;
    }
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace keycode::lists
