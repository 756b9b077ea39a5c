// zorvel-keycode run as a real process: arguments, standard input, the three
// output formats, exit statuses, and input meant to break it. A few tests
// call RunConsole directly: to feed it input a byte at a time, input whose
// reading fails or runs out of memory, and output that fails part way.
#include <algorithm>
#include <filesystem>
#include <ios>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "keycode_console.h"
#include "rows_fixture.h"
#include "run_program.h"

namespace {

using keycode::testing::JsonLines;
using keycode::testing::RunKeycode;
using keycode::testing::TProgramResult;
using keycode::testing::TRedirect;
using nlohmann::json;
using namespace std::string_literals;

// Gathers the echoed numbers in output order, so that one comparison checks count, order and text.
// at() throws when an object lacks "number", where operator[] on a const object requires the key
// to exist.
std::vector<std::string> Numbers(const std::vector<json>& objects) {
  std::vector<std::string> numbers;
  for (const json& object : objects) {
    numbers.push_back(object.at("number").get<std::string>());
  }
  return numbers;
}

// Counts occurrences that do not overlap, as each search resumes behind the last match: "aa" is
// found once in "aaa". The text searched for must not be empty, or the position would never
// advance.
std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

using keycode_test::RowsFixture;
using keycode_test::TFixtureCase;

// The fixture's case of number with the switches off but leading zeros as
// given.
const TFixtureCase& FixtureCase(std::string_view number, bool leadingZeros = false) {
  const auto& cases = RowsFixture().Cases;
  const auto found = std::find_if(cases.begin(), cases.end(), [&](const TFixtureCase& c) {
    return c.Number == number && !c.Jumper4 && !c.Jumper5 && c.LeadingZeros == leadingZeros;
  });
  if (found == cases.end()) {
    throw std::invalid_argument("no such case in rows.json: " + std::string(number));
  }
  return *found;
}

// "DS1990 mode:" -> "DS1990": a row's name in the CSV header.
std::string RowName(const std::string& title) { return title.substr(0, title.find(" mode:")); }

const std::string CsvHeader = [] {
  std::string header = "number,status,key";
  for (const keycode_test::TFixtureRow& row : RowsFixture().Rows) {
    header += "," + RowName(row.Title) + " hex," + RowName(row.Title) + " dec";
  }
  return header + "\r\n";
}();
// An incorrect number's empty key and codes.
const std::string CsvEmptyCodes = std::string(1 + 2 * RowsFixture().Rows.size(), ',') + "\r\n";

// A correct number's CSV row after its number, as the fixture has its codes:
// the empty status, the key and the codes.
std::string CsvResult(const TFixtureCase& c) {
  std::string result = "," + c.Key;
  for (const keycode_test::TFixtureCode& code : c.Codes) {
    result += "," + code.Hex + "," + code.Dec;
  }
  return result + "\r\n";
}

std::string CsvRow(const TFixtureCase& c) { return c.Number + "," + CsvResult(c); }

// A correct number's block in the table: its key, then each row's title,
// hexadecimal and decimal code, in columns two blanks wider than their
// widest entry.
std::string TableBlock(const TFixtureCase& c) {
  std::size_t titleWidth = 0;
  std::size_t hexWidth = 0;
  for (std::size_t r = 0; r < c.Codes.size(); ++r) {
    titleWidth = std::max(titleWidth, RowsFixture().Rows[r].Title.size());
    hexWidth = std::max(hexWidth, c.Codes[r].Hex.size());
  }
  auto padded = [](std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
  };
  std::string block = "Number \"" + c.Number + "\": key " + c.Key + "\n";
  for (std::size_t r = 0; r < c.Codes.size(); ++r) {
    block += "  " + padded(RowsFixture().Rows[r].Title, titleWidth + 2) +
             padded(c.Codes[r].Hex, hexWidth + 2) + c.Codes[r].Dec + "\n";
  }
  return block;
}

// A correct number's JSON object, as the fixture has its rows and codes, its
// keys in the console's order.
nlohmann::ordered_json JsonObject(const TFixtureCase& c) {
  nlohmann::ordered_json codes = nlohmann::ordered_json::array();
  for (std::size_t r = 0; r < c.Codes.size(); ++r) {
    codes.push_back({{"title", RowsFixture().Rows[r].Title},
                     {"bits", RowsFixture().Rows[r].Bits},
                     {"hex", c.Codes[r].Hex},
                     {"dec", c.Codes[r].Dec}});
  }
  return {{"number", c.Number}, {"status", ""}, {"key", c.Key}, {"codes", codes}};
}

// --- The three formats, exactly -------------------------------------------

TEST(ConsoleFormat, TableHasABlockPerNumberSeparatedByBlankLines) {
  const TProgramResult result = RunKeycode({"+71234567890", "8(123)", "65541"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, TableBlock(FixtureCase("+71234567890")) +
                            "\nNumber \"8(123)\": Incorrect number\n\n" +
                            TableBlock(FixtureCase("65541")));
  EXPECT_EQ(result.Err, "");
}

TEST(ConsoleFormat, CsvHasAHeaderAndARowPerNumber) {
  const TProgramResult result = RunKeycode({"--format", "csv", "+71234567890", "8(123)"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, CsvHeader + CsvRow(FixtureCase("+71234567890")) +
                            "8(123),Incorrect number" + CsvEmptyCodes);
}

TEST(ConsoleFormat, JsonHasAnObjectPerLineInWindowOrder) {
  const TProgramResult result = RunKeycode({"-f", "json", "+71234567890", "8(123)"});
  EXPECT_EQ(result.ExitCode, 1);
  // Key for key in this order, with nothing between the tokens.
  EXPECT_EQ(result.Out, JsonObject(FixtureCase("+71234567890")).dump() + "\n" +
                            R"txt({"number":"8(123)","status":"Incorrect number"})txt"
                            "\n");
}

// No lines at all is different from one empty line, which counts as a number. Only CSV prints
// something here, since its header does not depend on there being rows; the status stays 0.
TEST(ConsoleFormat, EmptyInputGivesNoResults) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Out;
  };
  for (const TCase& c : std::vector<TCase>{
           {{}, ""}, {{"-f", "json"}, ""}, {{"-f", "csv"}, CsvHeader}, {{"-"}, ""}}) {
    const TProgramResult result = RunKeycode(c.Args, "");
    EXPECT_EQ(result.ExitCode, 0) << c.Out;
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, "");
  }
}

