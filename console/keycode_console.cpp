#include "keycode_console.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "keycode.h"

#ifndef ZORVEL_VERSION
#error "ZORVEL_VERSION must be defined by the build"
#endif

namespace keycode::console {
namespace {

constexpr std::string_view ProgramName = "zorvel-keycode";
constexpr std::string_view HelpHint = "; see 'zorvel-keycode --help'";

enum class TFormat { Table, Csv, Json };

struct TOptions {
  bool Jumper4 = false;
  bool Jumper5 = false;
  bool LeadingZeros = false;
  TFormat Format = TFormat::Table;
  std::vector<std::string> Numbers;
};

// ---------------------------------------------------------------------------
// The view: what one recalculation reads and writes, kept for the printers.

class TConsoleView final : public TKeyCodeView {
 public:
  explicit TConsoleView(const TOptions& options)
      : jumper4_(options.Jumper4), jumper5_(options.Jumper5), leadingZeros_(options.LeadingZeros) {}

  void SetNumber(std::string_view number) { number_ = number; }

  // The engine never looks past MaxNumberLength characters, so only those are
  // handed over: a line of megabytes is not copied for each recalculation.
  std::string NumberText() const override {
    return std::string(number_.substr(0, MaxNumberLength));
  }
  bool Jumper4Set() const override { return jumper4_; }
  bool Jumper5Set() const override { return jumper5_; }
  bool LeadingZeros() const override { return leadingZeros_; }

  void WriteStatus(std::string_view text) override { status_.assign(text); }
  void WriteCode(std::size_t row, TCodeColumn column, std::string_view text) override {
    (column == ccHex ? hex_ : dec_)[row].assign(text);
  }

  // The slots hold this number's codes only when the status is empty.
  bool Correct() const { return status_.empty(); }
  std::string_view Status() const { return status_; }
  std::string_view Hex(std::size_t row) const { return hex_[row]; }
  std::string_view Dec(std::size_t row) const { return dec_[row]; }

 private:
  bool jumper4_;
  bool jumper5_;
  bool leadingZeros_;
  std::string_view number_;
  std::string status_;
  std::array<std::string, KeyFormats.size()> hex_;
  std::array<std::string, KeyFormats.size()> dec_;
};

// ---------------------------------------------------------------------------
// Text helpers.

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendKey(std::string& out, std::uint32_t key) {
  char text[8];
  for (int i = 7; i >= 0; --i) {
    text[i] = HexDigits[key & 0xFU];
    key >>= 4;
  }
  out.append(text, sizeof text);
}

void AppendHexByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += HexDigits[byte >> 4];
  out += HexDigits[byte & 0xFU];
}

// Length of the well-formed UTF-8 sequence text starts with, or 0 if it does
// not start with one (stray continuation byte, overlong form, surrogate,
// beyond U+10FFFF, or cut short).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}

// The number as the table shows it: between double quotes, so that spaces and
// the empty number are visible, with everything that could upset a terminal
// escaped C-style: quote, backslash, control characters (\t \r \n, otherwise
// \xNN; C1 controls as \u00NN) and bytes that are not UTF-8 (\xNN).
void AppendQuotedForTerminal(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    std::size_t used = 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHexByte(out, byte);
    } else if (byte < 0x80) {
      out += c;
    } else if ((used = Utf8SequenceLength(text)) == 0) {
      used = 1;
      AppendHexByte(out, byte);
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      out += "\\u00";
      out += HexDigits[static_cast<unsigned char>(text[1]) >> 4];
      out += HexDigits[static_cast<unsigned char>(text[1]) & 0xFU];
    } else {
      out.append(text.substr(0, used));
    }
    text.remove_prefix(used);
  }
  out += '"';
}

// One RFC 4180 field. The bytes are kept exactly as they came (NUL and bytes
// that are not UTF-8 included), so that a CSV reader gets the very input text
// back; a field is quoted, quotes doubled, when it holds a comma, a quote or
// any control character (CR and LF among them), or starts or ends with a
// space or tab that a lenient reader might trim.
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

