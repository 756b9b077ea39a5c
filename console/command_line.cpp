#include "command_line.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "keycode.h"
#include "keycode_console.h"
#include "messages.h"
#include "text_escape.h"

#ifndef ZORVEL_VERSION
#error "ZORVEL_VERSION must be defined by the build"
#endif

namespace keycode::console {
namespace {

// What closes every usage error.
const std::string HelpHint = "; " + std::string(Messages::SeeHelp);

constexpr const char* Description =
    "Computes the key codes that the ZORVEL access-control unit derives from telephone\n"
    "numbers, as the calculator window shows them: the 32-bit key and its output\n"
    "formats, each as hexadecimal bytes and as a decimal \"high.low\" pair.";

// "DS1990, Wg26, ...": the names of the formats that keep at least minBits
// of the key, in their order.
std::string FormatNames(unsigned minBits = 0) {
  std::string names;
  for (const TKeyFormat& format : KeyFormats) {
    if (format.Bits >= minBits) {
      names += (names.empty() ? "" : ", ") + std::string(format.Name());
    }
  }
  return names;
}

// The words of text filled into lines of at most 78 columns, each line
// starting with indent.
std::string Filled(std::string_view text, std::string_view indent) {
  constexpr std::size_t Width = 78;
  std::string filled;
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (filled.size() == lineStart || filled.size() - lineStart + 1 + word.size() > Width) {
      if (filled.size() != lineStart) filled += '\n';
      lineStart = filled.size();
      filled += indent;
    } else {
      filled += ' ';
    }
    filled += word;
    at = end + 1;
  }
  return filled + '\n';
}

constexpr std::string_view FooterStart = R"(Jumpers:
  The key is the number's value modulo 2^32 when neither jumper is set, a CRC
  of the digit characters with jumper 5 only, a CRC of the digit values with
  jumper 4 only, and 0 with both.

Numbers:
  A number is an optional '+' followed by digits; spaces and '-' among the
  digits are ignored. Only its first 50 characters are examined.
  Without NUMBER arguments, or with '-' as the only one, the numbers are read
  from standard input, one per line (lines end with LF or CR LF; an empty line
  is the empty number). Every number gives one result, in input order.
  Put '--' before numbers that start with '-':  zorvel-keycode -- -5

Output formats:
  table  a block for each number: the key, then each format's title,
         hexadecimal and decimal code (or "Incorrect number")
  csv    RFC 4180, CR LF line ends, a header row, then one row per number:
)";

constexpr std::string_view FooterMiddle = R"(  json   JSON Lines, one object per number:
         {"number":..., "status":"", "key":"95E93ED2", "codes":[{"title":
         "DS1990 mode:", "bits":32, "hex":"95.E9.3E.D2", "dec":"38377.16082"},
         ...]}; an incorrect number has only "number" and "status".
  The status is empty for a correct number and "Incorrect number" otherwise.
  xlsx   a workbook (Office Open XML) with the same cells as csv, each a
         text cell; a bold header row, kept in view. Past 1048576 rows the
         rows go on in a next sheet. Written to -o FILE, or to standard
         output that is a file or a pipe (never a terminal).
  CSV is for programs; a workbook is for people. A spreadsheet program that
  opens a CSV guesses each cell's type and changes codes without a word:
  "+79123456780" loses its '+', "00123" its zeros, the key "12345E67" turns
  into a number, "233.16080" loses its last zero. To read the codes in a
  spreadsheet program, or to enrol from it, write -f xlsx.

