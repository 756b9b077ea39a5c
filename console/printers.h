// The console's three printers: each turns one result (the number as given,
// and its key or nothing for an incorrect number) into its format's text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keycode.h"
#include "text_escape.h"

namespace keycode::console {

enum class TFormat { Table, Csv, Json };

// The twelve codes of one key as the window shows them: row r of KeyFormats
// in hexadecimal and in decimal. Rows whose texts are bound to agree share
// one rendering.
class TKeyCodes {
 public:
  void Render(std::uint32_t key, bool leadingZeros) noexcept;

  std::string_view Hex(std::size_t row) const noexcept { return Text(HexPlan[row]); }
  std::string_view Dec(std::size_t row) const noexcept { return Text(DecPlan[row]); }

  // Copy a code to out, which has room for TextCapacity characters, and
  // return the end of the code.
  char* CopyHex(char* out, std::size_t row) const noexcept { return Copy(out, HexPlan[row]); }
  char* CopyDec(char* out, std::size_t row) const noexcept { return Copy(out, DecPlan[row]); }

  static constexpr std::size_t TextCapacity = MaxCodeLength + 1;

 private:
  static constexpr std::size_t Rows = KeyFormats.size();
  // Which text each row shows: texts [0, Rows) are hexadecimal, the rest
  // decimal; a row refers to the first row whose code is bound to be equal.
  static const std::array<std::size_t, Rows> HexPlan;
  static const std::array<std::size_t, Rows> DecPlan;

  std::string_view Text(std::size_t text) const noexcept { return {texts_[text], lengths_[text]}; }
  char* Copy(char* out, std::size_t text) const noexcept;

  char texts_[2 * Rows][TextCapacity] = {};
  std::size_t lengths_[2 * Rows] = {};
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
  char* Print(char* out, std::string_view number, std::optional<std::uint32_t> key);

 private:
  char* PrintTable(char* out, std::string_view number, std::optional<std::uint32_t> key);
  char* PrintCsv(char* out, std::string_view number, std::optional<std::uint32_t> key);
  char* PrintJson(char* out, std::string_view number, std::optional<std::uint32_t> key);

  TFormat format_;
  bool leadingZeros_;
  bool first_ = true;
  TKeyCodes codes_;
};

}  // namespace keycode::console
