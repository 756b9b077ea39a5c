// Rendering of a key in the output formats.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "recording_view.h"
#include "rows_fixture.h"

namespace {

using keycode::FormatDecCode;
using keycode::FormatHexCode;
using keycode::KeyFormats;
using keycode::MaskToWidth;

// The formats are the rows of the fixture every front end's tests read, in
// its order: caption and width.
TEST(FormatTest, KeyFormatsAreTheFixturesRows) {
  const auto& rows = keycode_test::RowsFixture().Rows;
  ASSERT_EQ(rows.size(), KeyFormats.size());
  for (std::size_t r = 0; r < KeyFormats.size(); ++r) {
    EXPECT_EQ(KeyFormats[r].Title, rows[r].Title) << "row " << r;
    EXPECT_EQ(KeyFormats[r].Bits, rows[r].Bits) << "row " << r;
  }
}

// Every key of the fixture rendered in every row, masked to its width, as
// the fixture has it: hexadecimal, and decimal with the case's zeros.
TEST(FormatTest, EveryKeyInEveryRow) {
  for (const keycode_test::TFixtureCase& c : keycode_test::RowsFixture().Cases) {
    const auto key = static_cast<std::uint32_t>(std::stoul(c.Key, nullptr, 16));
    for (std::size_t r = 0; r < KeyFormats.size(); ++r) {
      SCOPED_TRACE(testing::Message() << "key " << c.Key << ", zeros " << c.LeadingZeros << ", row "
                                      << r << " (" << KeyFormats[r].Title << ")");
      const unsigned bits = KeyFormats[r].Bits;
      const std::uint64_t masked = MaskToWidth(key, bits);
      EXPECT_EQ(FormatHexCode(masked, bits), c.Codes.at(r).Hex);
      EXPECT_EQ(FormatDecCode(masked, c.LeadingZeros), c.Codes.at(r).Dec);
    }
  }
}

// The width is rounded up to whole bytes, and leading zero bytes or digits are kept: 9 bits take
// two bytes, so 0x1AB reads 01.AB, and 35 bits take five.
TEST(FormatTest, HexByteCountFollowsTheWidth) {
  struct TCase {
    std::uint64_t Value;
    unsigned Bits;
    const char* Text;
  };
  const TCase cases[] = {
      {0xAB, 8, "AB"},
      {0x1AB, 9, "01.AB"},
      {0xABCD, 16, "AB.CD"},
      {0x7FFFFFFFF, 35, "07.FF.FF.FF.FF"},
      {0xFEDCBA9876, 40, "FE.DC.BA.98.76"},
      {0x0A0B0C0D, 32, "0A.0B.0C.0D"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FormatHexCode(c.Value, c.Bits), c.Text) << c.Bits << " bits";
  }
}

TEST(FormatTest, DecimalPadsOnlyTheLowHalf) {
  struct TCase {
    std::uint64_t Value;
    const char* Plain;
    const char* Zeros;
  };
  const TCase cases[] = {
      {0x0001000A, "1.10", "1.00010"},
      {0x000A0000, "10.0", "10.00000"},
      {0x00010000, "1.0", "1.00000"},
      {0x0001FFFF, "1.65535", "1.65535"},
      {0x00002710, "0.10000", "0.10000"},
      {0x0000270F, "0.9999", "0.09999"},
      {0x00FFFFFF, "255.65535", "255.65535"},
      {0x100000000, "65536.0", "65536.00000"},
      // Wider values: a high part of more than five digits, zeros inside it.
      {99999ULL << 16 | 7, "99999.7", "99999.00007"},
      {100000ULL << 16, "100000.0", "100000.00000"},
      {100001ULL << 16 | 5, "100001.5", "100001.00005"},
      {10000000000ULL << 16 | 1, "10000000000.1", "10000000000.00001"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.Value);
    EXPECT_EQ(FormatDecCode(c.Value, false), c.Plain);
    EXPECT_EQ(FormatDecCode(c.Value, true), c.Zeros);
  }
}

// Every 16-bit half, high and low, at each digit count and with the zeros
// on and off, reads as its plain decimal digits.
TEST(FormatTest, DecimalRendersEveryHalf) {
  // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (std::uint32_t half = 0; half <= 0xFFFF; ++half) {
    const std::string digits = std::to_string(half);
    // The subtraction cannot go below zero, since the largest half, 65535, has five digits.
    const std::string padded = std::string(5 - digits.size(), '0') + digits;
    // ASSERT stops at the first wrong half, where EXPECT could report up to 65,536 of them.
    ASSERT_EQ(FormatDecCode(std::uint64_t{half} << 16, false), digits + ".0") << half;
    ASSERT_EQ(FormatDecCode(std::uint64_t{half} << 16 | 0xFFFF, true), digits + ".65535") << half;
    ASSERT_EQ(FormatDecCode(0xFFFF0000U | half, false), "65535." + digits) << half;
    ASSERT_EQ(FormatDecCode(half, true), "0." + padded) << half;
  }
}

