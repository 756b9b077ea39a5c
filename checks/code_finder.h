// Finding who has a code: a code as a user copies it from a controller's log
// (in any of the ways it may be written), and the formats, columns and
// jumper settings in which a number gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keycode::checks {

// How a code was written, and so which of a format's texts it is.
enum class TReading {
  Hex,      // bytes in hexadecimal: the HEX column (the 8-digit key among them)
  HighLow,  // "high.low" or "high,low" in decimal: the DEC column
  Decimal,  // the whole code as one decimal number, as some controllers log it
};

// The caption of the column a reading is: "HEX", "DEC" or "decimal".
std::string_view ReadingColumn(TReading reading) noexcept;

struct TCodeReading {
  TReading Reading;
  std::uint64_t Value;

  bool operator==(const TCodeReading&) const = default;
};

// Every way code can be read (blanks around it ignored), each once:
// - hexadecimal, either case, its bytes (two digits each) separated by '.',
//   ' ' or ':' (one of them throughout), or up to ten digits with nothing
//   between them: "E9.3E.D2", "e9:3e:d2", "95E93ED2";
// - decimal "high.low" or "high,low", leading zeros or none: "233.16082",
//   "233,016082";
// - a decimal of up to ten digits: "2515091154".
// "12.34" is both hexadecimal bytes and high.low; "12345678" both the 8-digit
// key and a decimal. Empty when code reads no way at all.
std::vector<TCodeReading> ReadCode(std::string_view code);

struct TJumperSetting {
  bool Jumper4;
  bool Jumper5;
};

// All four settings: none, jumper 4, jumper 5, both.
inline constexpr TJumperSetting AllJumperSettings[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};

struct TCodeMatch {
  TJumperSetting Jumpers;
  std::size_t Format;  // the row of KeyFormats
  TReading Reading;
  std::uint64_t Code;  // the format's code, masked to its width
};

// The places where the numbers give a code: under each setting tried, every
// format whose code one of the code's readings is.
class TCodeFinder {
 public:
  TCodeFinder(std::vector<TCodeReading> readings, std::vector<TJumperSetting> settings);

  // Every match for number, by setting, format, then reading; none for an
  // incorrect number.
  std::vector<TCodeMatch> Matches(std::string_view number) const;

 private:
  std::vector<TCodeReading> readings_;
  std::vector<TJumperSetting> settings_;
};

}  // namespace keycode::checks
