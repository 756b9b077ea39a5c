#include "keycode.h"

#include <bit>
#include <cstring>
#include <optional>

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

// DecimalPairs[2 * n] and [2 * n + 1]: the two decimal digits of n < 100.
constexpr std::array<char, 200> DecimalPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// DigitCountTable[w], for the numbers of w bits: the fewest decimal digits
// they have times 2^32, plus 2^32 less the power of ten with one digit more
// when some of them reach it, so that adding such a number carries into the
// count exactly when it does.
constexpr std::array<std::uint64_t, 33> DigitCountTable = [] {
  std::array<std::uint64_t, 33> table{};
  for (unsigned width = 0; width <= 32; ++width) {
    const std::uint64_t smallest = width <= 1 ? 0 : std::uint64_t{1} << (width - 1);
    std::uint64_t digits = 1;
    std::uint64_t power = 10;  // 10^digits
    for (; power <= smallest; power *= 10) {
      ++digits;
    }
    const std::uint64_t largest = (std::uint64_t{1} << width) - 1;
    table[width] = (digits << 32) + (power <= largest ? (std::uint64_t{1} << 32) - power : 0);
  }
  return table;
}();

// Writes v < 10^5 in decimal, in five digits (zeros in front) when
// fiveDigits, and returns the end of its digits. v / 10^4 as a fixed-point
// number, rounded up so that every digit comes out exact for v < 10^5, gives
// the first digit in its integer part; its fraction times 100 the next two
// digits, and so on. The five digits are made in one word, in the order a
// store writes them, and shifted past the unwanted zeros: eight bytes are
// written in all.
char* WriteFiveDigits(char* out, std::uint32_t v, bool fiveDigits) noexcept {
  constexpr std::uint64_t fraction = 0xFFFFFFFFU;
  std::uint64_t t = std::uint64_t{v} * 429497U;  // 2^32 / 10^4, rounded up
  const std::uint64_t first = '0' + (t >> 32);
  t = (t & fraction) * 100;
  std::uint16_t middle;
  std::memcpy(&middle, &DecimalPairs[2 * (t >> 32)], 2);
  t = (t & fraction) * 100;
  std::uint16_t last;
  std::memcpy(&last, &DecimalPairs[2 * (t >> 32)], 2);
  const unsigned unwanted = 8 * (5 - (fiveDigits ? 5 : DecimalDigits(v)));
  std::uint64_t shown;
  if constexpr (std::endian::native == std::endian::little) {  // the first in the lowest byte
    shown = (first | (std::uint64_t{middle} << 8) | (std::uint64_t{last} << 24)) >> unwanted;
  } else {
    shown = ((first << 56) | (std::uint64_t{middle} << 40) | (std::uint64_t{last} << 24))
            << unwanted;
  }
  std::memcpy(out, &shown, 8);
  return out + 5 - unwanted / 8;
}

// Whether every byte of word is a decimal digit.
bool AreEightDigits(std::uint64_t word) noexcept {
  constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0U;
  return (word & high) == 0x3030303030303030U &&
         ((word + 0x0606060606060606U) & high) == 0x3030303030303030U;
}

// The value of eight decimal digits, the first in the lowest byte of word
// (as a little-endian load of the text puts it); nothing when a byte is not
// a digit. Pairs, then fours, then the eight are combined by multiplying.
std::optional<std::uint32_t> EightDigits(std::uint64_t word) noexcept {
  if (!AreEightDigits(word)) {
    return std::nullopt;
  }
  word -= 0x3030303030303030U;
  word = word * 10 + (word >> 8);  // byte 2i: digits 2i and 2i + 1
  word = ((word & 0x000000FF000000FFU) * (100 + (std::uint64_t{1000000} << 32)) +
          ((word >> 16) & 0x000000FF000000FFU) * (1 + (std::uint64_t{10000} << 32))) >>
         32;
  return static_cast<std::uint32_t>(word);
}

// What DeriveKey examines of text: its first MaxNumberLength characters,
// without one leading '+'.
std::string_view ExaminedText(std::string_view text) noexcept {
  text = text.substr(0, MaxNumberLength);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  return text;
}

// Hands each digit of text (examined already) to onDigit, in order, skipping
// spaces and '-'; false, at once, when text holds anything else.
template <class TOnDigit>
bool ForEachDigit(std::string_view text, TOnDigit onDigit) noexcept {
  for (const char c : text) {
    if (static_cast<std::uint8_t>(c - '0') <= 9) {
      onDigit(c);
    } else if (!IsNumberSeparator(c)) {
      return false;
    }
  }
  return true;
}

