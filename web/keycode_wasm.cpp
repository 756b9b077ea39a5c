// The engine's interface to the web page, compiled to WebAssembly: a few C
// functions over the module's memory. The page writes a number's UTF-8 bytes
// into the buffer that zorvel_input returns, calls one function with the
// switches, and reads that function's answer (zorvel_result, of the size the
// function returned). app.js wraps this for the page.

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "keycode.h"
#include "printers.h"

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

// Each format's codes, in row order.
struct TCodes {
  std::array<std::string, Rows> Hex;
  std::array<std::string, Rows> Dec;
};

// The key of the number in the input buffer under switches (TSwitch bits);
// failure for an incorrect number.
keycode::TDerivedKey Key(unsigned switches) {
  return keycode::DeriveKey(input, (switches & swJumper4) != 0, (switches & swJumper5) != 0);
}

// The codes of the number in the input buffer under switches, as the window
// shows them; nothing for an incorrect number.
std::optional<TCodes> Compute(unsigned switches) {
  const keycode::TDerivedKey key = Key(switches);
  if (!key.Correct) {
    return std::nullopt;
  }
  TCodes codes;
  for (std::size_t row = 0; row < Rows; ++row) {
    const unsigned bits = keycode::KeyFormats[row].Bits;
    const std::uint64_t value = keycode::MaskToWidth(key.Key, bits);
    codes.Hex[row] = keycode::FormatHexCode(value, bits);
    codes.Dec[row] = keycode::FormatDecCode(value, (switches & swLeadingZeros) != 0);
  }
  return codes;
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

// The CSV header row, CR LF included, as zorvel-keycode --format csv writes it.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_header() {
  answer = keycode::console::TPrinter(keycode::console::TFormat::Csv, false).Header();
  return answer.size();
}

// The CSV row of the number in the input buffer under switches, CR LF
// included, as zorvel-keycode --format csv writes it (its own printer).
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_row(unsigned switches) {
  using keycode::console::TPrinter;
  TPrinter printer(keycode::console::TFormat::Csv, (switches & swLeadingZeros) != 0);
  answer.resize(TPrinter::MaxLength(input.size()));
  const char* const end = printer.Print(answer.data(), input, Key(switches));
  answer.resize(static_cast<std::size_t>(end - answer.data()));
  return answer.size();
}

}  // extern "C"