// A JSON string holding text; bytes that are not UTF-8 become U+FFFD, so the
// output is valid UTF-8 whatever the input. Printable ASCII without quote or
// backslash (every usual number) is written as it is; anything else goes
// through nlohmann/json's escaping.
void AppendJsonString(std::string& out, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out.append(text);
    out += '"';
    return;
  }
  const nlohmann::json value(text);
  out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "DS1990 mode:" -> "DS1990": the format's name for CSV column headers.
std::string_view FormatName(std::string_view title) {
  if (!title.empty() && title.back() == ':') {
    title.remove_suffix(1);
  }
  constexpr std::string_view Mode = " mode";
  if (title.size() > Mode.size() && title.substr(title.size() - Mode.size()) == Mode) {
    title.remove_suffix(Mode.size());
  }
  return title;
}

// ---------------------------------------------------------------------------
// The printers: one result each, appended to the output buffer.

constexpr std::size_t TitleWidth = [] {
  std::size_t width = 0;
  for (const TKeyFormat& format : KeyFormats) {
    width = std::max(width, format.Title.size());
  }
  return width;
}();

constexpr std::size_t HexWidth = [] {
  std::size_t width = 0;
  for (const TKeyFormat& format : KeyFormats) {
    width = std::max<std::size_t>(width, (format.Bits + 7U) / 8U * 3U - 1U);
  }
  return width;
}();

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  out.append(width > text.size() ? width - text.size() : 0, ' ');
}

// Number "+71234567890": key 95E93ED2
//   DS1990 mode:  95.E9.3E.D2     38377.16082
//   ...
void AppendTable(std::string& out, std::string_view number, const TConsoleView& view,
                 std::uint32_t key, bool first) {
  if (!first) {
    out += '\n';
  }
  out += "Number ";
  AppendQuotedForTerminal(out, number);
  out += ": ";
  if (!view.Correct()) {
    out.append(view.Status());
    out += '\n';
    return;
  }
  out += "key ";
  AppendKey(out, key);
  out += '\n';
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    out += "  ";
    AppendPadded(out, KeyFormats[row].Title, TitleWidth + 2);
    AppendPadded(out, view.Hex(row), HexWidth + 2);
    out.append(view.Dec(row));
    out += '\n';
  }
}

void AppendCsvHeader(std::string& out) {
  out += "number,status,key";
  for (const TKeyFormat& format : KeyFormats) {
    const std::string_view name = FormatName(format.Title);
    out += ',';
    out.append(name);
    out += " hex,";
    out.append(name);
    out += " dec";
  }
  out += "\r\n";
}

void AppendCsv(std::string& out, std::string_view number, const TConsoleView& view,
               std::uint32_t key) {
  AppendCsvField(out, number);
  out += ',';
  AppendCsvField(out, view.Status());
  out += ',';
  if (view.Correct()) {
    AppendKey(out, key);
    for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
      out += ',';
      out.append(view.Hex(row));  // digits and dots only: never quoted
      out += ',';
      out.append(view.Dec(row));
    }
  } else {
    out.append(2 * KeyFormats.size(), ',');
  }
  out += "\r\n";
}

// The fixed start of each row's JSON object, up to its hexadecimal code:
// {"title":"DS1990 mode:","bits":32,"hex":" (after a comma but for the first).
const std::array<std::string, KeyFormats.size()>& JsonRowOpenings() {
  static const std::array<std::string, KeyFormats.size()> openings = [] {
    std::array<std::string, KeyFormats.size()> texts;
    for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
      texts[row] = std::string(row == 0 ? "" : ",") + "{\"title\":\"" +
                   std::string(KeyFormats[row].Title) +
                   "\",\"bits\":" + std::to_string(KeyFormats[row].Bits) + ",\"hex\":\"";
    }
    return texts;
  }();
  return openings;
}

// {"number":"...","status":"","key":"95E93ED2","codes":[{"title":"DS1990 mode:",
// "bits":32,"hex":"95.E9.3E.D2","dec":"38377.16082"},...]}; only the first two
// members for an incorrect number. Everything but the number and the status is
// known to be plain ASCII without characters JSON escapes, so it is written
// directly.
void AppendJson(std::string& out, std::string_view number, const TConsoleView& view,
                std::uint32_t key) {
  out += "{\"number\":";
  AppendJsonString(out, number);
  out += ",\"status\":";
  AppendJsonString(out, view.Status());
  if (view.Correct()) {
    out += ",\"key\":\"";
    AppendKey(out, key);
    out += "\",\"codes\":[";
    const std::array<std::string, KeyFormats.size()>& openings = JsonRowOpenings();
    for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
      out += openings[row];
      out.append(view.Hex(row));
      out += "\",\"dec\":\"";
      out.append(view.Dec(row));
      out += "\"}";
    }
    out += ']';
  }
  out += "}\n";
}

