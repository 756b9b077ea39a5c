// The console front end's command line (CLI11): options, help and version.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_finder.h"
#include "printers.h"
#include "text_encoding.h"

namespace keycode::console {

inline constexpr std::string_view ProgramName = "zorvel-keycode";

using printers::TFormat;

// What the program does with the numbers.
enum class TTask {
  Codes,  // each number's codes
  Check,  // --check: the list's problems
  Find,   // --find CODE: the numbers that give a code
};

struct TOptions {
  TTask Task = TTask::Codes;
  bool Jumper4 = false;
  bool Jumper5 = false;
  bool LeadingZeros = false;
  TFormat Format = TFormat::Table;
  // -f xlsx: a workbook of the CSV's cells (Format is then Csv).
  bool Workbook = false;
  std::vector<std::string> Numbers;
  // -o FILE; empty: standard output.
  std::string OutputPath;
  // --column: the input is a residents' list, and its numbers are in this
  // column (a header's name or a number from 1). Numbers then holds the
  // list's file, if any.
  std::optional<std::string> Column;
  char Delimiter = 0;  // --delimiter; 0: found from the list's header
  lists::TEncoding Encoding = lists::TEncoding::Utf8;
  // --find: the code as given, the ways it reads, and whether to try every
  // jumper setting rather than the one given.
  std::string Code;
  std::vector<checks::TCodeReading> CodeReadings;
  bool AnyJumpers = false;

  // No numbers (or list) on the command line, or '-' alone: read the input.
  bool FromInput() const { return Numbers.empty() || (Numbers.size() == 1 && Numbers[0] == "-"); }
};

struct TParsed {
  std::optional<TOptions> Options;  // empty: exit with Status now
  int Status = 0;                   // a TExitStatus
};

// Parses argv (argv[0] is skipped). --help and --version are answered on
// out, and a usage error is told on err in one line; then Options is empty.
TParsed ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace keycode::console
