// The CRC step exactly as the unit defines it, bit by bit: the slow
// reference that the engine's table-driven step is checked against.
#pragma once

#include <cstdint>

namespace keycode::test {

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

}  // namespace keycode::test
