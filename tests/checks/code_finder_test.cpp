// Reading a code as a user copies it, every way it reads, and finding the
// formats and columns in which a number gives it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "code_finder.h"
#include "keycode.h"

namespace {

using keycode::checks::ReadCode;
using keycode::checks::TCodeFinder;
using keycode::checks::TCodeMatch;
using keycode::checks::TCodeReading;
using keycode::checks::TReading;

constexpr TReading Hex = TReading::Hex;
constexpr TReading HighLow = TReading::HighLow;
constexpr TReading Decimal = TReading::Decimal;

struct TReadCase {
  std::string_view Code;
  std::vector<TCodeReading> Readings;
};

TEST(ReadCode, EveryWayACodeIsWritten) {
  const TReadCase cases[] = {
      {"E9.3E.D2", {{Hex, 0xE93ED2}}},
      {"e9.3e.d2", {{Hex, 0xE93ED2}}},
      {"E9 3E D2", {{Hex, 0xE93ED2}}},
      {"E9:3E:D2", {{Hex, 0xE93ED2}}},
      {"E93ED2", {{Hex, 0xE93ED2}}},
      {" E9.3E.D2\r\n", {{Hex, 0xE93ED2}}},
      {"95E93ED2", {{Hex, 0x95E93ED2}}},
      {"00.95.E9.3E.D2", {{Hex, 0x95E93ED2}}},
      {"233.16082", {{HighLow, 233U << 16 | 16082U}}},
      {"233,16082", {{HighLow, 233U << 16 | 16082U}}},
      {"0233.016082", {{HighLow, 233U << 16 | 16082U}}},
      {"1.00005", {{HighLow, 65541}}},
      {"1.5", {{HighLow, 65541}}},
      // Read more than one way: each is tried.
      {"12.34", {{Hex, 0x1234}, {HighLow, 12U << 16 | 34U}}},
      {"12345678", {{Hex, 0x12345678}, {Decimal, 12345678}}},
      {"2515091154", {{Hex, 0x2515091154}, {Decimal, 2515091154}}},
      {"0", {{Hex, 0}, {Decimal, 0}}},
      // Read no way.
      {"", {}},
      {" ", {}},
      {"zz", {}},
      {"0x95E93ED2", {}},
      {"E9.3E:D2", {}},
      {"E9..3E.D2", {}},
      {"E9.3E.D", {}},
      {"E9.3E.D2.", {}},
      {"9.3E.D2", {}},
      {"00.00.95.E9.3E.D2", {}},
      {"12345678901", {}},
      {"1.2.3", {}},
      {"233.65536", {}},
      {"16777216.0", {}},
      {"-233.16082", {}},
      {".16082", {}},
      {"233.", {}},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.Code));
    EXPECT_EQ(ReadCode(c.Code), c.Readings);
  }
}

// Every code the window writes reads back as itself, in the column it came
// from: each format's hexadecimal code (in lower case too, and with ':'), its
// decimal one with leading zeros and without, and the whole as a decimal.
TEST(ReadCode, EveryCodeTheWindowWritesReadsBack) {
  std::mt19937 rng(20270102);
  std::uniform_int_distribution<std::uint32_t> keys;
  const auto has = [](std::string_view code, TCodeReading reading) {
    const std::vector<TCodeReading> readings = ReadCode(code);
    return std::find(readings.begin(), readings.end(), reading) != readings.end();
  };
  for (int n = 0; n < 3000; ++n) {
    const std::uint32_t key = n < 2 ? (n == 0 ? 0U : 0xFFFFFFFFU) : keys(rng);
    for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
      const std::uint64_t code = keycode::MaskToWidth(key, format.Bits);
      std::string hex = keycode::FormatHexCode(code, format.Bits);
      SCOPED_TRACE(hex);
      EXPECT_TRUE(has(hex, {Hex, code}));
      std::replace(hex.begin(), hex.end(), '.', ':');
      std::transform(hex.begin(), hex.end(), hex.begin(),
                     [](char c) { return static_cast<char>(std::tolower(c)); });
      EXPECT_TRUE(has(hex, {Hex, code}));
      EXPECT_TRUE(has(keycode::FormatDecCode(code, false), {HighLow, code}));
      EXPECT_TRUE(has(keycode::FormatDecCode(code, true), {HighLow, code}));
      EXPECT_TRUE(has(std::to_string(code), {Decimal, code}));
    }
  }
}

// Where +71234567890 (key 95E93ED2 with no jumper) gives each reading of its
// codes: the Wg26 code is the key's lowest three bytes, every other format
// holds the whole key.
TEST(CodeFinder, EachReadingOfACodeFindsItsFormatsAndColumn) {
  struct TCase {
    std::string_view Code;
    std::vector<std::size_t> Rows;  // of KeyFormats
    TReading Reading;
  };
  const std::vector<std::size_t> wholeKey = {0, 2, 3, 4, 5};
  const TCase cases[] = {
      {"E9.3E.D2", {1}, Hex},
      {"e9:3e:d2", {1}, Hex},
      {"E9 3E D2", {1}, Hex},
      {"E93ED2", {1}, Hex},
      {"95E93ED2", wholeKey, Hex},
      {"95.E9.3E.D2", wholeKey, Hex},
      {"00.95.E9.3E.D2", wholeKey, Hex},
      {"233.16082", {1}, HighLow},
      {"233,16082", {1}, HighLow},
      {"00233,016082", {1}, HighLow},
      {"38377.16082", wholeKey, HighLow},
      {"15285970", {1}, Decimal},
      {"2515091154", wholeKey, Decimal},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Code));
    const TCodeFinder finder(ReadCode(c.Code), {{false, false}});
    std::vector<std::size_t> rows;
    for (const TCodeMatch& match : finder.Matches("+71234567890")) {
      rows.push_back(match.Format);
      EXPECT_EQ(match.Reading, c.Reading);
      EXPECT_EQ(match.Code,
                keycode::MaskToWidth(0x95E93ED2U, keycode::KeyFormats[match.Format].Bits));
    }
    EXPECT_EQ(rows, c.Rows);
    EXPECT_TRUE(finder.Matches("65541").empty());
    EXPECT_TRUE(finder.Matches("8(123)").empty());
  }
}

TEST(CodeFinder, EveryJumperSettingTriedSaysWhichMatched) {
  // +71234567890 has key 38F2F6C5 under jumper 5; under both jumpers every
  // key is 0, whose Wg26 code is 00.00.00.
  const TCodeFinder finder(ReadCode("F2.F6.C5"), {std::begin(keycode::checks::AllJumperSettings),
                                                  std::end(keycode::checks::AllJumperSettings)});
  const std::vector<TCodeMatch> matches = finder.Matches("+71234567890");
  ASSERT_EQ(matches.size(), 1U);
  EXPECT_FALSE(matches[0].Jumpers.Jumper4);
  EXPECT_TRUE(matches[0].Jumpers.Jumper5);
  EXPECT_EQ(matches[0].Format, 1U);

  const TCodeFinder zero(ReadCode("00.00.00"), {{false, true}, {true, true}});
  const std::vector<TCodeMatch> all = zero.Matches("65541");
  ASSERT_EQ(all.size(), keycode::KeyFormats.size());
  for (const TCodeMatch& match : all) {
    EXPECT_TRUE(match.Jumpers.Jumper4 && match.Jumpers.Jumper5);
  }
}

}  // namespace
