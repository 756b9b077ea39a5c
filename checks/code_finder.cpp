#include "code_finder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "keycode.h"

namespace keycode::checks {
namespace {

constexpr std::size_t MaxHexDigits = 10;      // 40 bits, the widest format
constexpr std::size_t MaxDecimalDigits = 10;  // 2^32 - 1 has ten
constexpr std::uint64_t MaxHalf = 0xFFFFU;
constexpr std::uint64_t MaxHigh = (std::uint64_t{1} << (40 - 16)) - 1;

std::optional<unsigned> HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

// The value of 1 to maxDigits hexadecimal digits.
std::optional<std::uint64_t> HexValue(std::string_view text, std::size_t maxDigits) noexcept {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const std::optional<unsigned> digit = HexDigit(c);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  return value;
}

// The value of one or more decimal digits, when it is at most max.
std::optional<std::uint64_t> DecimalValue(std::string_view text, std::uint64_t max) noexcept {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > max) return std::nullopt;
  }
  return value;
}

// Two to five bytes of two hexadecimal digits each, separated by one and the
// same separator.
std::optional<std::uint64_t> SeparatedHexValue(std::string_view text) noexcept {
  constexpr std::size_t maxBytes = MaxHexDigits / 2;
  if (text.size() % 3 != 2 || text.size() < 5 || text.size() > 3 * maxBytes - 1) {
    return std::nullopt;
  }
  const char separator = text[2];
  if (separator != '.' && separator != ' ' && separator != ':') return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t at = 0; at < text.size(); at += 3) {
    if (at > 0 && text[at - 1] != separator) return std::nullopt;
    const std::optional<std::uint64_t> byte = HexValue(text.substr(at, 2), 2);
    if (!byte) return std::nullopt;
    value = value << 8 | *byte;
  }
  return value;
}

std::optional<std::uint64_t> HighLowValue(std::string_view text) noexcept {
  const std::size_t point = text.find_first_of(".,");
  if (point == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> high = DecimalValue(text.substr(0, point), MaxHigh);
  const std::optional<std::uint64_t> low = DecimalValue(text.substr(point + 1), MaxHalf);
  if (!high || !low) return std::nullopt;
  return *high << 16 | *low;
}

}  // namespace

std::string_view ReadingColumn(TReading reading) noexcept {
  switch (reading) {
    case TReading::Hex:
      return "HEX";
    case TReading::HighLow:
      return "DEC";
    case TReading::Decimal:
      break;
  }
  return "decimal";
}

std::vector<TCodeReading> ReadCode(std::string_view code) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = code.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  code = code.substr(first, code.find_last_not_of(blanks) + 1 - first);

  std::vector<TCodeReading> readings;
  const auto add = [&readings](TReading reading, std::optional<std::uint64_t> value) {
    if (value) readings.push_back({reading, *value});
  };
  add(TReading::Hex, HexValue(code, MaxHexDigits));
  add(TReading::Hex, SeparatedHexValue(code));
  add(TReading::HighLow, HighLowValue(code));
  if (code.size() <= MaxDecimalDigits) {
    add(TReading::Decimal, DecimalValue(code, ~std::uint64_t{0}));
  }
  return readings;
}

TCodeFinder::TCodeFinder(std::vector<TCodeReading> readings, std::vector<TJumperSetting> settings)
    : readings_(std::move(readings)), settings_(std::move(settings)) {}

std::vector<TCodeMatch> TCodeFinder::Matches(std::string_view number) const {
  std::vector<TCodeMatch> matches;
  for (const TJumperSetting& jumpers : settings_) {
    const TDerivedKey key = DeriveKey(number, jumpers.Jumper4, jumpers.Jumper5);
    if (!key.Correct) return {};
    for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
      const std::uint64_t code = MaskToWidth(key.Key, KeyFormats[row].Bits);
      for (const TCodeReading& reading : readings_) {
        if (reading.Value == code) {
          matches.push_back({jumpers, row, reading.Reading, code});
        }
      }
    }
  }
  return matches;
}

}  // namespace keycode::checks
