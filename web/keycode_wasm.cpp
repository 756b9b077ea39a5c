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
#include <utility>

#include "keycode.h"
#include "messages.h"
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

// The page as the engine's view: the number in the input buffer and the
// switches (TSwitch bits) in; the status and every row's codes out, the
// answer of zorvel_recalculate.
class TPageView final : public keycode::TKeyCodeView {
 public:
  explicit TPageView(unsigned switches) : Switches(switches) {}

  std::string NumberText() const override { return input; }
  bool Jumper4Set() const override { return (Switches & swJumper4) != 0; }
  bool Jumper5Set() const override { return (Switches & swJumper5) != 0; }
  bool LeadingZeros() const override { return (Switches & swLeadingZeros) != 0; }

  void WriteStatus(std::string_view text) override { Status = text; }
  void WriteCode(std::size_t row, keycode::TCodeColumn column, std::string_view text) override {
    (column == keycode::ccHex ? Hex : Dec)[row] = text;
  }

  // The status line, and after an empty status (a correct number) every
  // row's hexadecimal code, then every row's decimal code, one per line.
  std::string Answer() const {
    std::string text = Status + '\n';
    if (Status.empty()) {
      for (const auto* column : {&Hex, &Dec}) {
        for (const std::string& code : *column) {
          text += code;
          text += '\n';
        }
      }
    }
    return text;
  }

 private:
  unsigned Switches;
  std::string Status;
  std::array<std::string, keycode::KeyFormats.size()> Hex;
  std::array<std::string, keycode::KeyFormats.size()> Dec;
};

// The texts the page shows of its own, by the names app.js reads them by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> PageMessages{{
    {"copied", keycode::Messages::Copied},
    {"tableShowsFirst", keycode::Messages::TableShowsFirst},
}};
// zorvel_messages gives them a line each, name and text split by a tab.
static_assert(std::none_of(PageMessages.begin(), PageMessages.end(), [](const auto& message) {
  return message.second.find_first_of("\t\n") != std::string_view::npos;
}));

}  // namespace

extern "C" {

// A buffer of size bytes for the page to write the number into.
EMSCRIPTEN_KEEPALIVE char* zorvel_input(std::size_t size) {
  input.resize(size);
  return input.data();
}

// The answer of the last call below.
EMSCRIPTEN_KEEPALIVE const char* zorvel_result() { return answer.data(); }

// One recalculation of the number in the input buffer under switches (TSwitch
// bits), by the engine's Recalculate; the answer is TPageView::Answer.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_recalculate(unsigned switches) {
  TPageView view(switches);
  keycode::Recalculate(view);
  answer = view.Answer();
  return answer.size();
}

// What a paste of the text in the input buffer inserts into the number
// field: the engine's paste rule (keycode::PastedText), the window's too.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_pasted_text() {
  answer = keycode::PastedText(input);
  return answer.size();
}

// The page's own texts from the engine's message table, one "name\ttext"
// line each (app.js reads them by name).
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_messages() {
  answer.clear();
  for (const auto& [name, text] : PageMessages) {
    answer += name;
    answer += '\t';
    answer += text;
    answer += '\n';
  }
  return answer.size();
}

// The CSV header row, CR LF included, as zorvel-keycode --format csv writes it.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_header() {
  answer = keycode::printers::TPrinter(keycode::printers::TFormat::Csv, false).Header();
  return answer.size();
}

// The CSV row of the number in the input buffer under switches (TSwitch
// bits), CR LF included, as zorvel-keycode --format csv writes it (its own
// printer).
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_csv_row(unsigned switches) {
  using keycode::printers::TPrinter;
  const TPageView view(switches);
  TPrinter printer(keycode::printers::TFormat::Csv, view.LeadingZeros());
  answer.resize(TPrinter::MaxLength(input.size()));
  const char* const end = printer.Print(
      answer.data(), input, keycode::DeriveKey(input, view.Jumper4Set(), view.Jumper5Set()));
  answer.resize(static_cast<std::size_t>(end - answer.data()));
  return answer.size();
}

}  // extern "C"
