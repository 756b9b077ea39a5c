// UTF-8 <-> UTF-16 at the Win32 boundary: every text the layer hands to a
// control, every text read back, and the console's command line go through
// these two functions.
#include "utf16.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using keycode::Narrow;
using keycode::Widen;

struct TRoundTrip {
  const char* name;
  std::string utf8;
  std::wstring utf16;
};

// Test names show the case's name, not the bytes of the structure.
void PrintTo(const TRoundTrip& c, std::ostream* os) { *os << c.name; }

class Utf16RoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(Utf16RoundTrip, BothWaysAgree) {
  EXPECT_EQ(Widen(GetParam().utf8), GetParam().utf16);
  EXPECT_EQ(Narrow(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16RoundTrip,
    ::testing::Values(TRoundTrip{"empty", "", L""}, TRoundTrip{"ascii", "+7 123-45", L"+7 123-45"},
                      TRoundTrip{"cyrillic",
                                 "\xD1\x81 \xD0\xBD\xD1\x83\xD0\xBB\xD1\x8F\xD0\xBC\xD0\xB8",
                                 L"\x0441 \x043D\x0443\x043B\x044F\x043C\x0438"},
                      TRoundTrip{"three bytes", "\xE2\x82\xAC", L"\x20AC"},
                      TRoundTrip{"surrogate pair", "7\xF0\x9D\x9F\x99", L"7\xD835\xDFD9"},
                      TRoundTrip{"embedded nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    [](const ::testing::TestParamInfo<TRoundTrip>& param) {
      std::string name = param.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// Malformed input never disappears silently: each bad sequence becomes a
// replacement character and the text around it is kept.
TEST(Utf16Malformed, BecomesReplacementCharacters) {
  EXPECT_EQ(Widen("1\xFF"
                  "2"),
            L"1\xFFFD"
            L"2");
  EXPECT_EQ(Widen("\xD0"), L"\xFFFD");                             // truncated two-byte sequence
  EXPECT_EQ(Narrow(std::wstring(L"a\xD800z")), "a\xEF\xBF\xBDz");  // lone surrogate
}

}  // namespace
