// Key derivation: the key table, which texts are accepted, the 50-character
// cut, and the key register being reset for every derivation.
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "keycode.h"
#include "reference.h"

namespace {

using keycode::DeriveKey;
using keycode::ReadNumberDigits;
using keycode::TDerivedKey;
using keycode::TNumberDigits;

using keycode_test::AllJumpers;
using keycode_test::ReferenceKey;
using keycode_test::TJumpers;

// ---------------------------------------------------------------------------
// The key table: one expected key per jumper setting (both jumpers: always 0).

struct TKeyCase {
  std::string_view Text;
  // The number modulo 2^32: 4294967295 gives 0xFFFFFFFF and 4294967296 wraps to 0.
  std::uint32_t Decimal;    // no jumpers
  // Leading zeros leave no trace here: "0" and "00" both give 0.
  std::uint32_t CrcDigits;  // jumper 4 only
  // Here the count of zeros matters: "0" gives 0xD4326D90 and "00" gives 0xE4C0C0A5.
  std::uint32_t CrcChars;   // jumper 5 only
};

// GoogleTest prints a failing parameter through this operator, which must stay in the type's
// namespace to be found.
std::ostream& operator<<(std::ostream& out, const TKeyCase& c) {
  return out << '"' << c.Text << '"';
}

class KeyTableTest : public testing::TestWithParam<TKeyCase> {};

TEST_P(KeyTableTest, EveryJumperSettingGivesItsKey) {
  const TKeyCase& c = GetParam();
  // The order has to match AllJumpers: none, jumper 4, jumper 5, both. A change to that list needs
  // the same change here.
  const std::array<std::uint32_t, 4> expected{c.Decimal, c.CrcDigits, c.CrcChars, 0};
  for (std::size_t i = 0; i < AllJumpers.size(); ++i) {
    const TJumpers& j = AllJumpers[i];
    SCOPED_TRACE(j.Name);
    EXPECT_EQ(DeriveKey(c.Text, j.Jumper4, j.Jumper5), (TDerivedKey{expected[i], true}));
  }
}

// The two spellings of +71234567890 share their keys in each column, which pins down that spaces
// and dashes add nothing, even to the character CRC.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    testing::Values(TKeyCase{"123456789", 0x075BCD15, 0xFC86EA3B, 0x89A1897F},
                    TKeyCase{"+71234567890", 0x95E93ED2, 0xDF9BF189, 0x38F2F6C5},
                    TKeyCase{"+7 123-456-78-90", 0x95E93ED2, 0xDF9BF189, 0x38F2F6C5},
                    TKeyCase{"4294967295", 0xFFFFFFFF, 0x7D902B2F, 0x79B07433},
                    TKeyCase{"4294967296", 0x00000000, 0x70D30DF6, 0x74F352EA},
                    TKeyCase{"0", 0, 0, 0xD4326D90}, TKeyCase{"00", 0, 0, 0xE4C0C0A5},
                    // Nothing to derive from: 0 in every mode.
                    TKeyCase{"", 0, 0, 0}, TKeyCase{"+", 0, 0, 0}, TKeyCase{" - ", 0, 0, 0}));

// ---------------------------------------------------------------------------
// Which texts are accepted. Validation does not depend on the jumpers.

struct TValidityCase {
  // A std::string carries its own length, so a text with a NUL inside is tested whole.
  std::string Text;
  bool Valid;
  // Shown in place of Text when a case fails, since Text may hold bytes that do not print.
  const char* Why;
};

std::ostream& operator<<(std::ostream& out, const TValidityCase& c) { return out << c.Why; }

class ValidityTest : public testing::TestWithParam<TValidityCase> {};

// Checks the verdict, and the key just where it must be 0; the values of other keys are left to
// the table and reference tests.
TEST_P(ValidityTest, SameVerdictUnderEveryJumperSetting) {
  const TValidityCase& c = GetParam();
  for (const TJumpers& j : AllJumpers) {
    SCOPED_TRACE(j.Name);
    const TDerivedKey key = DeriveKey(c.Text, j.Jumper4, j.Jumper5);
    EXPECT_EQ(key.Correct, c.Valid);
    if (!key.Correct || (j.Jumper4 && j.Jumper5)) {
      EXPECT_EQ(key.Key, 0U) << "an incorrect number, or both jumpers set: key 0";
    }
  }
}

// Gives n digits in the repeating order 3074185296. The digit at i depends on i alone, so a
// shorter result is a prefix of a longer one, and the first is never 0.
std::string Digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += static_cast<char>('0' + (i * 7 + 3) % 10);
  }
  return s;
}

