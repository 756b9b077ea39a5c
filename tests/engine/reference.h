// What the engine tests share: the CRC step exactly as the unit defines it,
// bit by bit (the slow reference the table-driven step is checked against),
// and the four jumper settings.
#pragma once

#include <array>
#include <cstdint>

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