// --- Switches ----------------------------------------------------------------

TEST(ConsoleSwitches, JumpersSelectTheDerivation) {
  struct TCase {
    std::vector<std::string> Switches;
    std::string Key;
    std::string Ds1990Hex;
    std::string Wg26Dec;
  };
  // All rows use the same number, so only the switches can change the key. Short, long and bundled
  // spellings must agree, and with both jumpers set the key stays 0. The Wg26 decimal shows the
  // mask at work: DF9BF189 loses DF, leaving 9B (155) and F189 (61833).
  const std::vector<TCase> cases{
      {{}, "95E93ED2", "95.E9.3E.D2", "233.16082"},
      {{"-5"}, "38F2F6C5", "38.F2.F6.C5", "242.63173"},
      {{"--jumper5"}, "38F2F6C5", "38.F2.F6.C5", "242.63173"},
      {{"-4"}, "DF9BF189", "DF.9B.F1.89", "155.61833"},
      {{"--jumper4"}, "DF9BF189", "DF.9B.F1.89", "155.61833"},
      {{"-4", "-5"}, "00000000", "00.00.00.00", "0.0"},
      {{"-45"}, "00000000", "00.00.00.00", "0.0"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.Switches;
    // The switches stand before this format option and the number, and the format is given in its
    // joined "=" form, which other tests write as two arguments.
    args.insert(args.end(), {"--format=json", "+71234567890"});
    const TProgramResult result = RunKeycode(args);
    ASSERT_EQ(result.ExitCode, 0) << c.Key << result.Err;
    const std::vector<json> objects = JsonLines(result.Out);
    // A fatal check, because the indexing below would be undefined on an empty vector.
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0]["key"], c.Key);
    EXPECT_EQ(objects[0]["codes"][0]["hex"], c.Ds1990Hex) << c.Key;
    EXPECT_EQ(objects[0]["codes"][1]["dec"], c.Wg26Dec) << c.Key;
  }
}