// Some literals are split because an escape would swallow the characters after it: "\034" is one
// octal escape and "\x801" one hex escape. The texts with a NUL pass their length explicitly, as a
// plain literal would end at the NUL. Around the cut the cases come in pairs: after 50 digits the
// letter is character 51 and ignored, after 49 it is character 50 and rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValidityTest,
    testing::Values(
        TValidityCase{"", true, "empty"}, TValidityCase{"+", true, "a lone plus"},
        TValidityCase{"+7", true, "leading plus"},
        TValidityCase{"+ 7", true, "space after the leading plus"},
        TValidityCase{"+-7", true, "dash after the leading plus"},
        TValidityCase{"1 2-3", true, "spaces and dashes between digits"},
        TValidityCase{"--  --", true, "separators only"},
        TValidityCase{"7 ", true, "trailing space"}, TValidityCase{"8(123)", false, "parentheses"},
        TValidityCase{" +7", false, "plus after a space"},
        TValidityCase{"-+7", false, "plus after a dash"},
        TValidityCase{"++7", false, "two leading pluses"},
        TValidityCase{"7+", false, "trailing plus"}, TValidityCase{"1+2", false, "plus inside"},
        TValidityCase{"12a", false, "a letter at the end"},
        TValidityCase{"a12", false, "a letter at the start"}, TValidityCase{"1\t2", false, "a tab"},
        TValidityCase{"1.2", false, "a dot"},
        TValidityCase{"1/2", false, "a slash (just below '0')"},
        TValidityCase{"1:2", false, "a colon (just above '9')"},
        TValidityCase{std::string("12\0"
                                  "34",
                                  5),
                      false, "NUL inside"},
        TValidityCase{std::string("\0", 1), false, "a lone NUL"},
        TValidityCase{"1\xFF", false, "byte 0xFF"},
        TValidityCase{"\x80"
                      "1",
                      false, "byte 0x80"},
        TValidityCase{"1\xC2\xA0"
                      "2",
                      false, "UTF-8 no-break space"},
        TValidityCase{"\xEF\xBC\x91", false, "UTF-8 fullwidth digit one"},
        TValidityCase{"\xB1", false, "byte 0xB1 ('1' with the top bit set)"},
        // Only the first 50 characters are judged.
        TValidityCase{Digits(50) + "x", true, "50 digits then a letter"},
        TValidityCase{Digits(49) + "x", false, "49 digits then a letter"},
        TValidityCase{"+" + Digits(49) + "x", true, "the plus counts toward the 50"},
        TValidityCase{"+" + Digits(48) + "x", false, "plus, 48 digits then a letter"},
        TValidityCase{std::string(50, ' ') + "(", true, "50 spaces then a parenthesis"}));

