#include "list_workbook.h"

#include <array>
#include <cstddef>

#include "keycode.h"
#include "printers.h"
#include "residents_list.h"

namespace keycode::lists {

std::vector<std::string> WorkbookHeader(const TListShape& shape) {
  std::vector<std::string> header = shape.Header;
  header.resize(shape.Width);
  const printers::TCells& titles = printers::CellTitles();
  header.insert(header.end(), titles.begin() + 1, titles.end());  // the number is the list's own
  return header;
}

bool AddWorkbookRows(printers::TWorkbook& book, std::string_view text, const TListShape& shape,
                     TEncoding encoding, bool jumper4, bool jumper5, bool leadingZeros) {
  printers::TPrinter printer(printers::TFormat::Csv, leadingZeros);
  TListReader reader(text, shape.Delimiter);
  TRow row;
  reader.Next(row);  // the header
  bool anyIncorrect = false;
  std::vector<std::string> texts;
  std::vector<std::string_view> cells;
  while (reader.Next(row)) {
    const TDerivedKey key = DeriveKey(NumberCell(row, shape.Column), jumper4, jumper5);
    anyIncorrect = anyIncorrect || !key.Correct;
    texts.clear();
    for (const std::string& cell : row.Cells) {
      texts.push_back(ToUtf8(cell, encoding));
    }
    cells.assign(texts.begin(), texts.end());
    cells.resize(shape.Width);
    const printers::TCells codes = printer.Cells({}, key);
    cells.insert(cells.end(), codes.begin() + 1, codes.end());  // the number is the list's own
    book.AddRow(cells);
  }
  return anyIncorrect;
}

}  // namespace keycode::lists
