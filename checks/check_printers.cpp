#include "check_printers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "keycode.h"
#include "messages.h"
#include "text_escape.h"

namespace keycode::checks {
namespace {

using Json = nlohmann::ordered_json;  // the fields in the order written

// text, escaped by write (one of text_escape's), at the end of out.
template <class TWrite>
void AppendEscaped(std::string& out, TWrite write, std::string_view text) {
  const std::size_t size = out.size();
  out.resize(size + printers::MaxEscapedLength(text.size()));
  char* const start = out.data();
  out.resize(static_cast<std::size_t>(write(start + size, text) - start));
}

void AppendQuoted(std::string& out, std::string_view text) {
  AppendEscaped(out, printers::WriteQuotedForTerminal, text);
}

void AppendCsvField(std::string& out, std::string_view text) {
  AppendEscaped(out, printers::WriteCsvField, text);
}

void AppendJsonLine(std::string& out, const Json& object) {
  out += object.dump(-1, ' ', false, Json::error_handler_t::replace);
  out += '\n';
}

void AppendNumber(std::string& out, std::uint64_t value) {
  char text[20];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string_view LineWord(TLineKind kind, bool plural) noexcept {
  if (kind == TLineKind::Row) return plural ? "rows" : "row";
  return plural ? "lines" : "line";
}

// "1, 4, 7" or "2-1001": runs of three or more written as a range, the
// lines separated by separator.
void AppendLineList(std::string& out, const std::vector<std::uint64_t>& lines,
                    std::string_view separator) {
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = at + 1;
    while (end < lines.size() && lines[end] == lines[end - 1] + 1) ++end;
    if (at != 0) out += separator;
    AppendNumber(out, lines[at]);
    if (end - at >= 3) {
      out += '-';
      AppendNumber(out, lines[end - 1]);
    } else if (end - at == 2) {
      out += separator;
      AppendNumber(out, lines[at + 1]);
    }
    at = end;
  }
}

// "lines 1, 4, 7" or "rows 2-1001".
void AppendLines(std::string& out, TLineKind kind, const std::vector<std::uint64_t>& lines) {
  out += LineWord(kind, lines.size() != 1);
  out += ' ';
  AppendLineList(out, lines, ", ");
}

// The code of a report: a shared code as the form writes it in hexadecimal,
// the key that every number has.
void AppendCode(std::string& out, const TReport& report) {
  char text[MaxCodeLength];
  if (report.Problem == TProblem::Shared) {
    out.append(text, WriteHexCode(text, report.Code, KeyFormats[report.Format].Bits));
  } else if (report.Problem == TProblem::SameKey) {
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(report.Code));
    out += text;
  }
}

std::string ReportCode(const TReport& report) {
  std::string text;
  AppendCode(text, report);
  return text;
}

// The table's column of problems' names: the longest and two blanks.
constexpr std::size_t ProblemWidth =
    std::max({Messages::ProblemIncorrect.size(), Messages::ProblemRepeat.size(),
              Messages::ProblemShared.size(), Messages::ProblemSameKey.size()}) +
    2;

void AppendTableReport(std::string& out, TLineKind kind, const TReport& report) {
  const std::string_view name = ProblemName(report.Problem);
  out += name;
  out.append(ProblemWidth - name.size(), ' ');
  switch (report.Problem) {
    case TProblem::Incorrect:
    case TProblem::Repeat:
      AppendLines(out, kind, report.Lines);
      out += ": ";
      AppendQuoted(out, report.Number);
      break;
    case TProblem::Shared:
      out += KeyFormats[report.Format].Title;
      out += ' ';
      AppendCode(out, report);
      out += ", ";
      AppendLines(out, kind, report.Lines);
      out += ':';
      for (std::size_t i = 0; i < report.Numbers.size(); ++i) {
        out += i == 0 ? " " : ", ";
        AppendQuoted(out, report.Numbers[i]);
      }
      break;
    case TProblem::SameKey:
      AppendLines(out, kind, report.Lines);
      out += ": ";
      out += Messages::With(Messages::SameKeyReport, {{"key", ReportCode(report)}});
      break;
  }
  out += '\n';
}

std::string Counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

void AppendTableSummary(std::string& out, const std::vector<TReport>& reports,
                        std::uint64_t count) {
  out += Counted(count, Messages::SummaryNumber, Messages::SummaryNumbers) + ':';
  const auto kinds = [&reports](TProblem problem) {
    return static_cast<std::size_t>(
        std::count_if(reports.begin(), reports.end(),
                      [problem](const TReport& report) { return report.Problem == problem; }));
  };
  std::vector<std::string> parts;
  if (const std::size_t n = kinds(TProblem::Incorrect)) {
    parts.push_back(Counted(n, Messages::SummaryIncorrect, Messages::SummaryIncorrects));
  }
  if (const std::size_t n = kinds(TProblem::Repeat)) {
    parts.push_back(Counted(n, Messages::SummaryRepeat, Messages::SummaryRepeats));
  }
  if (const std::size_t n = kinds(TProblem::Shared)) {
    parts.push_back(Counted(n, Messages::SummarySharedCode, Messages::SummarySharedCodes));
  }
  if (kinds(TProblem::SameKey) != 0) {
    parts.emplace_back(Messages::SummarySameKey);
  }
  if (parts.empty()) {
    parts.emplace_back(Messages::SummaryNoProblem);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    out += (i == 0 ? " " : ", ") + parts[i];
  }
  out += ".\n";
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, cells[i]);
  }
  out += "\r\n";
}