// Every byte but a digit, a space or '-' makes the number incorrect wherever
// it stands in a long run of digits (which the engine may read eight at a
// time), whatever the run's alignment: the bytes next to the digits
// (':' to '?' share their high half) and all the others.
TEST(DeriveKeyTest, AnyOtherByteInARunOfDigitsIsIncorrect) {
  const std::string digits = Digits(24);
  for (const std::string prefix : {"", "+", "+7 "}) {
    for (std::size_t at = 0; at < digits.size(); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        std::string text = prefix + digits;
        text[prefix.size() + at] = c;
        if ((c >= '0' && c <= '9') || c == ' ' || c == '-' ||
            (c == '+' && prefix.size() + at == 0)) {
          continue;  // still a number, or one with a leading '+'
        }
        for (const TJumpers& j : AllJumpers) {
          ASSERT_EQ(DeriveKey(text, j.Jumper4, j.Jumper5), (TDerivedKey{0, false}))
              << testing::PrintToString(text) << ", " << j.Name;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The 50-character cut also decides which digits make the key.

TEST(DeriveKeyTest, KeyComesFromTheFirstFiftyCharactersOnly) {
  const std::string digits = Digits(60);
  struct TCase {
    std::string Text;
    std::string SameKeyAs;
    const char* Why;
  };
  // In the dashed text the digits sit at even offsets, so the first 50 characters hold 25 digits,
  // the last of them the 5 at offset 48, followed by a dash. Digits 26 to 28 fall beyond the cut.
  const TCase cases[] = {
      {digits, digits.substr(0, 50), "60 digits"},
      {digits.substr(0, 50) + "x", digits.substr(0, 50), "50 digits then a letter"},
      {"+" + digits, digits.substr(0, 49), "the plus takes one of the 50"},
      {"1-2-3-4-5-6-7-8-9-0-1-2-3-4-5-6-7-8-9-0-1-2-3-4-5-6-7-8", "1234567890123456789012345",
       "separators take their share"},
      {std::string(50, ' ') + "7", "", "digit beyond 50 spaces"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(j.Name);
      const TDerivedKey key = DeriveKey(c.Text, j.Jumper4, j.Jumper5);
      // Needed beside the comparison below: if both texts were wrongly rejected, their results
      // would be equal and the comparison would pass.
      EXPECT_TRUE(key.Correct);
      EXPECT_EQ(key, DeriveKey(c.SameKeyAs, j.Jumper4, j.Jumper5));
    }
  }
}

// ---------------------------------------------------------------------------
// Every derivation starts from key 0: nothing carries over from the last one.

TEST(DeriveKeyTest, SuccessiveDerivationsAreIndependent) {
  // The order of these calls matters. If the decimal value were kept, "1" after "99999" would give
  // 999991 instead of 1, and "3" after the rejected "12x" could give 123.
  EXPECT_EQ(DeriveKey("99999", false, false), (TDerivedKey{99999, true}));
  EXPECT_EQ(DeriveKey("1", false, false), (TDerivedKey{1, true}));
  EXPECT_EQ(DeriveKey("12x", false, false), (TDerivedKey{0, false}));
  EXPECT_EQ(DeriveKey("3", false, false), (TDerivedKey{3, true}))
      << "a failed derivation must not leak either";
  EXPECT_EQ(DeriveKey("123456789", false, true), ReferenceKey("123456789", false, true))
      << "nor a CRC";
}

// ---------------------------------------------------------------------------
// Random numbers against the reference derivation written from the rules.

TEST(DeriveKeyTest, RandomNumbersMatchTheReference) {
  // The fixed seed repeats the same texts on one standard library; another may map the generator's
  // numbers to different picks.
  std::mt19937 rng(20240531);
  // Forty digits and two separators, so about one character in 21 is a space or dash. With no
  // other characters, and a plus only in front, the texts stay within what is accepted.
  constexpr std::string_view Alphabet = "0123456789012345678901234567890123456789 -";
  std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
  // Lengths from 0 to 60 cover the empty text and both sides of the 50-character cut.
  std::uniform_int_distribution<std::size_t> length(0, 60);
  for (int n = 0; n < 2000; ++n) {
    std::string text = (n % 2 == 0) ? "+" : "";
    for (std::size_t len = length(rng); len > 0; --len) {
      text += Alphabet[pick(rng)];
    }
    SCOPED_TRACE(text);
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(j.Name);
      // Compares the whole result, so the verdict is checked along with the key.
      EXPECT_EQ(DeriveKey(text, j.Jumper4, j.Jumper5), ReferenceKey(text, j.Jumper4, j.Jumper5));
    }
  }
}

// ---------------------------------------------------------------------------
// A number's digits: what makes two spellings the same number.

TEST(NumberDigitsTest, DigitsAreWhatTheKeyIsDerivedFrom) {
  const std::string digits = Digits(60);
  struct TCase {
    std::string Text;
    bool Correct;
    std::string Digits;
    const char* Why;
  };
  const TCase cases[] = {
      {"+79123456780", true, "79123456780", "a leading plus"},
      {"+7 912 345-67-80", true, "79123456780", "spaces and dashes"},
      {"79123456780", true, "79123456780", "digits only"},
      {"89123456780", true, "89123456780", "another first digit: another number"},
      {"0123", true, "0123", "leading zeros are digits"},
      {"", true, "", "empty"},
      {"+ -", true, "", "nothing but a plus and separators"},
      {"8(912)3456780", false, "", "parentheses"},
      {"++7", false, "", "two pluses"},
      {"1234567x9", false, "", "a letter after a run of eight digits"},
      {digits, true, digits.substr(0, 50), "only the first 50 characters"},
      {"+" + digits, true, digits.substr(0, 49), "the plus takes one of the 50"},
      {digits.substr(0, 50) + "x", true, digits.substr(0, 50), "a letter beyond the 50"},
      {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", true, "1234567890123456789012345",
       "separators take their share of the 50"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    const TNumberDigits read = ReadNumberDigits(c.Text);
    EXPECT_EQ(read.Correct, c.Correct);
    EXPECT_EQ(read.Digits(), c.Digits);
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(j.Name);
      EXPECT_EQ(read.Correct, DeriveKey(c.Text, j.Jumper4, j.Jumper5).Correct);
      if (read.Correct) {
        EXPECT_EQ(DeriveKey(read.Digits(), j.Jumper4, j.Jumper5),
                  DeriveKey(c.Text, j.Jumper4, j.Jumper5));
      }
    }
  }
}

TEST(NumberDigitsTest, RandomTextsGiveTheKeyOfTheirDigits) {
  std::mt19937 rng(20270102);
  constexpr std::string_view Alphabet = "012345678901234567890123456789 -x+";
  std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 60);
  for (int n = 0; n < 2000; ++n) {
    std::string text = (n % 2 == 0) ? "+" : "";
    for (std::size_t len = length(rng); len > 0; --len) {
      text += Alphabet[pick(rng)];
    }
    SCOPED_TRACE(text);
    const TNumberDigits read = ReadNumberDigits(text);
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(j.Name);
      const TDerivedKey key = ReferenceKey(text, j.Jumper4, j.Jumper5);
      ASSERT_EQ(read.Correct, key.Correct);
      if (read.Correct) {
        EXPECT_EQ(ReferenceKey(read.Digits(), j.Jumper4, j.Jumper5), key);
        EXPECT_EQ(read.Digits().find_first_not_of("0123456789"), std::string_view::npos);
      }
    }
  }
}

}  // namespace
