#include "keycode.h"

#include <cstring>

namespace keycode {
namespace {

constexpr std::uint32_t CrcPolynomial = 0x04C11DB7U;

// CrcTable[i] is the register change that shifting the byte i (as it meets
// the register's top byte) through eight bitwise steps produces.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() noexcept {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t reg = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      reg = (reg & 0x80000000U) != 0 ? (reg << 1) ^ CrcPolynomial : reg << 1;
    }
    table[i] = reg;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

// HexPairs[2 * b] and [2 * b + 1]: the two upper-case hex digits of byte b.
constexpr std::array<char, 512> HexPairs = [] {
  constexpr char digits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (std::size_t b = 0; b < 256; ++b) {
    pairs[2 * b] = digits[b >> 4];
    pairs[2 * b + 1] = digits[b & 0xFU];
  }
  return pairs;
}();

// Writes v in decimal, at least minDigits digits, ending just before end;
// returns the first character.
char* WriteDecimalBefore(char* end, std::uint64_t v, int minDigits) noexcept {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
    --minDigits;
  } while (v != 0);
  while (minDigits-- > 0) {
    *--end = '0';
  }
  return end;
}

}  // namespace

void CrcAddByte(std::uint32_t& key, std::uint8_t byte) noexcept {
  // Feeding bit b of the input while the register's top bit is t flips the
  // polynomial in when t != b: the eight steps equal one step of a plain
  // CRC over (top byte XOR input byte).
  key = (key << 8) ^ CrcTable[(key >> 24) ^ byte];
}

std::optional<std::uint32_t> DeriveKey(std::string_view text, bool jumper4Set,
                                       bool jumper5Set) noexcept {
  text = text.substr(0, MaxNumberLength);
  const TDeriveMode mode = DeriveMode(jumper4Set, jumper5Set);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::uint32_t key = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      const auto digit = static_cast<std::uint8_t>(c - '0');
      switch (mode) {
        case dmNone:
          break;
        case dmCrcChars:
          CrcAddByte(key, static_cast<std::uint8_t>(c));
          break;
        case dmCrcDigits:
          CrcAddByte(key, digit);
          break;
        case dmDecimal:
          key = key * 10U + digit;  // unsigned: wraps modulo 2^32
          break;
      }
    } else if (c != ' ' && c != '-') {
      return std::nullopt;
    }
  }
  return key;
}

char* WriteHexCode(char* out, std::uint64_t value, unsigned bits) noexcept {
  for (unsigned i = (bits + 7) / 8; i-- > 0;) {
    const auto b = static_cast<std::size_t>((value >> (8 * i)) & 0xFFU);
    std::memcpy(out, &HexPairs[2 * b], 2);
    out += 2;
    if (i != 0) {
      *out++ = '.';
    }
  }
  return out;
}

char* WriteDecCode(char* out, std::uint64_t value, bool leadingZeros) noexcept {
  // The key never exceeds 32 bits, so high fits 16 bits; any wider value
  // still renders its whole upper part rather than a truncated one.
  char buffer[MaxCodeLength];
  char* const end = buffer + sizeof buffer;
  char* p = WriteDecimalBefore(end, value & 0xFFFFU, leadingZeros ? 5 : 1);
  *--p = '.';
  p = WriteDecimalBefore(p, value >> 16, 1);
  const auto length = static_cast<std::size_t>(end - p);
  std::memcpy(out, p, length);
  return out + length;
}

std::string FormatHexCode(std::uint64_t value, unsigned bits) {
  char text[MaxCodeLength];
  return {text, WriteHexCode(text, value, bits)};
}

std::string FormatDecCode(std::uint64_t value, bool leadingZeros) {
  char text[MaxCodeLength];
  return {text, WriteDecCode(text, value, leadingZeros)};
}

void ShowCode(TKeyCodeView& view, std::size_t row, TCodeColumn column, std::uint32_t key) {
  const std::uint64_t masked = MaskToWidth(key, KeyFormats[row].Bits);
  if (column == ccHex) {
    view.WriteCode(row, column, FormatHexCode(masked, KeyFormats[row].Bits));
  } else {
    view.WriteCode(row, column, FormatDecCode(masked, view.LeadingZeros()));
  }
}

void Recalculate(TKeyCodeView& view) {
  const std::string number = view.NumberText();
  const bool jumper4 = view.Jumper4Set();
  const bool jumper5 = view.Jumper5Set();
  const std::optional<std::uint32_t> key = DeriveKey(number, jumper4, jumper5);
  if (!key) {
    view.WriteStatus(IncorrectNumberText);
    return;
  }
  view.WriteStatus({});
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    ShowCode(view, row, ccHex, *key);
    ShowCode(view, row, ccDec, *key);
  }
}

}  // namespace keycode
