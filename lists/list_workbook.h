// A residents' list as a workbook's rows: each row's own cells, in UTF-8 and
// as many as the widest row has, then its number's status, key and twelve
// codes, each the text of the same cell in the console's CSV.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "list_shape.h"
#include "text_encoding.h"
#include "workbook.h"

namespace keycode::lists {

// The workbook's header: the list's own names, one for each cell of its
// widest row, then the CSV's names after "number".
std::vector<std::string> WorkbookHeader(const TListShape& shape);

// Adds the rows under the header of the list text (of that shape, in
// encoding) to book, each with the codes of the number in the shape's
// column under the jumpers; whether any number was incorrect. Throws
// TWorkbookError.
bool AddWorkbookRows(printers::TWorkbook& book, std::string_view text, const TListShape& shape,
                     TEncoding encoding, bool jumper4, bool jumper5, bool leadingZeros);

}  // namespace keycode::lists
