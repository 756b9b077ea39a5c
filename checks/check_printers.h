// A list's check reports and the rows a code was found in, as text: a table
// for people, CSV (RFC 4180, a header row) or JSON Lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code_finder.h"
#include "list_check.h"
#include "printers.h"

namespace keycode::checks {

using printers::TFormat;

// Where a list's lines are: "line" (of a text, or the position of an
// argument) or "row" (of a spreadsheet).
enum class TLineKind { Line, Row };

// The word of a report's problem: "incorrect", "repeat", "shared", "same key".
std::string_view ProblemName(TProblem problem) noexcept;

// Every report in format, one after the other; the table ends with a summary
// of what count numbers held ("7 numbers: 1 incorrect, 2 shared codes."), the
// CSV starts with its header.
std::string PrintReports(TFormat format, TLineKind kind, const std::vector<TReport>& reports,
                         std::uint64_t count);

// The CSV's columns, for a spreadsheet: problem, lines (or rows), number,
// format, code.
std::vector<std::string> ReportHeader(TLineKind kind);
// A report's cells under them: the lines as "1 4 7-9" (a run of three or
// more as a range), a shared code in hexadecimal as the window writes it.
std::vector<std::string> ReportCells(const TReport& report);

// The rows a code was found in, one by one.
class TFoundPrinter {
 public:
  // showJumpers: say which jumper setting each match is under.
  TFoundPrinter(TFormat format, TLineKind kind, bool leadingZeros, bool showJumpers) noexcept
      : format_(format), kind_(kind), leadingZeros_(leadingZeros), showJumpers_(showJumpers) {}

  // The CSV header; nothing in the other formats.
  std::string Header() const;
  // The CSV's columns, and the cells of each match under them.
  std::vector<std::string> HeaderCells() const;
  std::vector<std::string> Cells(std::uint64_t line, std::string_view number,
                                 const TCodeMatch& match) const;
  // One row and where its number gives the code (matches is not empty).
  std::string Print(std::uint64_t line, std::string_view number,
                    const std::vector<TCodeMatch>& matches) const;
  // After the last row: in a table, that no row has code when none was found.
  std::string Footer(bool found, std::string_view code) const;

 private:
  TFormat format_;
  TLineKind kind_;
  bool leadingZeros_;
  bool showJumpers_;
};

}  // namespace keycode::checks