Residents' lists:
  With --column, the input (LIST, or standard input) is a list saved by a
  spreadsheet program as CSV: a header row, then a row per resident. NAME is
  a header's name (Latin letters in any case, spaces around it aside), N a
  column's number from 1. Each row comes out with all its own cells, then
  the status, key and twelve codes of the number in that column, under the
  header's names and "status", "key", "DS1990 hex", ...: csv keeps the
  list's own bytes, delimiter and line ends; json gives each row's cells by
  their header names beside "status", "key" and "codes" (a cell past the
  header by its column's number, and a name taken before, by a column left
  of it or one of those three, with "_" and its column's number after it,
  as "key_2"); xlsx gives every cell as text. The delimiter is the one of
  ',' ';' and tab that the header has most of, unless --delimiter names it.
  Quotes follow RFC 4180. A list is read as UTF-8, with or without a byte
  order mark; a list that Excel saved on a Russian Windows needs --encoding
  windows-1251. Without it input that is not UTF-8 is refused for xlsx; csv
  passes its bytes as they are either way.

List checks:
  With --check the numbers are read as above, and what is wrong with the list
  as a whole is reported instead of each number's codes, with its lines (for
  a residents' list, its rows as a spreadsheet numbers them, the header 1):
    incorrect  a number that is incorrect
    repeat     one number on several lines, in any spelling that gives the
               same digits ("+7 912 345-67-80" and "79123456780")
    shared     a code that two or more different numbers give in one format,
               for each format, with the code in hexadecimal as the window
               writes it (a pair sharing every format is in every format)
    same key   jumpers 4 and 5 both set: every key is 0, so every number
               shares every code (one report for the whole list)
  The table ends with a summary; csv and xlsx have the columns problem,
  lines (space separated, a run as 7-9), number, format and code; json an
  object per report with problem, lines (all of them), and number, or format,
  code and numbers, or key.

Shared codes:
  Wg26 keeps 24 of the key's 32 bits, so two numbers whose keys agree in
  those bits give the same Wg26 code: the controller logs one resident as the
  other, and barring one bars both. The chance that a building has such a
  pair, 1 - exp(-n(n-1)/2^25) for n flats (for the whole key, 2^33):
    100 flats      0.03% (the whole key: 0.0001%)
    1,000 flats    2.9% (0.012%)
    5,000 flats    53% (0.29%)
    10,000 flats   95% (1.2%)
)";

constexpr std::string_view FooterEnd = R"(
Finding a code:
  With --find CODE each number that gives CODE is listed, with the format and
  column it matched (json: number, lines, matched: [{format, column, code}]).
  CODE as a controller or its log writes it, blanks around it ignored:
    hex       E9.3E.D2, e9:3e:d2, E9 3E D2, E93ED2: bytes in either case,
              separated by '.', ' ', ':' or nothing
    key       95E93ED2: the 8-digit key
    high.low  233.16082, 233,16082, 0233.016082: decimal, leading zeros or not
    decimal   15285970: the whole code as one number, of up to 10 digits
  A code that reads several ways ("12.34", "12345678") is tried each way.
  With --any-jumpers all four jumper settings are tried, and each match says
  which.

Exit status:
  0  every number was correct (--check: no problem; --find: CODE found)
  1  at least one number was incorrect, all results still printed
     (--check: the list has a problem; --find: no number gives CODE)
  2  the command line was wrong (nothing is computed): also a column that
     the list has not, input that is not UTF-8 for xlsx, and a --find CODE
     that reads no way as a code
  3  the results are incomplete: the output could not all be written, the
     input could not be read, a quote in the list never closes, or memory
     ran out (one line on stderr says which)
  With -o FILE the file is written whole or not at all: on any failure no
  file is left, and a file that was there stays as it was.

Examples:
  zorvel-keycode +71234567890
      the codes of one number, as a table
  zorvel-keycode -5 -z "+7 912 345-67-89" 65541
      two numbers, with jumper 5 set and five-digit low parts
  zorvel-keycode --format csv < numbers.txt > codes.csv
      a number on each line in, CSV for another program out
  zorvel-keycode -f xlsx -o codes.xlsx < numbers.txt
      the same as a workbook, for a spreadsheet program
  zorvel-keycode --column phone -f xlsx -o residents-codes.xlsx residents.csv
      a residents' list with each row's codes beside it
  zorvel-keycode --check -5 < numbers.txt
      the list's incorrect numbers, repeats and shared codes under jumper 5
  zorvel-keycode --find 233,16082 --any-jumpers < numbers.txt
      who has the code a controller logged, under any jumper setting
)";

