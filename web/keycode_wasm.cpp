// The engine's interface to the web page, compiled to WebAssembly: a few C
// functions over the module's memory. The page writes a number's UTF-8 bytes
// into the buffer that zorvel_input returns, calls one function with the
// switches, and reads that function's answer (zorvel_result, of the size the
// function returned). keycode.js wraps this for the page.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// One recalculation's view: the number and switches from the page, the
// status and the twelve codes kept for the answer.
class TWebView final : public keycode::TKeyCodeView {
 public:
  TWebView(std::string_view number, unsigned switches) : number_(number), switches_(switches) {}

  std::string NumberText() const override {
    return std::string(number_.substr(0, keycode::MaxNumberLength));
  }
  bool Jumper4Set() const override { return (switches_ & swJumper4) != 0; }
  bool Jumper5Set() const override { return (switches_ & swJumper5) != 0; }
  bool LeadingZeros() const override { return (switches_ & swLeadingZeros) != 0; }

  void WriteStatus(std::string_view text) override { status_.assign(text); }
  void WriteSlot(std::uint8_t slot, std::string_view text) override {
    const std::size_t index = slot;
    if (index < Rows) {
      hex_[index].assign(text);
    } else if (index >= keycode::DecimalSlotBase && index - keycode::DecimalSlotBase < Rows) {
      dec_[index - keycode::DecimalSlotBase].assign(text);
    }
  }

  bool Correct() const { return status_.empty(); }
  const std::string& Status() const { return status_; }
  const std::string& Hex(std::size_t row) const { return hex_[row]; }
  const std::string& Dec(std::size_t row) const { return dec_[row]; }

 private:
  static constexpr std::size_t Rows = keycode::KeyFormats.size();

  std::string_view number_;
  unsigned switches_;
  std::string status_;
  std::array<std::string, Rows> hex_;
  std::array<std::string, Rows> dec_;
};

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
  TWebView view(input, switches);
  keycode::Recalculate(view);
  answer = view.Status();
  answer += '\n';
  if (view.Correct()) {
    for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
      answer += view.Hex(row);
      answer += '\n';
    }
    for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
      answer += view.Dec(row);
      answer += '\n';
    }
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
  TWebView view(input, switches);
  std::uint32_t key = 0;
  keycode::Recalculate(view, key);
  answer.clear();
  AppendCsvField(answer, input);
  answer += ',';
  AppendCsvField(answer, view.Status());
  answer += ',';
  if (view.Correct()) {
    AppendKey(answer, key);
    for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
      answer += ',';
      answer += view.Hex(row);
      answer += ',';
      answer += view.Dec(row);
    }
  } else {
    answer.append(2 * keycode::KeyFormats.size(), ',');
  }
  answer += "\r\n";
  return answer.size();
}

}  // extern "C"