TEST(ConsoleSwitches, LeadingZerosPadTheLowHalfInEveryRow) {
  for (const auto& [zeros, dec] : {std::pair{false, "1.5"}, std::pair{true, "1.00005"}}) {
    std::vector<std::string> args{"-f", "json", "65541"};
    if (zeros) {
      args.insert(args.begin(), "-z");
    }
    const std::vector<json> objects = JsonLines(RunKeycode(args).Out);
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0]["key"], "00010005");
    EXPECT_EQ(objects[0], json::parse(JsonObject(FixtureCase("65541", zeros)).dump()));
    for (const json& code : objects[0]["codes"]) {
      EXPECT_EQ(code["dec"], dec) << code["title"];
    }
  }
}

// --- Where the numbers come from -------------------------------------------

TEST(ConsoleInput, StandardInputLinesAreNumbers) {
  struct TCase {
    std::string Input;
    std::vector<std::string> Numbers;
  };
  const std::vector<TCase> cases{
      {"+71234567890\n65541\n", {"+71234567890", "65541"}},
      {"+71234567890\r\n65541\r\n", {"+71234567890", "65541"}},
      {"1\n2", {"1", "2"}},  // a last line without its ending still counts
      {"\n", {""}},
      {"\n\r\n\n", {"", "", ""}},
      {"1\r\r\n", {"1\r"}},  // only the CR right before LF belongs to the ending
      {"1\r2\n3\r", {"1\r2", "3\r"}},
      {"-5\n--\n", {"-5", "--"}},                                  // lines are never options
      {"+7 \n 7\t\r\n+7  \r\n\t", {"+7 ", " 7\t", "+7  ", "\t"}},  // blanks kept as read
  };
  for (const TCase& c : cases) {
    const TProgramResult result = RunKeycode({"-f", "json"}, c.Input);
    EXPECT_EQ(Numbers(JsonLines(result.Out)), c.Numbers) << testing::PrintToString(c.Input);
  }
}

TEST(ConsoleInput, ArgumentsGoFirstAndALoneDashMeansStandardInput) {
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Numbers;
  };
  const std::vector<TCase> cases{
      {{"1", "2"}, {"1", "2"}},            // standard input unread
      {{"-"}, {"7", "8"}},                 // read from standard input
      {{"1", "-", "2"}, {"1", "-", "2"}},  // among others, '-' is a number
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args{"-f", "json"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    // Every case is offered the same two lines, so a 7 or 8 in the results shows that standard
    // input was read.
    const TProgramResult result = RunKeycode(args, "7\n8\n");
    // Holds for the case with "-" among others as well: a number made only of a hyphen has no
    // digits but nothing forbidden, so it is correct with key 0.
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Numbers(JsonLines(result.Out)), c.Numbers);
  }
}

TEST(ConsoleInput, DoubleDashLetsANumberStartWithMinus) {
  // After "--" each argument is a number, even one that looks like an option. The hyphen is then
  // skipped as a separator, not taken as a sign, so "-123" gives 123, or 7B.
  const std::vector<json> objects =
      JsonLines(RunKeycode({"-f", "json", "--", "-123", "-5", "+71234567890"}).Out);
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(objects[0]["key"], "0000007B");
  EXPECT_EQ(objects[1]["key"], "00000005");
  EXPECT_EQ(objects[2]["key"], "95E93ED2");  // "-5" did not set jumper 5
}

TEST(ConsoleInput, EveryNumberGivesOneResultInOrder) {
  // Correct and incorrect numbers alternate, so a result that is lost or moved shows up. " +7"
  // fails because the plus is accepted only as the very first character, and "++7" because only
  // one is taken off. The empty number is correct, with key 0.
  const std::vector<std::string> numbers{"8(123)", "+71234567890", " +7", "", "++7", "65541"};
  std::string input;
  for (const std::string& number : numbers) {
    input += number + "\n";
  }
  const TProgramResult result = RunKeycode({"-f", "json"}, input);
  EXPECT_EQ(result.ExitCode, 1);
  const std::vector<json> objects = JsonLines(result.Out);
  EXPECT_EQ(Numbers(objects), numbers);
  std::vector<std::string> statuses;
  for (const json& object : objects) {
    statuses.push_back(object["status"]);
    // Codes are present exactly when the status is empty, which checks both directions at once.
    EXPECT_EQ(object.contains("codes"), object["status"] == "") << object;
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"Incorrect number", "", "Incorrect number", "",
                                                "Incorrect number", ""}));
}

