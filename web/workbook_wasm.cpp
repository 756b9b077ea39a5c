// The workbook writer of the web page, a WebAssembly module apart from the
// engine's, which the page loads only when a workbook is first asked for:
// a residents' list with each row's codes, as zorvel-keycode --column N
// --format xlsx writes it (the console's list workbook, over libxlsxwriter).
// libxlsxwriter writes its files into Emscripten's in-memory file system;
// nothing leaves the page. The page writes the list's bytes into the buffer
// that zorvel_input returns and calls zorvel_list_workbook; the answer
// (zorvel_result, of the size returned) is the workbook's bytes, or when
// zorvel_failed says so, the one line that tells why there is none.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "list_shape.h"
#include "list_workbook.h"
#include "page_buffers.h"
#include "residents_list.h"
#include "text_encoding.h"
#include "workbook.h"

namespace {

constexpr const char* WorkbookPath = "/tmp/list.xlsx";

using keycode::web::swJumper4;
using keycode::web::swJumper5;
using keycode::web::swLeadingZeros;
std::string& input = keycode::web::Input();    // the list, written by the page
std::string& answer = keycode::web::Answer();  // the workbook, or why there is none
bool failed = false;                           // whether answer tells why

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int zorvel_failed() { return failed ? 1 : 0; }

// The workbook of the list in the input buffer, its numbers in column (from
// 0), under switches (TSwitch bits). The list is read as the engine's module
// reads it: Windows-1251 when it is not UTF-8.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_list_workbook(std::size_t column, unsigned switches) {
  using namespace keycode::lists;
  failed = false;
  try {
    const TEncoding encoding = IsUtf8(input) ? TEncoding::Utf8 : TEncoding::Windows1251;
    TColumnChoice choice;
    choice.Number = column + 1;
    const TListShape shape = ReadShape(input, 0, encoding, &choice);
    keycode::printers::TWorkbook book(WorkbookPath, WorkbookHeader(shape));
    AddWorkbookRows(book, input, shape, encoding, (switches & swJumper4) != 0,
                    (switches & swJumper5) != 0, (switches & swLeadingZeros) != 0);
    book.Close();
    std::ifstream file(WorkbookPath, std::ios::binary);
    answer.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::exception& error) {
    failed = true;
    answer = error.what();
  }
  std::remove(WorkbookPath);
  return answer.size();
}

}  // extern "C"