// ---------------------------------------------------------------------------
// Buffered output: results are collected and handed to the stream in large
// pieces (and before waiting for more input), never flushed one by one.

class TOutput {
 public:
  explicit TOutput(std::ostream& out) : out_(out) { buffer_.reserve(FlushAt + 1024); }

  std::string& Buffer() { return buffer_; }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }

  bool FlushIfFull() { return buffer_.size() < FlushAt || Flush(); }

  bool Flush() {
    if (!failed_ && !buffer_.empty()) {
      errno = 0;
      out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      Check();
    }
    buffer_.clear();
    if (buffer_.capacity() > KeepCapacity) {  // after a giant line
      std::string().swap(buffer_);
      buffer_.reserve(FlushAt + 1024);
    }
    return !failed_;
  }

  // Writes everything out and has the stream pass it on (to the terminal,
  // pipe or file), not just keep it in its own buffer.
  bool Deliver() {
    if (Flush() && !failed_) {
      errno = 0;
      out_.flush();
      Check();
    }
    return !failed_;
  }

 private:
  static constexpr std::size_t FlushAt = std::size_t{1} << 16;
  static constexpr std::size_t KeepCapacity = std::size_t{1} << 20;

  void Check() {
    if (!out_) {
      failed_ = true;
      error_ = errno;
    }
  }

  std::ostream& out_;
  std::string buffer_;
  bool failed_ = false;
  int error_ = 0;
};

// ---------------------------------------------------------------------------
// One run: every number through the engine and out through the printer.

class TConsole {
 public:
  TConsole(const TOptions& options, std::ostream& out)
      : format_(options.Format), view_(options), output_(out) {
    if (format_ == TFormat::Csv) {
      AppendCsvHeader(output_.Buffer());
    }
  }

  // Computes and prints one number; false once the output has failed.
  bool Process(std::string_view number) {
    view_.SetNumber(number);
    Recalculate(view_);
    const std::uint32_t key = DeriveKey(number, view_.Jumper4Set(), view_.Jumper5Set()).value_or(0);
    anyIncorrect_ = anyIncorrect_ || !view_.Correct();
    std::string& out = output_.Buffer();
    switch (format_) {
      case TFormat::Table:
        AppendTable(out, number, view_, key, count_ == 0);
        break;
      case TFormat::Csv:
        AppendCsv(out, number, view_, key);
        break;
      case TFormat::Json:
        AppendJson(out, number, view_, key);
        break;
    }
    ++count_;
    return output_.FlushIfFull();
  }

  TOutput& Output() { return output_; }
  bool AnyIncorrect() const { return anyIncorrect_; }

 private:
  TFormat format_;
  TConsoleView view_;
  TOutput output_;
  std::size_t count_ = 0;
  bool anyIncorrect_ = false;
};

