#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "messages.h"

namespace {

using keycode::Messages::With;

TEST(MessagesWith, FillsEachNamedPartAndLeavesTheRest) {
  struct TCase {
    std::string_view Text;
    std::string_view Expected;
  };
  // Parts: "file" is "a.csv", "line" is "7", "odd" is "{line}".
  const TCase cases[] = {
      {"no part", "no part"},
      {"{file}", "a.csv"},
      {"cannot read '{file}' at line {line}", "cannot read 'a.csv' at line 7"},
      {"{line}{line}", "77"},                            // a name twice
      {"{file} {unknown} {line}", "a.csv {unknown} 7"},  // a name not given stays
      {"{odd} and {line}", "{line} and 7"},              // a value is not filled again
      {"an open { brace, then {line}", "an open { brace, then 7"},
      {"{line} then an open {", "7 then an open {"},
      {"{}", "{}"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(With(c.Text, {{"file", "a.csv"}, {"line", "7"}, {"odd", "{line}"}}), c.Expected)
        << c.Text;
  }
}

TEST(MessagesWith, KeepsEveryByteOfAValue) {
  const std::string value("a\0\"\\\n\xE9", 6);
  EXPECT_EQ(With("[{v}]", {{"v", value}}), "[" + value + "]");
}

}  // namespace
