// The table-driven CRC step against its bitwise definition.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "reference.h"

namespace {

using keycode_test::BitwiseCrc;

TEST(CrcAddByteTest, EqualsTheBitwiseStepForEveryByteAndManyRegisters) {
  std::mt19937 rng(0x5EED);
  // The 500 random registers join 8 chosen ones, and each of the 508 meets 256 byte values:
  // 130,048 steps. The fixed seed makes a failure repeatable.
  std::vector<std::uint32_t> registers{0x00000000, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF,
                                       0x00000001, 0x04C11DB7, 0xFF000000, 0x00FFFFFF};
  for (int i = 0; i < 500; ++i) {
    registers.push_back(static_cast<std::uint32_t>(rng()));
  }
  for (const std::uint32_t start : registers) {
    for (unsigned b = 0; b < 256; ++b) {
      // CrcAddByte changes its register in place, so it gets a copy; start is still needed for the
      // reference call and the failure text.
      std::uint32_t reg = start;
      keycode::CrcAddByte(reg, static_cast<std::uint8_t>(b));
      const std::uint32_t want = BitwiseCrc(start, static_cast<std::uint8_t>(b));
      if (reg != want) {
        ADD_FAILURE() << std::hex << "register 0x" << start << ", byte 0x" << b << ": got 0x" << reg
                      << ", want 0x" << want;
        return;  // one report is enough
      }
    }
  }
}

}  // namespace
