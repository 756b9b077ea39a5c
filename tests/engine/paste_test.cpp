// The paste rule: what a paste into the number field inserts, which the
// window's layer and the web page both take from the engine.
#include <string_view>

#include <gtest/gtest.h>

#include "keycode.h"

namespace {

struct TPasteCase {
  const char* Name;
  std::string_view Pasted;
  std::string_view Inserted;
};

TEST(PastedText, IsTheFirstLine) {
  const TPasteCase cases[] = {
      {"one line", "+7 912 345-67-89", "+7 912 345-67-89"},
      {"nothing", "", ""},
      {"ending in LF", "65541\n", "65541"},
      {"ending in CR LF", "65541\r\n", "65541"},
      {"ending in CR", "65541\r", "65541"},
      {"lines after CR LF", "65541\r\n+7 999\r\n", "65541"},
      {"a line after LF", "65541\n+7 999", "65541"},
      {"a line after a lone CR", "65541\r+7 999", "65541"},
      {"LF before CR", "1\n2\r3", "1"},
      {"an empty first line", "\n65541", ""},
      {"only line ends", "\r\n\r\n", ""},
      // Blanks and tabs are the number's (the engine skips spaces and
      // rejects tabs), not the paste's to trim.
      {"blanks kept", " 65541 \t\n", " 65541 \t"},
      {"a NUL is no line end", std::string_view("1\0002\n3", 5), std::string_view("1\0002", 3)},
      {"Cyrillic", "\xD0\xB0\xD0\xB1\n\xD0\xB2", "\xD0\xB0\xD0\xB1"},
      // Unicode's own line and paragraph separators, NEL, VT and FF do not
      // end a line for a single-line field.
      {"U+2028 and U+0085",
       "1\xE2\x80\xA8"
       "2\xC2\x85"
       "3",
       "1\xE2\x80\xA8"
       "2\xC2\x85"
       "3"},
      {"VT and FF", "1\v2\f3", "1\v2\f3"},
  };
  for (const TPasteCase& c : cases) {
    EXPECT_EQ(keycode::PastedText(c.Pasted), c.Inserted) << c.Name;
  }
}

}  // namespace