// Output kept back until flushed, as a file or a terminal's stream buffer
// does: Delivered is what has been passed on.
class THoldingBuffer : public std::stringbuf {
 public:
  std::size_t Delivered = 0;

 protected:
  // Flushing the stream ends up here, while plain writes only grow the string and leave Delivered
  // behind. Returning 0 reports success; -1 would put the stream into a failed state.
  int sync() override {
    Delivered = str().size();
    return 0;
  }
};

// Input arriving a byte at a time, noting at each read what output had been
// delivered by then.
class TTrickleBuffer : public std::streambuf {
 public:
  // Keeps a reference to the output buffer, which must therefore outlive this one. The input text
  // is moved into a member of its own.
  TTrickleBuffer(std::string data, const THoldingBuffer& out) : data_(std::move(data)), out_(out) {}
  std::vector<std::size_t> DeliveredAtRead;  // for each input byte

 protected:
  int_type underflow() override {
    // The get area starts out empty and later holds a single byte, so each new byte needs another
    // call. If the current byte has not been consumed yet, it is returned again without being
    // recorded twice.
    if (gptr() == egptr()) {
      if (position_ >= data_.size()) {
        return traits_type::eof();
      }
      // Recorded before the byte is handed over, so entry i tells what had been delivered when the
      // reader asked for byte i. The request that meets the end of the input adds no entry.
      DeliveredAtRead.push_back(out_.Delivered);
      current_ = data_[position_++];
      setg(&current_, &current_, &current_ + 1);
    }
    // to_int_type keeps a byte of value FF distinct from the end-of-file mark.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string data_;
  const THoldingBuffer& out_;
  std::size_t position_ = 0;
  char current_ = 0;
};

TEST(ConsoleInput, ReadsLinesByteByByteAndAnswersEachBeforeWaitingForMore) {
  // Byte 2 is the LF that ends "1", byte 3 the first byte of the empty line, and byte 5 the plus
  // of the third line. The delivery checks below use these positions.
  const std::string input = "1\r\n\r\n+71234567890\n2\r";
  THoldingBuffer held;
  std::ostream out(&held);
  std::ostringstream err;
  TTrickleBuffer trickle(input, held);
  std::istream in(&trickle);
  const char* argv[] = {"zorvel-keycode", "--format", "json"};
  // Called within this process because the moment of each flush, relative to each read, has to be
  // observed from inside the two buffers.
  EXPECT_EQ(keycode::console::RunConsole(3, argv, in, out, err), 1);  // "2\r" is incorrect
  EXPECT_EQ(Numbers(JsonLines(held.str())),
            (std::vector<std::string>{"1", "", "+71234567890", "2\r"}));
  // Nothing may be left unflushed on return, including the answer to the last line, which has no
  // ending.
  EXPECT_EQ(held.Delivered, held.str().size());
  ASSERT_EQ(trickle.DeliveredAtRead.size(), input.size());
  EXPECT_EQ(trickle.DeliveredAtRead[2], 0U);  // reading the "\n" of "1\r\n"
  EXPECT_GT(trickle.DeliveredAtRead[3], 0U);  // "1" answered before the next line is read
  EXPECT_GT(trickle.DeliveredAtRead[5], trickle.DeliveredAtRead[3]);  // and "" too
}

// --- Command line errors, help and version ---------------------------------

TEST(ConsoleUsage, ErrorsExitWithTwoAndOneLineNamingTheProblem) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Named;
  };
  // An unknown long option is named without its "=1", and a bad letter in a bundle alone, as 'y'
  // in "-4y". A missing value is reported under the long name even for "-f". Format names are
  // case-sensitive, and a jumper switch given a value is refused.
  const std::vector<TCase> cases{
      {{"--foo"}, "'--foo'"},
      {{"--foo=1", "+7"}, "'--foo'"},
      {{"-x"}, "'-x'"},
      {{"+7", "-4y"}, "'-y'"},
      {{"--format"}, "--format"},
      {{"-f"}, "--format"},
      {{"-f", "xml", "+7"}, "'xml'"},
      {{"--format=TABLE"}, "'TABLE'"},
      {{"--jumper4=maybe"}, "--jumper4"},
  };
  for (const TCase& c : cases) {
    // Correct numbers are available on standard input and in some argument lists, so the empty
    // output below shows that an error stops the run before anything is answered.
    const TProgramResult result = RunKeycode(c.Args, "+7\n");
    const std::string context = testing::PrintToString(c.Args) + " -> " + result.Err;
    EXPECT_EQ(result.ExitCode, 2) << context;
    EXPECT_EQ(result.Out, "") << context;
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(result.Err.rfind("zorvel-keycode: ", 0), 0U) << context;
    EXPECT_EQ(Count(result.Err, "\n"), 1U) << context;
    EXPECT_EQ(result.Err.back(), '\n') << context;
    EXPECT_NE(result.Err.find(c.Named), std::string::npos) << context;
    EXPECT_NE(result.Err.find("see 'zorvel-keycode --help'"), std::string::npos) << context;
  }
}

