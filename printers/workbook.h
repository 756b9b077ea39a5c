// A workbook (Office Open XML, .xlsx) of text cells, written with
// libxlsxwriter in its constant-memory mode: each row goes to the file as it
// comes, so that memory stays the same however many rows there are. Every
// cell is a text cell: a code or a number is never turned into a number, and
// a text that starts with '=' is never a formula. The header row is bold and
// stays in view; each sheet holds as many rows as a spreadsheet program can
// show (1048576, the header's among them), and the rows go on in a next sheet
// under the header again.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace keycode::printers {

class TWorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWorkbook {
 public:
  // The rows a sheet holds, its header's among them.
  static constexpr std::size_t SheetRows = std::size_t{1} << 20;
  // The longest text a cell holds, in UTF-16 units.
  static constexpr std::size_t MaxCellLength = 32767;

  // Starts the workbook that Close writes to path (an existing file is
  // overwritten), under header; the rows wait in temporary files in folder
  // (empty: the C library's tmpfile()). Both are names as the C library's
  // fopen takes them. Throws TWorkbookError.
  TWorkbook(const std::string& path, std::vector<std::string> header,
            const std::string& folder = {});
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  // One row of cells, in UTF-8, each kept as it is but for NUL, which no
  // workbook can hold (it becomes U+FFFD). Throws TWorkbookError, for a cell
  // longer than MaxCellLength among others.
  void AddRow(std::span<const std::string_view> cells);

  // Writes the workbook whole. Throws TWorkbookError.
  void Close();

 private:
  struct TState;
  void AddSheet();
  void Write(std::size_t column, std::string_view text, bool header);
  std::unique_ptr<TState> state_;
};

}  // namespace keycode::printers
