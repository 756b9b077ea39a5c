#include "workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "messages.h"

namespace keycode::printers {
namespace {

// The width of a column that shows its longest text whole, in characters
// (a spreadsheet program takes no wider than 255).
double ColumnWidth(std::size_t characters) {
  return static_cast<double>(std::min<std::size_t>(characters + 2, 255));
}

// UTF-8 characters (not bytes) of text.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

[[noreturn]] void Fail(std::string_view what, lxw_error error) {
  throw TWorkbookError(std::string(what) + ": " + lxw_strerror(error));
}

}  // namespace

struct TWorkbook::TState {
  lxw_workbook* Book = nullptr;
  lxw_format* Bold = nullptr;
  std::vector<std::string> Header;
  std::vector<lxw_worksheet*> Sheets;
  std::vector<std::size_t> Widths;  // across all sheets
  std::size_t Row = 0;              // of the last sheet, the next to write
  std::string Cell;                 // a cell's text with its terminating NUL
};

TWorkbook::TWorkbook(const std::string& path, std::vector<std::string> header,
                     const std::string& folder)
    : state_(std::make_unique<TState>()) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = folder;  // the library takes a char*, which it only reads
  options.tmpdir = tmpdir.empty() ? nullptr : tmpdir.data();
  options.use_zip64 = LXW_TRUE;  // a million rows and more make a large sheet
  state_->Book = workbook_new_opt(path.c_str(), &options);
  if (state_->Book == nullptr) {
    throw TWorkbookError(std::string(Messages::CannotStartWorkbook));
  }
  state_->Bold = workbook_add_format(state_->Book);
  format_set_bold(state_->Bold);
  state_->Header = std::move(header);
  state_->Widths.assign(state_->Header.size(), 0);
  AddSheet();
}

TWorkbook::~TWorkbook() {
  if (state_->Book != nullptr) {
    workbook_close(state_->Book);  // frees it; the caller removes what it wrote
  }
}

void TWorkbook::AddSheet() {
  const std::string name =
      "Codes" +
      (state_->Sheets.empty() ? std::string() : " " + std::to_string(state_->Sheets.size() + 1));
  lxw_worksheet* const sheet = workbook_add_worksheet(state_->Book, name.c_str());
  if (sheet == nullptr) {
    throw TWorkbookError(std::string(Messages::CannotAddSheet));
  }
  state_->Sheets.push_back(sheet);
  worksheet_freeze_panes(sheet, 1, 0);
  state_->Row = 0;
  for (std::size_t column = 0; column < state_->Header.size(); ++column) {
    Write(column, state_->Header[column], true);
  }
  state_->Row = 1;
}

void TWorkbook::Write(std::size_t column, std::string_view text, bool header) {
  if (column >= state_->Widths.size()) {
    state_->Widths.resize(column + 1, 0);
  }
  state_->Widths[column] = std::max(state_->Widths[column], Characters(text));
  if (text.empty()) {
    return;  // an empty cell is no cell
  }
  // XML holds no NUL character: it becomes U+FFFD, as a byte JSON cannot
  // carry does.
  state_->Cell.clear();
  for (std::size_t nul; (nul = text.find('\0')) != std::string_view::npos;) {
    state_->Cell.append(text.substr(0, nul)).append("\xEF\xBF\xBD");
    text.remove_prefix(nul + 1);
  }
  state_->Cell.append(text);
  const lxw_error error = worksheet_write_string(
      state_->Sheets.back(), static_cast<lxw_row_t>(state_->Row), static_cast<lxw_col_t>(column),
      state_->Cell.c_str(), header ? state_->Bold : nullptr);
  if (error != LXW_NO_ERROR) {
    Fail(Messages::With(Messages::CannotWriteCell, {{"row", std::to_string(state_->Row + 1)}}),
         error);
  }
}

void TWorkbook::AddRow(std::span<const std::string_view> cells) {
  if (state_->Row == SheetRows) {
    AddSheet();
  }
  for (std::size_t column = 0; column < cells.size(); ++column) {
    Write(column, cells[column], false);
  }
  ++state_->Row;
}

void TWorkbook::Close() {
  for (lxw_worksheet* const sheet : state_->Sheets) {
    for (std::size_t column = 0; column < state_->Widths.size(); ++column) {
      const auto col = static_cast<lxw_col_t>(column);
      worksheet_set_column(sheet, col, col, ColumnWidth(state_->Widths[column]), nullptr);
    }
  }
  lxw_workbook* const book = state_->Book;
  state_->Book = nullptr;
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) {
    Fail(Messages::CannotWriteWorkbook, error);
  }
}

}  // namespace keycode::printers