TEST(ConsoleUsage, HelpDescribesOptionsInputAndExitStatus) {
  for (const char* flag : {"--help", "-h"}) {
    const TProgramResult result = RunKeycode({flag, "+7"}, "");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    for (const char* part : {"Usage: zorvel-keycode", "--jumper4", "--jumper5", "--leading-zeros",
                             "--format", "--version", "standard input", "Exit status", "Example"}) {
      EXPECT_NE(result.Out.find(part), std::string::npos) << flag << " lacks " << part;
    }
    // The CSV columns it names: every format's, in order (the words as
    // they read, whatever the line breaks).
    std::string words;
    for (const char c : result.Out) {
      if (c != ' ' && c != '\n') {
        words += c;
      } else if (!words.empty() && words.back() != ' ') {
        words += ' ';
      }
    }
    std::string names;
    for (const keycode_test::TFixtureRow& row : RowsFixture().Rows) {
      names += (names.empty() ? "" : ", ") + RowName(row.Title);
    }
    EXPECT_NE(words.find("\"<format> dec\" for " + names + "."), std::string::npos) << names;
  }
}

TEST(ConsoleUsage, VersionIsTheProjectVersion) {
  const TProgramResult result = RunKeycode({"--version"});
  EXPECT_EQ(result.ExitCode, 0);
  // The literals are joined at compile time, so ZORVEL_VERSION has to be defined as a quoted
  // string.
  EXPECT_EQ(result.Out, "zorvel-keycode " ZORVEL_VERSION "\n");
}

// --- Input meant to break it -----------------------------------------------

TEST(ConsoleHostileInput, NulBytesStayPartOfTheNumber) {
  // The literal is split because "\0123" would be read as the octal escape \012 followed by 3. The
  // s suffix keeps the NUL and what follows it, where a conversion from a plain C string would
  // stop there.
  const std::string number =
      "+7\0"
      "123"s;
  const TProgramResult json_run = RunKeycode({"-f", "json"}, number + "\n65541\n");
  EXPECT_EQ(json_run.ExitCode, 1);
  const std::vector<json> objects = JsonLines(json_run.Out);
  EXPECT_EQ(Numbers(objects), (std::vector<std::string>{number, "65541"}));
  EXPECT_EQ(objects[0]["status"], "Incorrect number");

  const TProgramResult csv = RunKeycode({"-f", "csv"}, number + "\n");
  // CSV carries the NUL byte as it is, within quotes, while the table below shows it as a visible
  // \x00.
  EXPECT_EQ(csv.Out, CsvHeader + "\"" + number + "\",Incorrect number" + CsvEmptyCodes);

  const TProgramResult table = RunKeycode({}, number + "\n");
  EXPECT_EQ(table.Out, "Number \"+7\\x00123\": Incorrect number\n");
}

TEST(ConsoleHostileInput, JsonIsValidUtf8WhateverTheInput) {
  // In order: a byte that never occurs in UTF-8, a lead byte without its continuation, a sequence
  // cut short, an encoded surrogate, and a valid four-byte character. The first literal is split
  // because a hex escape takes in every hex digit after it, so "\xFF34" would be one escape.
  const std::string input =
      "12\xFF"
      "34\n\xC3(\n\xE2\x82\n+7\xED\xA0\x80\n\xF0\x9F\x98\x80\n"s;
  const TProgramResult result = RunKeycode({"-f", "json"}, input);
  EXPECT_EQ(result.ExitCode, 1);
  const std::vector<json> objects = JsonLines(result.Out);  // parsing checks UTF-8
  ASSERT_EQ(objects.size(), 5U);
  EXPECT_EQ(objects[0]["number"], "12\uFFFD34");
  EXPECT_EQ(objects[1]["number"], "\uFFFD(");
  // How many replacement characters stand for a longer broken sequence is left open; at least one
  // must be there.
  EXPECT_NE(objects[2]["number"].get<std::string>().find("\uFFFD"), std::string::npos);
  EXPECT_NE(objects[3]["number"].get<std::string>().find("\uFFFD"), std::string::npos);
  EXPECT_EQ(objects[4]["number"], "\U0001F600");  // valid UTF-8 passes unchanged
}

