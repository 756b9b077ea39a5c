// Writes the page's rows of codes to standard output, one for each of the
// engine's formats in its order: the title, then a read-only field and its
// copy button under HEX and under DEC, each named by its row and column as
// the window's fields are. Run through node at build time (site.cmake puts
// the rows into index.html), so the page holds them before the engine loads.
#include <cstdio>
#include <string>
#include <string_view>

#include "keycode.h"

namespace {

// text with the characters that HTML gives a meaning to written as references.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

int main() {
  std::string rows;
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::string title = Escaped(format.Title);
    rows += "      <span class=\"title\">" + title + "</span>\n";
    for (const auto& [column, heading] : {std::pair{"hex", "HEX"}, std::pair{"dec", "DEC"}}) {
      const std::string name = title + " " + heading;
      rows += std::string("      <span class=\"cell ") + column +
              "\"><input class=\"code\" readonly aria-label=\"" + name +
              "\"><button class=\"copy\" type=\"button\" aria-label=\"Copy " + name +
              "\">Copy</button></span>\n";
    }
  }
  return std::fputs(rows.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
