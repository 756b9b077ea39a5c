// What the engine tests and the fuzzer share: the CRC step exactly as the unit
// defines it, bit by bit (the slow reference the table-driven step is checked
// against), the key derived from the rules alone, character by character, and
// the four jumper settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <string_view>

#include "keycode.h"

namespace keycode {

// How a test failure shows a derivation: the key in hexadecimal, or failure.
inline void PrintTo(const TDerivedKey& derived, std::ostream* out) {
  if (!derived.Correct) {
    *out << "(incorrect number)";
  } else {
    *out << "0x" << std::hex << std::uppercase << derived.Key << std::dec << std::nouppercase;
  }
}

}  // namespace keycode

namespace keycode_test {

// Per bit, most significant first: shift the register left and XOR in the
// polynomial when the bit shifted out differs from the input bit.
inline std::uint32_t BitwiseCrc(std::uint32_t reg, std::uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) {
    const bool top = (reg >> 31) != 0;
    const bool in = ((byte >> bit) & 1U) != 0;
    reg <<= 1;
    if (top != in) {
      reg ^= 0x04C11DB7U;
    }
  }
  return reg;
}

// The key of text under the jumpers, or failure for an incorrect number: of
// the first 50 characters, one leading '+' is skipped, then spaces and '-';
// any other character but a digit makes the number incorrect. No jumper: the
// decimal value modulo 2^32; jumper 4: the CRC of the digit values; jumper 5:
// the CRC of the digits' character codes; both: 0.
inline keycode::TDerivedKey ReferenceKey(std::string_view text, bool jumper4, bool jumper5) {
  const std::size_t judged = text.size() < 50 ? text.size() : 50;
  std::uint64_t decimal = 0;  // kept below 2^32 by the modulo
  std::uint32_t crcDigits = 0;
  std::uint32_t crcChars = 0;
  for (std::size_t i = 0; i < judged; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((i == 0 && c == '+') || c == ' ' || c == '-') {
      continue;
    }
    if (c < '0' || c > '9') {
      return {0, false};
    }
    decimal = (decimal * 10U + (c - '0')) % 4294967296ULL;
    crcDigits = BitwiseCrc(crcDigits, static_cast<std::uint8_t>(c - '0'));
    crcChars = BitwiseCrc(crcChars, c);
  }
  if (jumper4 && jumper5) {
    return {0, true};
  }
  if (jumper4) {
    return {crcDigits, true};
  }
  if (jumper5) {
    return {crcChars, true};
  }
  return {static_cast<std::uint32_t>(decimal), true};
}

struct TJumpers {
  bool Jumper4;
  bool Jumper5;
  const char* Name;
};

// Neither, jumper 4 only, jumper 5 only, both.
inline constexpr std::array<TJumpers, 4> AllJumpers{{
    {false, false, "no jumpers (decimal)"},
    {true, false, "jumper 4 (CRC of digit values)"},
    {false, true, "jumper 5 (CRC of character codes)"},
    {true, true, "both jumpers (none)"},
}};

}  // namespace keycode_test