// The help's last part, the formats' names taken from the engine's list.
std::string Footer() {
  return std::string(FooterStart) +
         Filled("number,status,key, then \"<format> hex\",\"<format> dec\" for " + FormatNames() +
                    ". The number is echoed byte for byte.",
                "         ") +
         std::string(FooterMiddle) +
         Filled(
             "What to do: where the controller allows it, use a format that keeps the whole "
             "key (" +
                 FormatNames(std::numeric_limits<decltype(TDerivedKey::Key)>::digits) +
                 "); otherwise enrol one of the two residents by another number.",
             "  ") +
         std::string(FooterEnd);
}

// The usage line first, then what the program does; the rest as CLI11 has it.
class THelpFormatter final : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string) const override {
    return "Usage: zorvel-keycode [OPTIONS] [--] [NUMBER...]\n"
           "       zorvel-keycode --column NAME|N [OPTIONS] [LIST]\n\n" +
           app->get_description() + "\n";
  }
  std::string make_description(const CLI::App*) const override { return {}; }
  // An option's value name, without CLI11's "Needs:" and "Excludes:" lists:
  // each option's own line says what it goes with.
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string opts = CLI::Formatter::make_option_opts(option);
    return opts.substr(0, std::min(opts.find(" Needs:"), opts.find(" Excludes:")));
  }
};

// One line for err: what is wrong, and where to read more.
std::string UsageMessage(const CLI::ParseError& error) {
  std::string text = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
      text.rfind("--format", 0) == 0) {
    text = Messages::With(Messages::FormatNeedsValue, {{"choices", Messages::FormatChoices}});
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return std::string(ProgramName) + ": " + text + HelpHint;
}

// "--foo=1" -> "--foo"; "-xyz" stays as given.
std::string_view OptionName(std::string_view argument) {
  // Without a '=' find returns npos, and substr then keeps the whole argument. The result is a
  // view into the argument, which must outlive it.
  if (argument.rfind("--", 0) == 0) {
    return argument.substr(0, argument.find('='));
  }
  return argument;
}

}  // namespace