TEST(ConsoleHostileInput, JsonGivesBackEveryValidNumberExactly) {
  const std::vector<std::string> numbers{"say \"hi\"", "back\\slash",           "tab\tdel\x7F",
                                         "\x01\x1F",   "\xD0\x96 \xE2\x82\xAC", "/+7/"};
  std::string input;
  for (const std::string& number : numbers) {
    input += number + "\n";
  }
  // Compared after parsing, so the printer may choose any valid JSON escape as long as the text
  // comes back the same. Most of these numbers are incorrect, which does not affect the echo.
  EXPECT_EQ(Numbers(JsonLines(RunKeycode({"-f", "json"}, input).Out)), numbers);
}

TEST(ConsoleHostileInput, TableEscapesWhatATerminalWouldObey) {
  // ESC [2J clears a terminal's screen and 07 rings its bell. The bytes C2 9B are valid UTF-8 for
  // U+009B, a control character that some terminals take as ESC [, so it is escaped by code point,
  // while the invalid byte FF is escaped as a byte. The printable letter in the last line passes
  // unchanged.
  const std::string input =
      "\x1B[2J\x07\t\"\\\n"
      "\xFF\xC2\x9B\n"
      "\xD0\x96\n"s;
  const TProgramResult result = RunKeycode({}, input);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out,
            "Number \"\\x1B[2J\\x07\\t\\\"\\\\\": Incorrect number\n\n"
            "Number \"\\xFF\\u009B\": Incorrect number\n\n"
            "Number \"\xD0\x96\": Incorrect number\n");
}

TEST(ConsoleHostileInput, HugeLinesAreHandledWhole) {
  // Only the first 50 characters are examined: digits there make a correct
  // number whatever follows; the line is still echoed whole, and the lines
  // after it are still read.
  const std::string digits(50, '7');
  // Eight MiB of a character that would make the number incorrect if it were examined. The second
  // line below is three MiB of control characters, each of which needs a JSON escape, and the
  // third has no line ending.
  const std::string huge = digits + std::string(8 << 20, 'x');
  const TProgramResult result =
      RunKeycode({"-f", "json"}, huge + "\n" + std::string(3 << 20, '\x01') + "\n+71234567890");
  EXPECT_EQ(result.ExitCode, 1);
  const std::vector<json> objects = JsonLines(result.Out);
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(objects[0]["number"], huge);
  EXPECT_EQ(objects[0]["status"], "");
  // The expected key comes from a run with the fifty digits alone, which shows that the tail
  // contributed nothing.
  const std::vector<json> prefix = JsonLines(RunKeycode({"-f", "json", digits}).Out);
  EXPECT_EQ(objects[0]["key"], prefix.at(0)["key"]);
  EXPECT_EQ(objects[1]["status"], "Incorrect number");
  EXPECT_EQ(objects[2]["key"], "95E93ED2");
}

// A correct number is judged on its first 50 characters only: what follows
// them is still escaped as each format must.
TEST(ConsoleHostileInput, WhatFollowsTheExaminedCharactersIsStillEscaped) {
  const std::string digits(50, '7');
  // One tail holds what each format treats specially: a comma, a quote, a backslash, a control
  // character and a byte that is not UTF-8.
  const std::string line = digits + ",\"\\\x01\xFF\n";

  const TProgramResult json_run = RunKeycode({"-f", "json"}, line);
  EXPECT_EQ(json_run.ExitCode, 0);
  const std::vector<json> objects = JsonLines(json_run.Out);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]["number"], digits + ",\"\\\x01\uFFFD");

  // CSV doubles the quote and leaves the backslash, the control character and the invalid byte as
  // they are. The two commas at the end enclose the empty status, showing that the row is a
  // correct one.
  const std::string csvField = "\"" + digits + ",\"\"\\\x01\xFF\",,";
  EXPECT_EQ(RunKeycode({"-f", "csv"}, line).Out.substr(CsvHeader.size(), csvField.size()),
            csvField);

  // Only the start of the output is compared, up to the key, since the escaping is the point here.
  const std::string tableStart = "Number \"" + digits + ",\\\"\\\\\\x01\\xFF\": key ";
  EXPECT_EQ(RunKeycode({}, line).Out.substr(0, tableStart.size()), tableStart);
}

