// Text escaping and encoding for the printers' formats: pure functions that
// write a number's text, made safe for its destination, to out and return
// the end of what they wrote; and, for the texts the printers write as they
// stand, the rules that say they may, to be checked when compiling.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace keycode::printers {

// No function here writes more than this for a text of size bytes.
constexpr std::size_t MaxEscapedLength(std::size_t size) noexcept { return 6 * size + 2; }

// The text as it is.
inline char* WriteText(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Length of the well-formed UTF-8 sequence text starts with, or 0 if it does
// not start with one (stray continuation byte, overlong form, surrogate,
// beyond U+10FFFF, or cut short). text is not empty.
std::size_t Utf8SequenceLength(std::string_view text) noexcept;

// Whether c is a control character: C0 or DEL.
constexpr bool IsControl(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Whether text is printable ASCII without quote or backslash: what
// WriteQuotedForTerminal and WriteJsonString write as it stands.
constexpr bool NeedsNoEscape(std::string_view text) noexcept {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80 && !IsControl(c) && c != '"' && c != '\\';
  });
}

// For a terminal: between double quotes, so that spaces and the empty number
// are visible, with everything a terminal could obey escaped C-style: quote,
// backslash, control characters (\t \r \n, otherwise \xNN; C1 controls as
// \u00NN) and bytes that are not UTF-8 (\xNN).
char* WriteQuotedForTerminal(char* out, std::string_view text) noexcept;

// One RFC 4180 field. The bytes are kept exactly as they came (NUL and bytes
// that are not UTF-8 included), so that a CSV reader gets the very text back;
// the field is quoted, quotes doubled, when it holds a comma, a quote or any
// control character (CR and LF among them), or starts or ends with a space or
// tab that a lenient reader might trim.
char* WriteCsvField(char* out, std::string_view text) noexcept;

// Whether text starts or ends with a space or tab, which makes a CSV field
// need quotes whatever else it holds.
constexpr bool CsvEndsNeedQuotes(std::string_view text) noexcept {
  return !text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
}

// Whether c makes a CSV field need quotes wherever it stands: a comma, a
// quote or a control character.
constexpr bool CsvNeedsQuotes(char c) noexcept { return c == ',' || c == '"' || IsControl(c); }

// Whether WriteCsvField writes text as it stands, without quotes.
constexpr bool CsvNeedsNoQuotes(std::string_view text) noexcept {
  return !CsvEndsNeedQuotes(text) && std::none_of(text.begin(), text.end(), CsvNeedsQuotes);
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so the output is
// valid UTF-8 whatever the input.
char* WriteJsonString(char* out, std::string_view text);
// The same, appended to out.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace keycode::printers
