#include "command_line.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "keycode.h"
#include "keycode_console.h"

#ifndef ZORVEL_VERSION
#error "ZORVEL_VERSION must be defined by the build"
#endif

namespace keycode::console {
namespace {

constexpr std::string_view HelpHint = "; see 'zorvel-keycode --help'";

constexpr const char* Description =
    "Computes the key codes that the ZORVEL access-control unit derives from telephone\n"
    "numbers, as the calculator window shows them: the 32-bit key and its output\n"
    "formats, each as hexadecimal bytes and as a decimal \"high.low\" pair.";

// "DS1990, Wg26, ...": the names of the formats, in their order.
std::string FormatNames() {
  std::string names;
  for (const TKeyFormat& format : KeyFormats) {
    names += (names.empty() ? "" : ", ") + std::string(format.Name());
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

constexpr std::string_view FooterEnd = R"(  json   JSON Lines, one object per number:
         {"number":..., "status":"", "key":"95E93ED2", "codes":[{"title":
         "DS1990 mode:", "bits":32, "hex":"95.E9.3E.D2", "dec":"38377.16082"},
         ...]}; an incorrect number has only "number" and "status".
  The status is empty for a correct number and "Incorrect number" otherwise.

Exit status:
  0  every number was correct
  1  at least one number was incorrect (all results are still printed)
  2  the command line was wrong (nothing is computed)
  3  the results are incomplete: the output could not all be written, the
     input could not be read, or memory ran out (one line on stderr says which)

Examples:
  zorvel-keycode +71234567890
      the codes of one number, as a table
  zorvel-keycode -5 -z "+7 912 345-67-89" 65541
      two numbers, with jumper 5 set and five-digit low parts
  zorvel-keycode --format csv < numbers.txt > codes.csv
      a number on each line in, a spreadsheet out
)";

// The help's last part, the formats' names taken from the engine's list.
std::string Footer() {
  return std::string(FooterStart) +
         Filled("number,status,key, then \"<format> hex\",\"<format> dec\" for " + FormatNames() +
                    ". The number is echoed byte for byte.",
                "         ") +
         std::string(FooterEnd);
}

// The usage line first, then what the program does; the rest as CLI11 has it.
class THelpFormatter final : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string) const override {
    return "Usage: zorvel-keycode [OPTIONS] [--] [NUMBER...]\n\n" + app->get_description() + "\n";
  }
  std::string make_description(const CLI::App*) const override { return {}; }
};

// One line for err: what is wrong, and where to read more.
std::string UsageMessage(const CLI::ParseError& error) {
  std::string text = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
      text.rfind("--format", 0) == 0) {
    text = "option '--format' needs a value: table, csv or json";
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return std::string(ProgramName) + ": " + text + std::string(HelpHint);
}

// "--foo=1" -> "--foo"; "-xyz" stays as given.
std::string_view OptionName(std::string_view argument) {
  if (argument.rfind("--", 0) == 0) {
    return argument.substr(0, argument.find('='));
  }
  return argument;
}

}  // namespace

TParsed ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  TOptions options;
  std::string format = "table";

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
  app.add_option("-f,--format", format, "Output format: table (default), csv or json")
      ->type_name("FORMAT")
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
      err << ProgramName << ": unknown option '" << OptionName(extra) << "'" << HelpHint << '\n';
      return {std::nullopt, esUsage};
    }
  }
  if (format == "table") {
    options.Format = TFormat::Table;
  } else if (format == "csv") {
    options.Format = TFormat::Csv;
  } else if (format == "json") {
    options.Format = TFormat::Json;
  } else {
    err << ProgramName << ": unknown format '" << format << "' (choose table, csv or json)"
        << HelpHint << '\n';
    return {std::nullopt, esUsage};
  }
  return {std::move(options), esAllCorrect};
}

}  // namespace keycode::console
