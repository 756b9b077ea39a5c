#include "keycode.h"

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

constexpr char HexDigits[] = "0123456789ABCDEF";

// Writes v in decimal ending just before end; returns the first character.
char* WriteDecimal(char* end, std::uint32_t v, int minDigits) noexcept {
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

void CrcAddByte(std::uint32_t& FKey, std::uint8_t byte) noexcept {
  // Feeding bit b of the input while the register's top bit is t flips the
  // polynomial in when t != b: the eight steps equal one step of a plain
  // CRC over (top byte XOR input byte).
  FKey = (FKey << 8) ^ CrcTable[(FKey >> 24) ^ byte];
}

std::optional<std::uint32_t> DeriveKey(std::string_view text, bool jumper4Set, bool jumper5Set,
                                       std::uint32_t& FKey) noexcept {
  text = text.substr(0, MaxNumberLength);
  const TDeriveMode mode = DeriveMode(jumper4Set, jumper5Set);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  FKey = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      const auto digit = static_cast<std::uint8_t>(c - '0');
      switch (mode) {
        case dmNone:
          break;
        case dmCrcChars:
          CrcAddByte(FKey, static_cast<std::uint8_t>(c));
          break;
        case dmCrcDigits:
          CrcAddByte(FKey, digit);
          break;
        case dmDecimal:
          FKey = FKey * 10U + digit;  // unsigned: wraps modulo 2^32
          break;
      }
    } else if (c != ' ' && c != '-') {
      return std::nullopt;
    }
  }
  return FKey;
}

std::optional<std::uint32_t> DeriveKey(std::string_view text, bool jumper4Set,
                                       bool jumper5Set) noexcept {
  std::uint32_t reg = 0;
  return DeriveKey(text, jumper4Set, jumper5Set, reg);
}

std::string FormatHexCode(std::uint64_t value, unsigned bits) {
  const unsigned bytes = (bits + 7) / 8;
  std::string text;
  if (bytes == 0) {
    return text;
  }
  text.resize(bytes * 3 - 1);
  char* out = text.data();
  for (unsigned i = bytes; i-- > 0;) {
    const auto b = static_cast<unsigned>((value >> (8 * i)) & 0xFFU);
    *out++ = HexDigits[b >> 4];
    *out++ = HexDigits[b & 0xFU];
    if (i != 0) {
      *out++ = '.';
    }
  }
  return text;
}

std::string FormatDecCode(std::uint64_t value, bool leadingZeros) {
  // The key never exceeds 32 bits, so high fits 16 bits; any wider value
  // still renders its whole upper part rather than a truncated one.
  const std::uint64_t high = value >> 16;
  const auto low = static_cast<std::uint32_t>(value & 0xFFFFU);
  char buffer[48];
  char* const end = buffer + sizeof buffer;
  char* p = WriteDecimal(end, low, leadingZeros ? 5 : 1);
  *--p = '.';
  std::uint64_t h = high;
  do {
    *--p = static_cast<char>('0' + h % 10);
    h /= 10;
  } while (h != 0);
  return {p, end};
}

void ShowCode(TKeyCodeView& view, std::uint8_t slot, std::uint8_t bits, std::uint64_t value) {
  const std::uint64_t masked = MaskToWidth(value, bits);
  if (slot < DecimalSlotBase) {
    view.WriteSlot(slot, FormatHexCode(masked, bits));
  } else {
    view.WriteSlot(slot, FormatDecCode(masked, view.LeadingZeros()));
  }
}

void Recalculate(TKeyCodeView& view, std::uint32_t& FKey) {
  const std::string number = view.NumberText();
  const bool jumper4 = view.Jumper4Set();
  const bool jumper5 = view.Jumper5Set();
  const std::optional<std::uint32_t> key = DeriveKey(number, jumper4, jumper5, FKey);
  if (!key) {
    view.WriteStatus(IncorrectNumberText);
    return;
  }
  view.WriteStatus({});
  for (std::uint8_t row = 0; row < KeyFormats.size(); ++row) {
    const std::uint8_t bits = KeyFormats[row].Bits;
    ShowCode(view, row, bits, *key);
    ShowCode(view, static_cast<std::uint8_t>(DecimalSlotBase + row), bits, *key);
  }
}

void Recalculate(TKeyCodeView& view) {
  std::uint32_t reg = 0;
  Recalculate(view, reg);
}

}  // namespace keycode