TParsed ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  TOptions options;
  std::string format = "table";
  bool check = false;

  CLI::App app{Description, std::string(ProgramName)};
  app.formatter(std::make_shared<THelpFormatter>());
  app.get_formatter()->column_width(26);
  app.get_formatter()->label("Positionals", "Arguments");
  app.footer(Footer());
  app.allow_extras();  // unknown options are reported below, by name
  app.add_flag("-4,--jumper4", options.Jumper4, "The unit's jumper 4 is set");
  app.add_flag("-5,--jumper5", options.Jumper5, "The unit's jumper 5 is set");
  app.add_flag("-z,--leading-zeros", options.LeadingZeros,
               "Decimal codes with a five-digit low part (1.00005, not 1.5)");
  app.add_option("-f,--format", format, "Output format: table (default), csv, json or xlsx")
      ->type_name("FORMAT")
      ->take_last();
  app.add_flag("--check", check, "Report the list's problems, not its codes");
  app.add_option("--find", options.Code, "List the numbers that give CODE in some format")
      ->type_name("CODE")
      ->excludes("--check");
  app.add_flag("--any-jumpers", options.AnyJumpers, "With --find: try every jumper setting")
      ->needs("--find")
      ->excludes("-4")
      ->excludes("-5");
  app.add_option("-o,--output", options.OutputPath,
                 "Write to FILE, whole or not at all ('-': standard output)")
      ->type_name("FILE")
      ->take_last();
  std::string column;
  app.add_option("--column", column, "Read a residents' list: its numbers are in this column")
      ->type_name("NAME|N")
      ->take_last();
  std::string delimiter;
  app.add_option("--delimiter", delimiter, "The list's delimiter: ',', ';' or tab")
      ->type_name("CHAR")
      ->take_last();
  std::string encoding = "utf-8";
  app.add_option("--encoding", encoding, "The input's encoding: utf-8 (default) or windows-1251")
      ->type_name("NAME")
      ->take_last();
  app.add_option("NUMBER", options.Numbers, "Telephone numbers, e.g. +71234567890")->type_name("");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", std::string(ProgramName) + " " + ZORVEL_VERSION,
                       "Print the program's version and exit");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return {std::nullopt, esAllCorrect};
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return {std::nullopt, esAllCorrect};
  } catch (const CLI::ParseError& error) {
    err << UsageMessage(error) << '\n';
    return {std::nullopt, esUsage};
  }
  // The extras are the unknown options, and "--" itself once it was used.
  for (const std::string& extra : app.remaining()) {
    if (extra != "--") {
      err << ProgramName << ": "
          << Messages::With(Messages::UnknownOption, {{"option", OptionName(extra)}}) << HelpHint
          << '\n';
      return {std::nullopt, esUsage};
    }
  }
  if (format == "table") {
    options.Format = TFormat::Table;
  } else if (format == "csv") {
    options.Format = TFormat::Csv;
  } else if (format == "json") {
    options.Format = TFormat::Json;
  } else if (format == "xlsx") {
    options.Format = TFormat::Csv;  // the workbook's cells are the CSV's
    options.Workbook = true;
  } else {
    err << ProgramName << ": "
        << Messages::With(Messages::UnknownFormat,
                          {{"format", format}, {"choices", Messages::FormatChoices}})
        << HelpHint << '\n';
    return {std::nullopt, esUsage};
  }
  if (options.OutputPath == "-") {
    options.OutputPath.clear();
  }
  if (const std::optional<lists::TEncoding> known = lists::EncodingByName(encoding)) {
    options.Encoding = *known;
  } else {
    err << ProgramName << ": "
        << Messages::With(Messages::UnknownEncoding, {{"encoding", encoding}}) << HelpHint << '\n';
    return {std::nullopt, esUsage};
  }
  if (app.count("--column") != 0) {
    options.Column = column;
    if (options.Numbers.size() > 1) {
      err << ProgramName << ": "
          << Messages::With(Messages::ColumnReadsOneList,
                            {{"count", std::to_string(options.Numbers.size())}})
          << HelpHint << '\n';
      return {std::nullopt, esUsage};
    }
  }
  if (app.count("--delimiter") != 0) {
    if (!options.Column) {
      err << ProgramName << ": " << Messages::DelimiterWithoutColumn << HelpHint << '\n';
      return {std::nullopt, esUsage};
    }
    if (delimiter == "," || delimiter == ";") {
      options.Delimiter = delimiter[0];
    } else if (delimiter == "\t" || delimiter == "tab") {
      options.Delimiter = '\t';
    } else {
      err << ProgramName << ": "
          << Messages::With(Messages::UnknownDelimiter, {{"delimiter", delimiter}}) << HelpHint
          << '\n';
      return {std::nullopt, esUsage};
    }
  }
  if (check) {
    options.Task = TTask::Check;
  } else if (!app.get_option("--find")->empty()) {
    options.Task = TTask::Find;
    options.CodeReadings = checks::ReadCode(options.Code);
    if (options.CodeReadings.empty()) {
      std::string quoted(printers::MaxEscapedLength(options.Code.size()), '\0');
      quoted.resize(static_cast<std::size_t>(
          printers::WriteQuotedForTerminal(quoted.data(), options.Code) - quoted.data()));
      err << ProgramName << ": " << Messages::With(Messages::UnreadableCode, {{"code", quoted}})
          << HelpHint << '\n';
      return {std::nullopt, esUsage};
    }
  }
  return {std::move(options), esAllCorrect};
}

}  // namespace keycode::console