// --- CSV fields ----------------------------------------------------------------

// How each field is escaped is text_escape_test's table; here, that the CSV
// printer escapes the number of a correct row and of an incorrect one (outer
// spaces quoted, so that no reader trims them).
TEST(ConsoleCsv, NumbersAreQuotedWhenTheyMustBe) {
  const TProgramResult result = RunKeycode({"-f", "csv", " 7", "say \"hi\"", "+7 "});
  EXPECT_EQ(result.ExitCode, 1);
  const std::string codes7 = CsvResult(FixtureCase("7"));
  EXPECT_EQ(result.Out, CsvHeader + "\" 7\"," + codes7 + "\"say \"\"hi\"\"\",Incorrect number" +
                            CsvEmptyCodes + "\"+7 \"," + codes7);
}

// Each byte that makes a field need quotes, alone in a number, correct or
// not; and bytes that do not.
TEST(ConsoleCsv, EveryByteThatNeedsQuotesQuotesTheNumber) {
  struct TCase {
    std::string Number;
    bool Quoted;
  };
  const std::string digits(50, '7');  // what follows them is not examined
  const std::vector<TCase> cases{
      {"7\x7F", true},       {digits + "\x7F", true}, {"\x7F", true},
      {"7\x01", true},       {digits + "\x1F", true}, {"7,", true},
      {"7\"", true},         {"\t7", true},           {"7~", false},
      {digits + "~", false}, {"+7 9-1", false},       {"\xD0\x96", false},
      {"7\xC2\x9B", false},
  };
  for (const TCase& c : cases) {
    const std::string shown = testing::PrintToString(c.Number);
    const TProgramResult result = RunKeycode({"-f", "csv"}, c.Number + "\n");
    ASSERT_EQ(result.Out.rfind(CsvHeader, 0), 0U) << shown;
    std::string field = c.Number;
    if (c.Quoted) {
      field.clear();
      for (const char ch : c.Number) {
        field += ch == '"' ? "\"\"" : std::string(1, ch);
      }
      field = "\"" + field + "\"";
    }
    EXPECT_EQ(result.Out.substr(CsvHeader.size(), field.size() + 1), field + ",") << shown;
  }
}

// --- Output that cannot be written -------------------------------------------

TEST(ConsoleOutput, WriteErrorsAreNotSuccess) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /dev/full";
#else
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "needs /dev/full";
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"+71234567890"},
                                               {"-f", "csv"},
                                               {"8(123)"},
                                               {"--help"},
                                               {"--version"}}) {
    const TProgramResult result = RunKeycode(args, "+71234567890\n", TRedirect{"", "/dev/full"});
    const std::string context = testing::PrintToString(args) + " -> " + result.Err;
    EXPECT_EQ(result.ExitCode, 3) << context;
    EXPECT_EQ(result.Err.rfind("zorvel-keycode: cannot write the output", 0), 0U) << context;
    EXPECT_EQ(Count(result.Err, "\n"), 1U) << context;
  }
#endif
}

TEST(ConsoleOutput, ReadErrorsAreNotSuccess) {
#ifdef _WIN32
  GTEST_SKIP() << "reads a folder as standard input";
#else
  const TProgramResult result =
      RunKeycode({}, "", TRedirect{std::filesystem::temp_directory_path(), ""});
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.Err.rfind("zorvel-keycode: cannot read the input", 0), 0U) << result.Err;
  EXPECT_EQ(Count(result.Err, "\n"), 1U) << result.Err;
#endif
}

// Output kept as it arrives, up to Room bytes; what does not fit fails to
// be written, and a flush fails when FailFlush.
class TLimitedBuffer : public std::streambuf {
 public:
  TLimitedBuffer(std::size_t room, bool failFlush) : Room(room), FailFlush(failFlush) {}
  std::string Kept;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    const auto taken = std::min(static_cast<std::size_t>(size), Room - Kept.size());
    Kept.append(text, taken);
    return static_cast<std::streamsize>(taken);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (Kept.size() == Room) return traits_type::eof();
    Kept += traits_type::to_char_type(c);
    return c;
  }
  int sync() override { return FailFlush ? -1 : 0; }

 private:
  std::size_t Room;
  bool FailFlush;
};

