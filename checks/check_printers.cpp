#include "check_printers.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "keycode.h"
#include "text_escape.h"

namespace keycode::checks {
namespace {

using Json = nlohmann::ordered_json;  // the fields in the order written

// text, escaped by write (one of text_escape's), at the end of out.
template <class TWrite>
void AppendEscaped(std::string& out, TWrite write, std::string_view text) {
  const std::size_t size = out.size();
  out.resize(size + console::MaxEscapedLength(text.size()));
  char* const start = out.data();
  out.resize(static_cast<std::size_t>(write(start + size, text) - start));
}

void AppendQuoted(std::string& out, std::string_view text) {
  AppendEscaped(out, console::WriteQuotedForTerminal, text);
}

void AppendCsvField(std::string& out, std::string_view text) {
  AppendEscaped(out, console::WriteCsvField, text);
}

std::string JsonLine(const Json& object) {
  return object.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

std::string_view LineWord(TLineKind kind, bool plural) noexcept {
  if (kind == TLineKind::Row) return plural ? "rows" : "row";
  return plural ? "lines" : "line";
}

// "lines 1, 4, 7" or "rows 2-1001": runs of three or more written as a range.
std::string LinesText(TLineKind kind, const std::vector<std::uint64_t>& lines) {
  std::string text(LineWord(kind, lines.size() != 1));
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = at + 1;
    while (end < lines.size() && lines[end] == lines[end - 1] + 1) ++end;
    text += at == 0 ? " " : ", ";
    text += std::to_string(lines[at]);
    if (end - at >= 3) {
      text += '-' + std::to_string(lines[end - 1]);
    } else if (end - at == 2) {
      text += ", " + std::to_string(lines[at + 1]);
    }
    at = end;
  }
  return text;
}

std::string KeyText(std::uint64_t key) {
  char text[17];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(key));
  return text;
}

// The code of a report: a shared code as the form writes it in hexadecimal,
// the key that every number has.
std::string ReportCode(const TReport& report) {
  if (report.Problem == TProblem::Shared) {
    return FormatHexCode(report.Code, KeyFormats[report.Format].Bits);
  }
  return report.Problem == TProblem::SameKey ? KeyText(report.Code) : std::string();
}

std::string TableReport(TLineKind kind, const TReport& report) {
  std::string text(ProblemName(report.Problem));
  text.resize(11, ' ');  // the longest problem name and two blanks
  switch (report.Problem) {
    case TProblem::Incorrect:
    case TProblem::Repeat:
      text += LinesText(kind, report.Lines) + ": ";
      AppendQuoted(text, report.Number);
      break;
    case TProblem::Shared:
      text += std::string(KeyFormats[report.Format].Title) + ' ' + ReportCode(report) + ", " +
              LinesText(kind, report.Lines) + ':';
      for (std::size_t i = 0; i < report.Numbers.size(); ++i) {
        text += i == 0 ? " " : ", ";
        AppendQuoted(text, report.Numbers[i]);
      }
      break;
    case TProblem::SameKey:
      text += LinesText(kind, report.Lines) + ": with jumpers 4 and 5 both set every key is " +
              ReportCode(report) + ", so every number shares every code";
      break;
  }
  return text + '\n';
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string TableSummary(const std::vector<TReport>& reports, std::uint64_t count) {
  std::string text = Counted(count, "number", "numbers") + ':';
  const auto kinds = [&reports](TProblem problem) {
    return static_cast<std::size_t>(
        std::count_if(reports.begin(), reports.end(),
                      [problem](const TReport& report) { return report.Problem == problem; }));
  };
  std::vector<std::string> parts;
  if (const std::size_t n = kinds(TProblem::Incorrect))
    parts.push_back(Counted(n, "incorrect", "incorrect"));
  if (const std::size_t n = kinds(TProblem::Repeat))
    parts.push_back(Counted(n, "repeat", "repeats"));
  if (const std::size_t n = kinds(TProblem::Shared))
    parts.push_back(Counted(n, "shared code", "shared codes"));
  if (kinds(TProblem::SameKey) != 0) parts.emplace_back("every key the same");
  if (parts.empty()) parts.emplace_back("no problem");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += (i == 0 ? " " : ", ") + parts[i];
  }
  return text + ".\n";
}

std::string CsvReport(const TReport& report) {
  std::string text(ProblemName(report.Problem));
  text += ',';
  for (std::size_t i = 0; i < report.Lines.size(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(report.Lines[i]);
  }
  text += ',';
  AppendCsvField(text, report.Number);
  text += ',';
  if (report.Problem == TProblem::Shared) text += KeyFormats[report.Format].Title;
  return text + ',' + ReportCode(report) + "\r\n";
}

std::string JsonReport(const TReport& report) {
  Json object;
  object["problem"] = ProblemName(report.Problem);
  object["lines"] = report.Lines;
  switch (report.Problem) {
    case TProblem::Incorrect:
    case TProblem::Repeat:
      object["number"] = report.Number;
      break;
    case TProblem::Shared:
      object["format"] = KeyFormats[report.Format].Title;
      object["code"] = ReportCode(report);
      object["numbers"] = report.Numbers;
      break;
    case TProblem::SameKey:
      object["key"] = ReportCode(report);
      break;
  }
  return JsonLine(object);
}

// "jumper 5": the setting a code was found under.
std::string_view JumpersText(const TJumperSetting& jumpers) noexcept {
  if (jumpers.Jumper4 && jumpers.Jumper5) return "jumpers 4 and 5";
  if (jumpers.Jumper4) return "jumper 4";
  return jumpers.Jumper5 ? "jumper 5" : "no jumper";
}

std::string MatchCode(const TCodeMatch& match, bool leadingZeros) {
  switch (match.Reading) {
    case TReading::Hex:
      return FormatHexCode(match.Code, KeyFormats[match.Format].Bits);
    case TReading::HighLow:
      return FormatDecCode(match.Code, leadingZeros);
    case TReading::Decimal:
      break;
  }
  return std::to_string(match.Code);
}

constexpr std::size_t TitleWidth = [] {
  std::size_t width = 0;
  for (const TKeyFormat& format : KeyFormats) width = std::max(width, format.Title.size());
  return width;
}();

}  // namespace

std::string_view ProblemName(TProblem problem) noexcept {
  switch (problem) {
    case TProblem::Incorrect:
      return "incorrect";
    case TProblem::Repeat:
      return "repeat";
    case TProblem::Shared:
      return "shared";
    case TProblem::SameKey:
      break;
  }
  return "same key";
}

std::string PrintReports(TFormat format, TLineKind kind, const std::vector<TReport>& reports,
                         std::uint64_t count) {
  std::string text;
  if (format == TFormat::Csv) text = "problem,lines,number,format,code\r\n";
  for (const TReport& report : reports) {
    switch (format) {
      case TFormat::Table:
        text += TableReport(kind, report);
        break;
      case TFormat::Csv:
        text += CsvReport(report);
        break;
      case TFormat::Json:
        text += JsonReport(report);
        break;
    }
  }
  if (format == TFormat::Table) text += TableSummary(reports, count);
  return text;
}

std::string TFoundPrinter::Header() const {
  if (format_ != TFormat::Csv) return {};
  return std::string(LineWord(kind_, false)) + ",number,format,column,code" +
         (showJumpers_ ? ",jumpers" : "") + "\r\n";
}

std::string TFoundPrinter::Print(std::uint64_t line, std::string_view number,
                                 const std::vector<TCodeMatch>& matches) const {
  std::string text;
  switch (format_) {
    case TFormat::Table:
      text = LinesText(kind_, {line}) + ": ";
      AppendQuoted(text, number);
      text += '\n';
      for (const TCodeMatch& match : matches) {
        std::string title(KeyFormats[match.Format].Title);
        title.resize(TitleWidth + 2, ' ');
        std::string column(ReadingColumn(match.Reading));
        column.resize(9, ' ');
        text += "  " + title + column + MatchCode(match, leadingZeros_);
        if (showJumpers_) text += "  (" + std::string(JumpersText(match.Jumpers)) + " set)";
        text += '\n';
      }
      break;
    case TFormat::Csv:
      for (const TCodeMatch& match : matches) {
        text += std::to_string(line) + ',';
        AppendCsvField(text, number);
        text += ',' + std::string(KeyFormats[match.Format].Title) + ',' +
                std::string(ReadingColumn(match.Reading)) + ',' + MatchCode(match, leadingZeros_);
        if (showJumpers_) text += ',' + std::string(JumpersText(match.Jumpers));
        text += "\r\n";
      }
      break;
    case TFormat::Json: {
      Json object;
      object["number"] = number;
      object["lines"] = {line};
      Json matched = Json::array();
      for (const TCodeMatch& match : matches) {
        Json place;
        place["format"] = KeyFormats[match.Format].Title;
        place["column"] = ReadingColumn(match.Reading);
        place["code"] = MatchCode(match, leadingZeros_);
        if (showJumpers_) place["jumpers"] = JumpersText(match.Jumpers);
        matched.push_back(std::move(place));
      }
      object["matched"] = std::move(matched);
      text = JsonLine(object);
      break;
    }
  }
  return text;
}

std::string TFoundPrinter::Footer(bool found, std::string_view code) const {
  if (found || format_ != TFormat::Table) return {};
  std::string text = "No number in the list gives the code ";
  AppendQuoted(text, code);
  return text + ".\n";
}

}  // namespace keycode::checks