// The widest texts any 64-bit value gives fit MaxCodeLength, which callers
// of WriteHexCode and WriteDecCode size their buffers by.
TEST(FormatTest, WidestTextsFitMaxCodeLength) {
  const std::uint64_t all = ~std::uint64_t{0};
  EXPECT_EQ(FormatHexCode(all, 64), "FF.FF.FF.FF.FF.FF.FF.FF");
  EXPECT_EQ(FormatDecCode(all, false), "281474976710655.65535");
  EXPECT_EQ(FormatDecCode(0xFFFFFFFFFFFF0001, true), "281474976710655.00001");
  EXPECT_EQ(FormatHexCode(all, 64).size(), keycode::MaxCodeLength);
  // The longest reach of the decimal writer's eight-byte stores, into
  // exactly CodeRoom characters (a sanitizer build sees a write beyond them).
  const auto room = std::make_unique<char[]>(keycode::CodeRoom);
  const char* const end = keycode::WriteDecCode(room.get(), 0xFFFFFFFFFFFF0000, false);
  EXPECT_EQ(std::string_view(room.get(), static_cast<std::size_t>(end - room.get())),
            "281474976710655.0");
}

TEST(FormatTest, MaskToWidthKeepsTheLowBits) {
  struct TCase {
    std::uint64_t Value;
    unsigned Bits;
    std::uint64_t Masked;
  };
  // Width 0 must give 0, and 35 ends in the middle of a byte, leaving 2^35 - 1 = 0x7FFFFFFFF.
  const TCase cases[] = {
      {0xFFFFFFFFFFFFFFFF, 0, 0},
      {0xFFFFFFFFFFFFFFFF, 1, 1},
      {0x95E93ED2, 24, 0xE93ED2},
      {0x95E93ED2, 32, 0x95E93ED2},
      {0xFFFFFFFFFFFFFFFF, 35, 0x7FFFFFFFF},
      {0xFFFFFFFFFFFFFFFF, 40, 0xFFFFFFFFFF},
      {0x123456789ABCDEF0, 40, 0x789ABCDEF0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(MaskToWidth(c.Value, c.Bits), c.Masked) << c.Bits << " bits";
  }
}

// ShowCode masks to the row's width, renders in the column asked for and reads
// the leading-zeros switch only for the decimal column.
TEST(ShowCodeTest, MasksToTheRowAndRendersItsColumn) {
  using keycode::ccDec;
  using keycode::ccHex;
  using keycode_test::DecEvent;
  using keycode_test::HexEvent;
  using keycode_test::LeadingZerosRead;
  using keycode_test::TRecordingView;
  using keycode_test::TViewEvent;
  struct TCase {
    std::size_t Row;
    keycode::TCodeColumn Column;
    std::uint32_t Key;
    bool Zeros;
    // The full sequence of calls the view should see, in order. The hexadecimal cases with Zeros
    // set list no read of the switch, so an unneeded read fails them.
    std::vector<TViewEvent> Events;
  };
  const TCase cases[] = {
      {0, ccHex, 0x95E93ED2, false, {HexEvent(0, "95.E9.3E.D2")}},
      {1, ccHex, 0x95E93ED2, true, {HexEvent(1, "E9.3E.D2")}},
      {3, ccHex, 0xFFFFFFFF, true, {HexEvent(3, "00.FF.FF.FF.FF")}},
      {1, ccDec, 0xFFFFFFFF, false, {LeadingZerosRead(), DecEvent(1, "255.65535")}},
      {2, ccDec, 0x00010005, true, {LeadingZerosRead(), DecEvent(2, "1.00005")}},
      {5, ccDec, 0x00010005, false, {LeadingZerosRead(), DecEvent(5, "1.5")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.Row << ", column " << int{c.Column});
    // A new view for each case, so that events from an earlier one do not pile up in the
    // comparison.
    TRecordingView view("", false, false, c.Zeros);
    keycode::ShowCode(view, c.Row, c.Column, c.Key);
    EXPECT_EQ(view.Events, c.Events);
  }
}

}  // namespace