// Input that gives its text, then fails to read (as a disk or a pipe can).
class TFailingInput : public std::streambuf {
 public:
  explicit TFailingInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("the disk failed"); }

 private:
  std::string text_;
};

// Whatever part of the output fails, the last byte or the flush after it, a
// few results or many (written by the output's own thread), and whether a
// number was incorrect or not: the results are incomplete, status 3. Given
// room for all and a flush that works, the same runs succeed.
TEST(ConsoleOutput, AFailedLastWriteIsNotSuccess) {
  struct TInput {
    const char* Name;
    std::string Text;
    int Status;  // when the output does not fail
  };
  std::string many;
  for (int i = 0; i < 40000; ++i) {
    many += std::to_string(i) + "\n";
  }
  const std::vector<TInput> inputs{{"one correct number", "+71234567890\n", 0},
                                   {"an incorrect number", "+71234567890\n8(123)\n", 1},
                                   {"many correct numbers", many, 0},
                                   {"many numbers, one incorrect", many + "8(123)\n", 1}};
  for (const TInput& input : inputs) {
    SCOPED_TRACE(input.Name);
    std::size_t size = 0;
    {
      TLimitedBuffer all(std::string::npos, false);
      std::ostream out(&all);
      std::istringstream in(input.Text);
      std::ostringstream err;
      const char* argv[] = {"zorvel-keycode", "-f", "csv"};
      ASSERT_EQ(keycode::console::RunConsole(3, argv, in, out, err), input.Status) << err.str();
      size = all.Kept.size();
      ASSERT_GT(size, 0U);
    }
    struct TFailure {
      const char* Name;
      std::size_t Room;
      bool FailFlush;
    };
    for (const TFailure& failure : {TFailure{"the last byte not written", size - 1, false},
                                    TFailure{"the flush failing", size, true}}) {
      SCOPED_TRACE(failure.Name);
      TLimitedBuffer limited(failure.Room, failure.FailFlush);
      std::ostream out(&limited);
      std::istringstream in(input.Text);
      std::ostringstream err;
      const char* argv[] = {"zorvel-keycode", "-f", "csv"};
      EXPECT_EQ(keycode::console::RunConsole(3, argv, in, out, err), 3);
      EXPECT_EQ(err.str().rfind("zorvel-keycode: cannot write the output", 0), 0U) << err.str();
    }
  }
}

// An incorrect number read before the input fails: incomplete (3) ranks
// above incorrect (1), and the result read is still written.
TEST(ConsoleOutput, AReadErrorAfterAnIncorrectNumberIsIncomplete) {
  TFailingInput failing("8(123)\n+71234567890\n");
  std::istream in(&failing);
  std::ostringstream out, err;
  const char* argv[] = {"zorvel-keycode", "-f", "json"};
  EXPECT_EQ(keycode::console::RunConsole(3, argv, in, out, err), 3);
  EXPECT_EQ(Numbers(JsonLines(out.str())), (std::vector<std::string>{"8(123)", "+71234567890"}));
  EXPECT_EQ(err.str().rfind("zorvel-keycode: cannot read the input", 0), 0U) << err.str();
}

// Memory running out is status 3 too, with its own line: here the input's
// buffer fails to grow while the numbers are read.
TEST(ConsoleOutput, RunningOutOfMemoryIsNotSuccess) {
  class TExhaustedBuffer : public std::streambuf {
   protected:
    // Standard extraction functions catch what a buffer throws and only set badbit, unless the
    // stream's exception mask asks for a rethrow. The exact message below therefore also checks
    // that lack of memory is not reported as an ordinary read error.
    int_type underflow() override { throw std::bad_alloc(); }
  };
  TExhaustedBuffer exhausted;
  std::istream in(&exhausted);
  std::ostringstream out, err;
  const char* argv[] = {"zorvel-keycode"};
  EXPECT_EQ(keycode::console::RunConsole(1, argv, in, out, err), 3);
  EXPECT_EQ(err.str(), "zorvel-keycode: out of memory\n");
}

}  // namespace