// Feeds every line of in to console. A line ends with "\n" or "\r\n" (neither
// is part of it); a last line without an ending still counts, and an empty
// stream has no lines. Reads whatever the stream has ready (at most one chunk)
// rather than waiting for a full chunk, and delivers the results so far
// whenever the next read may have to wait, so that numbers typed at a
// terminal are answered at once while a file or pipe is read in bulk.
void ProcessLines(std::istream& in, TConsole& console) {
  using Traits = std::char_traits<char>;
  std::streambuf* const source = in.rdbuf();
  if (source == nullptr) {
    return;
  }
  std::vector<char> chunk(std::size_t{1} << 16);
  std::string line;
  bool lineStarted = false;
  const auto endLine = [&](bool newline) {
    if (newline && !line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const bool ok = console.Process(line);
    if (line.capacity() > (std::size_t{1} << 20)) {  // after a giant line
      std::string().swap(line);
    }
    line.clear();
    lineStarted = false;
    return ok;
  };

  for (;;) {
    if (source->in_avail() <= 0 && !console.Output().Deliver()) {
      return;
    }
    if (Traits::eq_int_type(source->sgetc(), Traits::eof())) {
      if (lineStarted) {
        endLine(false);
      }
      return;
    }
    const std::streamsize ready = source->in_avail();
    const auto wanted = static_cast<std::streamsize>(
        std::clamp<std::size_t>(ready > 0 ? ready : 1, 1, chunk.size()));
    const std::streamsize got = source->sgetn(chunk.data(), wanted);
    if (got <= 0) {
      continue;
    }
    std::string_view rest(chunk.data(), static_cast<std::size_t>(got));
    while (!rest.empty()) {
      const std::size_t newline = rest.find('\n');
      line.append(rest.substr(0, newline));
      lineStarted = true;
      if (newline == std::string_view::npos) {
        break;
      }
      rest.remove_prefix(newline + 1);
      if (!endLine(true)) {
        return;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The command line.

constexpr const char* Description =
    "Computes the key codes that the ZORVEL access-control unit derives from telephone\n"
    "numbers, as the calculator window shows them: the 32-bit key and its six output\n"
    "formats, each as hexadecimal bytes and as a decimal \"high.low\" pair.";

constexpr const char* Footer = R"(Jumpers:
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
         number,status,key, then "<format> hex","<format> dec" for DS1990,
         Wg26, Wg34, Wg37, Wg40, Wg42. The number is echoed byte for byte.
  json   JSON Lines, one object per number:
         {"number":..., "status":"", "key":"95E93ED2", "codes":[{"title":
         "DS1990 mode:", "bits":32, "hex":"95.E9.3E.D2", "dec":"38377.16082"},
         ...]}; an incorrect number has only "number" and "status".
  The status is empty for a correct number and "Incorrect number" otherwise.

Exit status:
  0  every number was correct
  1  at least one number was incorrect (all results are still printed)
  2  the command line was wrong (nothing is computed)
  3  the results could not all be written, or the input could not be read

Examples:
  zorvel-keycode +71234567890
      the codes of one number, as a table
  zorvel-keycode -5 -z "+7 912 345-67-89" 65541
      two numbers, with jumper 5 set and five-digit low parts
  zorvel-keycode --format csv < numbers.txt > codes.csv
      a number on each line in, a spreadsheet out
)";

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

struct TParsed {
  std::optional<TOptions> Options;  // empty: exit with Status now
  int Status = esAllCorrect;
};

TParsed ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  TOptions options;
  std::string format = "table";

  CLI::App app{Description, std::string(ProgramName)};
  app.formatter(std::make_shared<THelpFormatter>());
  app.get_formatter()->column_width(26);
  app.get_formatter()->label("Positionals", "Arguments");
  app.footer(Footer);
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

void ReportIoError(std::ostream& err, std::string_view what, std::string_view reason) {
  err << ProgramName << ": " << what;
  if (!reason.empty()) {
    err << ": " << reason;
  }
  err << '\n';
}

std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : std::string(); }

}  // namespace

int RunConsole(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
  try {
    TParsed parsed = ParseCommandLine(argc, argv, out, err);
    if (!parsed.Options) {
      out.flush();
      if (!out) {
        ReportIoError(err, "cannot write the output", ErrnoText(errno));
        return esIoError;
      }
      return parsed.Status;
    }
    const TOptions& options = *parsed.Options;

    TConsole console(options, out);
    const bool fromInput =
        options.Numbers.empty() || (options.Numbers.size() == 1 && options.Numbers[0] == "-");
    if (fromInput) {
      try {
        ProcessLines(in, console);
      } catch (const std::ios_base::failure& failure) {
        console.Output().Deliver();
        const std::error_code code = failure.code();
        ReportIoError(err, "cannot read the input",
                      code.category() == std::iostream_category() ? "" : code.message());
        return esIoError;
      }
    } else {
      for (const std::string& number : options.Numbers) {
        if (!console.Process(number)) {
          break;
        }
      }
    }
    if (!console.Output().Deliver()) {
      ReportIoError(err, "cannot write the output", ErrnoText(console.Output().Error()));
      return esIoError;
    }
    return console.AnyIncorrect() ? esIncorrectNumber : esAllCorrect;
  } catch (const std::bad_alloc&) {
    err << ProgramName << ": out of memory\n";
    return esIoError;
  }
}

}  // namespace keycode::console
