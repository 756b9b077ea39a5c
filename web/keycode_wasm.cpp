// The engine's interface to the web page, compiled to WebAssembly: a few C
// functions over the module's memory. The page writes a number's UTF-8 bytes
// (or a residents' list's file) into the buffer that zorvel_input returns,
// calls one function with the switches, and reads that function's answer
// (zorvel_result, of the size the function returned). app.js wraps this for
// the page.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check_printers.h"
#include "code_finder.h"
#include "keycode.h"
#include "list_check.h"
#include "list_shape.h"
#include "messages.h"
#include "page_buffers.h"
#include "printers.h"
#include "residents_list.h"
#include "text_encoding.h"
#include "text_escape.h"

namespace {

using keycode::web::swJumper4;
using keycode::web::swJumper5;
using keycode::web::swLeadingZeros;
std::string& input = keycode::web::Input();    // the number, a list or a code
std::string& answer = keycode::web::Answer();  // the last function's answer
std::string list;                              // the residents' list last read: its file's bytes
char listDelimiter = ',';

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
namespace Messages = keycode::Messages;
using TPageMessage = std::pair<std::string_view, std::string_view>;
constexpr auto PageMessages = std::to_array<TPageMessage>({
    {"copied", Messages::Copied},
    {"tableShowsFirst", Messages::TableShowsFirst},
    {"listReadOneRow", Messages::ListReadOneRow},
    {"listReadRows", Messages::ListReadRows},
    {"listUnread", Messages::ListUnread},
    {"listEmpty", Messages::ListEmpty},
    {"codeUnreadable", Messages::CodeUnreadable},
    {"noRowHasCode", Messages::NoRowHasCode},
    {"rowHasCode", Messages::RowHasCode},
    {"rowsHaveCode", Messages::RowsHaveCode},
    {"writingWorkbook", Messages::WritingWorkbook},
    {"workbookNotWritten", Messages::WorkbookNotWritten},
    {"workbookSaved", Messages::WorkbookSaved},
});
// The check report's names of the problems, by the names the check gives
// them ("problem " and that name, for app.js).
constexpr auto ProblemTitles = std::to_array<TPageMessage>({
    {Messages::ProblemIncorrect, Messages::IncorrectNumber},
    {Messages::ProblemRepeat, Messages::ProblemTitleRepeat},
    {Messages::ProblemShared, Messages::ProblemTitleShared},
    {Messages::ProblemSameKey, Messages::ProblemTitleSameKey},
});
// zorvel_messages gives them a line each, name and text split by a tab.
constexpr bool OnOneLine(const auto& messages) {
  return std::none_of(messages.begin(), messages.end(), [](const TPageMessage& message) {
    return message.first.find_first_of("\t\n") != std::string_view::npos ||
           message.second.find_first_of("\t\n") != std::string_view::npos;
  });
}
static_assert(OnOneLine(PageMessages) && OnOneLine(ProblemTitles));
// zorvel_list_read writes the encoding's name into its JSON as it stands.
static_assert(keycode::printers::NeedsNoEscape(Messages::EncodingUtf8) &&
              keycode::printers::NeedsNoEscape(Messages::EncodingWindows1251));

// JSON Lines as the items of a JSON array: the objects between commas.
std::string JsonItems(std::string_view lines) {
  std::string items(lines);
  if (!items.empty()) {
    items.pop_back();  // the last line end
  }
  std::replace(items.begin(), items.end(), '\n', ',');  // JSON strings hold no raw line end
  return items;
}

// Calls add(row, number) for each row of the kept list under the header,
// with the number in column (from 0).
template <class TAdd>
void ForEachListNumber(std::size_t column, TAdd add) {
  keycode::lists::TListReader reader(list, listDelimiter);
  keycode::lists::TRow row;
  reader.Next(row);  // the header
  while (reader.Next(row)) {
    add(row.Number, keycode::lists::NumberCell(row, column));
  }
}

}  // namespace