void AppendJsonReport(std::string& out, const TReport& report) {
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
  AppendJsonLine(out, object);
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
      return Messages::ProblemIncorrect;
    case TProblem::Repeat:
      return Messages::ProblemRepeat;
    case TProblem::Shared:
      return Messages::ProblemShared;
    case TProblem::SameKey:
      break;
  }
  return Messages::ProblemSameKey;
}

std::vector<std::string> ReportHeader(TLineKind kind) {
  return {"problem", std::string(LineWord(kind, true)), "number", "format", "code"};
}

std::vector<std::string> ReportCells(const TReport& report) {
  std::string lines;
  AppendLineList(lines, report.Lines, " ");
  return {std::string(ProblemName(report.Problem)), std::move(lines), report.Number,
          report.Problem == TProblem::Shared ? std::string(KeyFormats[report.Format].Title) : "",
          ReportCode(report)};
}

std::string PrintReports(TFormat format, TLineKind kind, const std::vector<TReport>& reports,
                         std::uint64_t count) {
  std::string text;
  if (format == TFormat::Csv) AppendCsvRow(text, ReportHeader(kind));
  for (const TReport& report : reports) {
    switch (format) {
      case TFormat::Table:
        AppendTableReport(text, kind, report);
        break;
      case TFormat::Csv:
        AppendCsvRow(text, ReportCells(report));
        break;
      case TFormat::Json:
        AppendJsonReport(text, report);
        break;
    }
  }
  if (format == TFormat::Table) AppendTableSummary(text, reports, count);
  return text;
}

std::string TFoundPrinter::Header() const {
  std::string text;
  if (format_ == TFormat::Csv) AppendCsvRow(text, HeaderCells());
  return text;
}

std::vector<std::string> TFoundPrinter::HeaderCells() const {
  std::vector<std::string> cells{std::string(LineWord(kind_, false)), "number", "format", "column",
                                 "code"};
  if (showJumpers_) cells.emplace_back("jumpers");
  return cells;
}

std::vector<std::string> TFoundPrinter::Cells(std::uint64_t line, std::string_view number,
                                              const TCodeMatch& match) const {
  std::vector<std::string> cells{
      std::to_string(line), std::string(number), std::string(KeyFormats[match.Format].Title),
      std::string(ReadingColumn(match.Reading)), MatchCode(match, leadingZeros_)};
  if (showJumpers_) cells.emplace_back(JumpersText(match.Jumpers));
  return cells;
}

std::string TFoundPrinter::Print(std::uint64_t line, std::string_view number,
                                 const std::vector<TCodeMatch>& matches) const {
  std::string text;
  switch (format_) {
    case TFormat::Table:
      AppendLines(text, kind_, {line});
      text += ": ";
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
        AppendCsvRow(text, Cells(line, number, match));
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
      AppendJsonLine(text, object);
      break;
    }
  }
  return text;
}

std::string TFoundPrinter::Footer(bool found, std::string_view code) const {
  if (found || format_ != TFormat::Table) return {};
  std::string quoted;
  AppendQuoted(quoted, code);
  return Messages::With(Messages::CodeNotFound, {{"code", quoted}}) + '\n';
}

}  // namespace keycode::checks
