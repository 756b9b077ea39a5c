// The engine's interface to the web page, compiled to WebAssembly: a few C
// functions over the module's memory. The page writes a number's UTF-8 bytes
// into the buffer that zorvel_input returns, calls one function with the
// switches, and reads that function's answer (zorvel_result, of the size the
// function returned). app.js wraps this for the page.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keycode.h"

namespace {

// The switches, as one number: a bit each.
enum TSwitch : unsigned {
  swJumper4 = 1,
  swJumper5 = 2,
  swLeadingZeros = 4,
};

std::string input;   // the number, written by the page
std::string answer;  // the last function's answer, read by the page

constexpr std::size_t Rows = keycode::KeyFormats.size();

// The key and each format's codes, in row order.
struct TCodes {
  std::uint32_t Key;
  std::array<std::string, Rows> Hex;
  std::array<std::string, Rows> Dec;
};

// The codes of the number in the input buffer under switches (TSwitch bits),
// as the window shows them; nothing for an incorrect number.
std::optional<TCodes> Compute(unsigned switches) {
  const std::optional<std::uint32_t> key =
      keycode::DeriveKey(input, (switches & swJumper4) != 0, (switches & swJumper5) != 0);
  if (!key) {
    return std::nullopt;
  }
  TCodes codes{*key, {}, {}};
  for (std::size_t row = 0; row < Rows; ++row) {
    const unsigned bits = keycode::KeyFormats[row].Bits;
    const std::uint64_t value = keycode::MaskToWidth(*key, bits);
    codes.Hex[row] = keycode::FormatHexCode(value, bits);
    codes.Dec[row] = keycode::FormatDecCode(value, (switches & swLeadingZeros) != 0);
  }
  return codes;
}

void AppendKey(std::string& out, std::uint32_t key) {
  constexpr char HexDigits[] = "0123456789ABCDEF";
  for (int shift = 28; shift >= 0; shift -= 4) {
    out += HexDigits[(key >> shift) & 0xFU];
  }
}

// CSV as zorvel-keycode --format csv writes it (RFC 4180): a field is quoted,
// quotes doubled, when it holds a comma, a quote or a control character, or
// starts or ends with a space or tab; its bytes are kept as they are.
void AppendCsvField(std::string& out, std::string_view text) {
  const bool quote =
      !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                        text.back() == '\t' || std::any_of(text.begin(), text.end(), [](char c) {
                          const auto byte = static_cast<unsigned char>(c);
                          return c == ',' || c == '"' || byte < 0x20 || byte == 0x7F;
                        }));
  if (!quote) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

// "DS1990 mode:" -> "DS1990", the format's name in the CSV header.
std::string_view FormatName(std::string_view title) {
  constexpr std::string_view Suffix = " mode:";
  if (title.size() > Suffix.size() && title.substr(title.size() - Suffix.size()) == Suffix) {
    title.remove_suffix(Suffix.size());
  }
  return title;
}

}  // namespace

extern "C" {

// A buffer of size bytes for the page to write the number into.
EMSCRIPTEN_KEEPALIVE char* zorvel_input(std::size_t size) {
  input.resize(size);
  return input.data();
}

// The answer of the last call below.
EMSCRIPTEN_KEEPALIVE const char* zorvel_result() { return answer.data(); }

// The six row titles, one per line.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_titles() {
  answer.clear();
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    answer.append(format.Title);
    answer += '\n';
  }
  return answer.size();
}

// One recalculation of the number in the input buffer under switches (TSwitch
// bits). The answer is the status line, and for a correct number the six
// hexadecimal codes and the six decimal codes in row order, one per line.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_recalculate(unsigned switches) {
  const std::optional<TCodes> codes = Compute(switches);
  if (!codes) {
    answer = keycode::IncorrectNumberText;
    answer += '\n';
    return answer.size();
  }
  answer = '\n';
  for (const std::string& hex : codes->Hex) {
    answer += hex;
    answer += '\n';
  }
  for (const std::string& dec : codes->Dec) {
    answer += dec;
    answer += '\n';
  }
  return answer.size();
}

// The CSV header row, CR LF included.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_header() {
  answer = "number,status,key";
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::string_view name = FormatName(format.Title);
    answer += ',';
    answer.append(name);
    answer += " hex,";
    answer.append(name);
    answer += " dec";
  }
  answer += "\r\n";
  return answer.size();
}

// The CSV row of the number in the input buffer under switches, CR LF
// included: number, status, key, then each format's hexadecimal and decimal
// code (empty fields for an incorrect number).
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_row(unsigned switches) {
  const std::optional<TCodes> codes = Compute(switches);
  answer.clear();
  AppendCsvField(answer, input);
  answer += ',';
  if (!codes) {
    AppendCsvField(answer, keycode::IncorrectNumberText);
    answer += ',';
    answer.append(2 * Rows, ',');
  } else {
    answer += ',';
    AppendKey(answer, codes->Key);
    for (std::size_t row = 0; row < Rows; ++row) {
      answer += ',';
      answer += codes->Hex[row];  // digits and dots only: never quoted
      answer += ',';
      answer += codes->Dec[row];
    }
  }
  answer += "\r\n";
  return answer.size();
}

}  // extern "C"
