#include "text_escape.h"

#include <algorithm>
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace keycode::printers {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

char* WriteHexEscape(char* out, unsigned char byte) noexcept {
  *out++ = '\\';
  *out++ = 'x';
  *out++ = HexDigits[byte >> 4];
  *out++ = HexDigits[byte & 0xFU];
  return out;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) noexcept {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}

char* WriteQuotedForTerminal(char* out, std::string_view text) noexcept {
  *out++ = '"';
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    std::size_t used = 1;
    if (c == '"' || c == '\\') {
      *out++ = '\\';
      *out++ = c;
    } else if (c == '\t') {
      out = WriteText(out, "\\t");
    } else if (c == '\r') {
      out = WriteText(out, "\\r");
    } else if (c == '\n') {
      out = WriteText(out, "\\n");
    } else if (IsControl(c)) {
      out = WriteHexEscape(out, byte);
    } else if (byte < 0x80) {
      *out++ = c;
    } else if ((used = Utf8SequenceLength(text)) == 0) {
      used = 1;
      out = WriteHexEscape(out, byte);
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      const auto control = static_cast<unsigned char>(text[1]);
      out = WriteText(out, "\\u00");
      *out++ = HexDigits[control >> 4];
      *out++ = HexDigits[control & 0xFU];
    } else {
      out = WriteText(out, text.substr(0, used));
    }
    text.remove_prefix(used);
  }
  *out++ = '"';
  return out;
}

char* WriteCsvField(char* out, std::string_view text) noexcept {
  if (CsvNeedsNoQuotes(text)) {
    return WriteText(out, text);
  }
  *out++ = '"';
  for (const char c : text) {
    if (c == '"') {
      *out++ = '"';
    }
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

char* WriteJsonString(char* out, std::string_view text) {
  // Every usual number is written as it is; anything else goes through
  // nlohmann/json's escaping.
  if (NeedsNoEscape(text)) {
    *out++ = '"';
    out = WriteText(out, text);
    *out++ = '"';
    return out;
  }
  const nlohmann::json value(text);
  return WriteText(out, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AppendJsonString(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + MaxEscapedLength(text.size()));
  out.resize(static_cast<std::size_t>(WriteJsonString(out.data() + at, text) - out.data()));
}

}  // namespace keycode::printers