extern "C" {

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
  for (const auto& [name, title] : ProblemTitles) {
    answer += "problem ";
    answer += name;
    answer += '\t';
    answer += title;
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

// Reads the residents' list in the input buffer (a file's bytes) and keeps
// it for the functions below. A list that is not UTF-8 is read as
// Windows-1251, as Excel saves a list on a Russian Windows. The answer is
// JSON: {"encoding":"UTF-8","rows":N,"header":["Flat",...]} (N rows under
// the header), or {"error":"..."} when the list cannot be read.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_list_read() {
  using namespace keycode::lists;
  list = std::move(input);
  input.clear();
  const TEncoding encoding = IsUtf8(list) ? TEncoding::Utf8 : TEncoding::Windows1251;
  answer = "{";
  try {
    const TListShape shape = ReadShape(list, 0, encoding);
    listDelimiter = shape.Delimiter;
    answer += R"("encoding":")";
    answer += encoding == TEncoding::Utf8 ? Messages::EncodingUtf8 : Messages::EncodingWindows1251;
    answer += '"';
    answer += R"(,"rows":)" + std::to_string(shape.Rows) + R"(,"header":[)";
    for (const std::string& name : shape.Header) {
      if (&name != &shape.Header.front()) {
        answer += ',';
      }
      keycode::printers::AppendJsonString(answer, name);
    }
    answer += "]}";
  } catch (const TUnclosedQuote& unclosed) {
    list.clear();
    answer += R"("error":)";
    keycode::printers::AppendJsonString(answer, unclosed.what());
    answer += '}';
  }
  return answer.size();
}

// The kept list's check under switches (TSwitch bits), its numbers in
// column (from 0), as zorvel-keycode --check --column writes it: JSON,
// {"summary":"6 numbers: 1 repeat.","problems":[...]}, the summary the
// table's last line and the problems the objects of its JSON Lines.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_list_check(std::size_t column, unsigned switches) {
  using namespace keycode::checks;
  TListCheck check((switches & swJumper4) != 0, (switches & swJumper5) != 0);
  ForEachListNumber(
      column, [&check](std::uint64_t row, std::string_view number) { check.Add(row, number); });
  const std::vector<TReport> reports = check.Reports();
  std::string table = PrintReports(TFormat::Table, TLineKind::Row, reports, check.Count());
  table.pop_back();
  answer = R"({"summary":)";
  keycode::printers::AppendJsonString(answer,
                                      std::string_view(table).substr(table.rfind('\n') + 1));
  answer += R"(,"problems":[)" +
            JsonItems(PrintReports(TFormat::Json, TLineKind::Row, reports, check.Count())) + "]}";
  return answer.size();
}

// The kept list's rows whose number (in column, from 0) gives the code in
// the input buffer under switches (TSwitch bits), as zorvel-keycode --find
// --column writes them: JSON, {"rows":[...]} (the objects of its JSON
// Lines), or {"unreadable":true} when the code reads no way as a code.
EMSCRIPTEN_KEEPALIVE std::size_t zorvel_list_find(std::size_t column, unsigned switches) {
  using namespace keycode::checks;
  std::vector<TCodeReading> readings = ReadCode(input);
  if (readings.empty()) {
    answer = R"({"unreadable":true})";
    return answer.size();
  }
  const TCodeFinder finder(std::move(readings),
                           {{(switches & swJumper4) != 0, (switches & swJumper5) != 0}});
  const TFoundPrinter printer(TFormat::Json, TLineKind::Row, (switches & swLeadingZeros) != 0,
                              false);
  std::string found;
  ForEachListNumber(column, [&](std::uint64_t row, std::string_view number) {
    const std::vector<TCodeMatch> matches = finder.Matches(number);
    if (!matches.empty()) {
      found += printer.Print(row, number, matches);
    }
  });
  answer = R"({"rows":[)" + JsonItems(found) + "]}";
  return answer.size();
}

}  // extern "C"
