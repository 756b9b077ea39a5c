// The printers of the console and the web page: each turns one result (the
// number as given, and the key derived from it, or its failure) into its
// format's text, or into its cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keycode.h"
#include "text_escape.h"

namespace keycode::printers {

enum class TFormat { Table, Csv, Json };

// The cells of one result, in the CSV's order: the number, its status, its
// key, then each row's hexadecimal and decimal code.
inline constexpr std::size_t ResultCells = 3 + 2 * KeyFormats.size();
using TCells = std::array<std::string_view, ResultCells>;

// The cells' titles, as the CSV's header row names them: "number", "status",
// "key", "DS1990 hex", "DS1990 dec", ...
const TCells& CellTitles() noexcept;

// The keys of a result's JSON object after its number, in their order:
// "status", then, for a correct number, "key" and "codes". A residents'
// list's row gives its own cells before them, under names that never take
// one of these.
inline constexpr std::array<std::string_view, 3> JsonResultKeys{"status", "key", "codes"};

// The twelve codes of one key as the window shows them: row r of KeyFormats
// in hexadecimal and in decimal. What several rows are bound to share is
// rendered once: the key's hexadecimal bytes, of which a row shows the tail,
// and the decimal code of the rows that hold the whole key.
class TKeyCodes {
 public:
  TKeyCodes() noexcept;
  TKeyCodes(const TKeyCodes&) = delete;  // the codes point into the object
  TKeyCodes& operator=(const TKeyCodes&) = delete;

  void Render(std::uint32_t key, bool leadingZeros) noexcept;

  std::string_view Hex(std::size_t row) const noexcept { return hex_[row]; }
  std::string_view Dec(std::size_t row) const noexcept;

  // Copies the key as eight upper-case hexadecimal digits ("95E93ED2"): the
  // digits of its four bytes. out has room for KeyLength characters.
  char* CopyKey(char* out) const noexcept;
  static constexpr std::size_t KeyLength = 8;

  // Copy row Row's code to out, which has room for TextCapacity characters,
  // and return the end of the code.
  template <std::size_t Row>
  char* CopyHex(char* out) const noexcept;
  template <std::size_t Row>
  char* CopyDec(char* out) const noexcept;

  static constexpr std::size_t TextCapacity = CodeRoom;

 private:
  static constexpr std::size_t Rows = KeyFormats.size();

  template <std::size_t Size>
  static char* Copy(char* out, std::string_view text) noexcept;
  template <std::size_t Row>
  void RenderRow(std::uint32_t key, bool leadingZeros) noexcept;

  std::array<std::string_view, Rows> hex_;
  // The codes of the rows that do not show the key's own decimal code.
  std::array<std::string_view, Rows> dec_;
  std::size_t keyDecSize_ = 0;
  // The key in as many bytes as the widest row has; every row's tail of it
  // can be read as TextCapacity characters.
  char keyHex_[MaxCodeLength + TextCapacity] = {};
  // The decimal code of the whole key, and the codes rendered for one row alone.
  char keyDec_[TextCapacity] = {};
  char texts_[2 * Rows][TextCapacity] = {};
};

class TPrinter {
 public:
  TPrinter(TFormat format, bool leadingZeros) noexcept
      : format_(format), leadingZeros_(leadingZeros) {}

  // What comes before the first result: the CSV header row, else nothing.
  std::string_view Header() const noexcept;

  // Print writes at most this much for a number of size bytes.
  static constexpr std::size_t MaxLength(std::size_t size) noexcept {
    return MaxEscapedLength(size) + 1024;
  }

  // Writes one result to out (room for MaxLength(number.size())) and returns
  // the end of what it wrote.
  char* Print(char* out, std::string_view number, TDerivedKey key);

  // One result's cells as they stand, unescaped: the number as given, the
  // status ("" or Messages::IncorrectNumber), the key ("95E93ED2") and the
  // codes; an incorrect number's key and codes are empty. For a printer of
  // cells, such as a workbook's. They point into number and into this
  // printer, and last until its next Print or Cells.
  TCells Cells(std::string_view number, TDerivedKey key) noexcept;

  // What Print writes after the number in CSV or JSON, to the line's end:
  // ",status,key,DS1990 hex,...\r\n" or ",\"status\":...}\n" (room for
  // MaxLength(0)). For a residents' list, whose row's own cells come first.
  char* PrintAfterNumber(char* out, TDerivedKey key);

 private:
  // Each writes the codes last rendered, when the number is correct.
  char* PrintTable(char* out, std::string_view number, TDerivedKey key);
  char* PrintCsv(char* out, std::string_view number, TDerivedKey key);
  char* PrintJson(char* out, std::string_view number, TDerivedKey key);
  char* PrintCsvAfterNumber(char* out, bool correct);
  char* PrintJsonAfterNumber(char* out, bool correct);

  TFormat format_;
  bool leadingZeros_;
  bool first_ = true;
  TKeyCodes codes_;
  char key_[TKeyCodes::KeyLength] = {};  // the key's cell
};

}  // namespace keycode::printers