// The key of the digits of text (examined already) in Mode, or failure when
// text holds anything but digits, spaces and '-'.
template <TDeriveMode Mode>
TDerivedKey DeriveInMode(std::string_view text) noexcept {
  std::uint32_t key = 0;
  if constexpr (Mode == dmDecimal && std::endian::native == std::endian::little) {
    // Runs of eight digits at once (a number written without separators
    // is one), the rest one by one below.
    while (text.size() >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data(), 8);
      const std::optional<std::uint32_t> digits = EightDigits(word);
      if (!digits) {
        break;
      }
      key = key * 100000000U + *digits;  // unsigned: wraps modulo 2^32
      text.remove_prefix(8);
    }
  }
  const bool correct = ForEachDigit(text, [&]([[maybe_unused]] char c) {
    if constexpr (Mode == dmCrcChars) {
      CrcAddByte(key, static_cast<std::uint8_t>(c));
    } else if constexpr (Mode == dmCrcDigits) {
      CrcAddByte(key, static_cast<std::uint8_t>(c - '0'));
    } else if constexpr (Mode == dmDecimal) {
      key = key * 10U + static_cast<std::uint8_t>(c - '0');  // unsigned: wraps modulo 2^32
    }
  });
  return correct ? TDerivedKey{key, true} : TDerivedKey{0, false};
}

}  // namespace

void CrcAddByte(std::uint32_t& key, std::uint8_t byte) noexcept {
  // Feeding bit b of the input while the register's top bit is t flips the
  // polynomial in when t != b: the eight steps equal one step of a plain
  // CRC over (top byte XOR input byte).
  key = (key << 8) ^ CrcTable[(key >> 24) ^ byte];
}

TDerivedKey DeriveKey(std::string_view text, bool jumper4Set, bool jumper5Set) noexcept {
  text = ExaminedText(text);
  switch (DeriveMode(jumper4Set, jumper5Set)) {
    case dmNone:
      return DeriveInMode<dmNone>(text);
    case dmCrcChars:
      return DeriveInMode<dmCrcChars>(text);
    case dmCrcDigits:
      return DeriveInMode<dmCrcDigits>(text);
    case dmDecimal:
      break;
  }
  return DeriveInMode<dmDecimal>(text);
}

TNumberDigits ReadNumberDigits(std::string_view text) noexcept {
  TNumberDigits digits{{}, 0, false};
  text = ExaminedText(text);
  // Runs of eight digits at once, as DeriveKey takes them, the rest one by one.
  while (text.size() >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data(), 8);
    if (!AreEightDigits(word)) {
      break;
    }
    std::memcpy(digits.Text.data() + digits.Size, text.data(), 8);
    digits.Size += 8;
    text.remove_prefix(8);
  }
  digits.Correct = ForEachDigit(text, [&digits](char c) {
    digits.Text[digits.Size++] = c;  // at most MaxNumberLength of them
  });
  if (!digits.Correct) {
    digits.Size = 0;
  }
  return digits;
}

char* WriteHexCode(char* out, std::uint64_t value, unsigned bits) noexcept {
  const unsigned bytes = (bits + 7) / 8;
  if (bytes == 0) {
    return out;
  }
  // From the lowest byte up, each in its place: the lowest alone, every
  // other with the dot after it.
  char* at = out + 3 * (bytes - 1);
  std::memcpy(at, &HexPairs[2 * static_cast<std::size_t>(value & 0xFFU)], 2);
  for (unsigned i = 1; i < bytes; ++i) {
    value >>= 8;
    at -= 3;
    std::memcpy(at, &HexPairs[2 * static_cast<std::size_t>(value & 0xFFU)], 2);
    at[2] = '.';
  }
  return out + 3 * bytes - 1;
}

unsigned DecimalDigits(std::uint32_t v) noexcept {
  return static_cast<unsigned>((v + DigitCountTable[std::bit_width(v | 1U)]) >> 32);
}

char* WriteDecimal(char* out, std::uint64_t v, bool fiveDigits) noexcept {
  if (v >= 100000) {  // the digits above the last five first, then those five
    out = WriteDecimal(out, v / 100000, false);
    return WriteFiveDigits(out, static_cast<std::uint32_t>(v % 100000), true);
  }
  return WriteFiveDigits(out, static_cast<std::uint32_t>(v), fiveDigits);
}

char* WriteDecCode(char* out, std::uint64_t value, bool leadingZeros) noexcept {
  out = WriteDecimal(out, value >> 16, false);
  *out++ = '.';
  return WriteFiveDigits(out, static_cast<std::uint32_t>(value & 0xFFFFU), leadingZeros);
}

std::string FormatHexCode(std::uint64_t value, unsigned bits) {
  char text[CodeRoom];
  return {text, WriteHexCode(text, value, bits)};
}

std::string FormatDecCode(std::uint64_t value, bool leadingZeros) {
  char text[CodeRoom];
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
  const TDerivedKey key = DeriveKey(number, jumper4, jumper5);
  if (!key.Correct) {
    view.WriteStatus(Messages::IncorrectNumber);
    return;
  }
  view.WriteStatus({});
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    ShowCode(view, row, ccHex, key.Key);
    ShowCode(view, row, ccDec, key.Key);
  }
}

}  // namespace keycode
