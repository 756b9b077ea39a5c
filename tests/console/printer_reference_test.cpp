// The printers and the whole console held against the plain reference
// printer, byte for byte, over a seeded random corpus of numbers: every
// format, every jumper setting, with and without leading zeros. The fuzzer
// (tests/fuzz/printers_fuzz.cpp) does the same with the inputs it makes up;
// this runs in every build.
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "keycode.h"
#include "keycode_console.h"
#include "printers.h"
#include "reference_printer.h"

namespace {

using keycode::printers::TFormat;
using keycode::printers::TPrinter;
using keycode_test::TReferenceFormat;

struct TSetting {
  TFormat Format;
  TReferenceFormat Reference;
  const char* Name;  // for --format
  bool Jumper4;
  bool Jumper5;
  bool LeadingZeros;
};

std::vector<TSetting> EverySetting() {
  std::vector<TSetting> settings;
  const std::pair<TFormat, TReferenceFormat> formats[] = {{TFormat::Table, TReferenceFormat::Table},
                                                          {TFormat::Csv, TReferenceFormat::Csv},
                                                          {TFormat::Json, TReferenceFormat::Json}};
  const char* const names[] = {"table", "csv", "json"};
  for (std::size_t f = 0; f < 3; ++f) {
    for (const bool jumper4 : {false, true}) {
      for (const bool jumper5 : {false, true}) {
        for (const bool zeros : {false, true}) {
          settings.push_back(
              {formats[f].first, formats[f].second, names[f], jumper4, jumper5, zeros});
        }
      }
    }
  }
  return settings;
}

std::string Describe(const TSetting& s) {
  return std::string(s.Name) + (s.Jumper4 ? " -4" : "") + (s.Jumper5 ? " -5" : "") +
         (s.LeadingZeros ? " -z" : "");
}

// The corpus: a fixed set of the texts that matter most, then random ones.
std::vector<std::string> Corpus() {
  using namespace std::string_literals;
  const std::string fifty(keycode::MaxNumberLength, '7');
  std::vector<std::string> numbers{"+71234567890",
                                   "8(123)",
                                   "",
                                   "+",
                                   " 7",
                                   "7 ",
                                   "\t7",
                                   "+7 123-45",
                                   "3722304989",
                                   "4294967295",
                                   "4294967296",
                                   "1,2",
                                   "\"7\"",
                                   "7\x7F",
                                   "7\x01",
                                   "\x1B[2J",
                                   "7\xFF",
                                   "7\xC2\x9B",
                                   "7\xE2\x82",
                                   "\xD0\x96",
                                   fifty,
                                   fifty + "x",
                                   fifty + "\x7F",
                                   fifty + "\"",
                                   fifty + ",",
                                   fifty + " ",
                                   " " + fifty.substr(1),
                                   fifty + "\xFF\xC2",
                                   "+" + fifty,
                                   "7\0"s + "1"};
  const std::vector<std::string> random = keycode_test::RandomNumbers(0x5EED, 3000);
  numbers.insert(numbers.end(), random.begin(), random.end());
  return numbers;
}

// Each result printed into a buffer of exactly the room the printer asks
// for (a sanitizer build sees a write beyond it), the texts joined.
std::string Printed(const TSetting& s, const std::vector<std::string>& numbers) {
  TPrinter printer(s.Format, s.LeadingZeros);
  std::string out(printer.Header());
  for (const std::string& number : numbers) {
    const std::size_t room = TPrinter::MaxLength(number.size());
    const auto buffer = std::make_unique<char[]>(room);
    const char* const end =
        printer.Print(buffer.get(), number, keycode::DeriveKey(number, s.Jumper4, s.Jumper5));
    out.append(buffer.get(), static_cast<std::size_t>(end - buffer.get()));
  }
  return out;
}

// Where two outputs first differ, with the lines around it.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) {
    ++at;
  }
  const std::size_t from = at < 120 ? 0 : at - 120;
  return "at byte " + std::to_string(at) +
         "\n  got:  " + testing::PrintToString(got.substr(from, 240)) +
         "\n  want: " + testing::PrintToString(want.substr(from, 240));
}

TEST(PrinterReference, EveryResultAsThePlainPrinterWritesIt) {
  const std::vector<std::string> numbers = Corpus();
  for (const TSetting& s : EverySetting()) {
    const std::string want =
        keycode_test::ReferenceOutput(s.Reference, s.Jumper4, s.Jumper5, s.LeadingZeros, numbers);
    const std::string got = Printed(s, numbers);
    EXPECT_TRUE(got == want) << Describe(s) << ": " << FirstDifference(got, want);
  }
}

TEST(PrinterReference, CellsAreThePlainPrintersCells) {
  std::vector<std::string> titles(keycode::printers::CellTitles().begin(),
                                  keycode::printers::CellTitles().end());
  EXPECT_EQ(titles, keycode_test::ReferenceCellTitles());
  const std::vector<std::string> numbers = Corpus();
  for (const bool zeros : {false, true}) {
    TPrinter printer(TFormat::Csv, zeros);
    for (const std::string& number : numbers) {
      const keycode::TDerivedKey key = keycode::DeriveKey(number, false, false);
      const keycode::printers::TCells cells = printer.Cells(number, key);
      const std::vector<std::string> got(cells.begin(), cells.end());
      ASSERT_EQ(got,
                keycode_test::ReferenceCells(keycode_test::ReferenceResult(number, key, zeros)))
          << testing::PrintToString(number);
    }
  }
}

// The whole program in-process: lines read from a stream, the results
// through its buffered output, many megabytes of them.
TEST(PrinterReference, TheConsoleWritesWhatThePlainPrinterWrites) {
  std::vector<std::string> numbers = Corpus();
  const std::vector<std::string> more = keycode_test::RandomNumbers(0xC0FFEE, 20000);
  numbers.insert(numbers.end(), more.begin(), more.end());
  std::string input;
  for (std::string& number : numbers) {
    const bool crLf = number.size() % 3 == 0;
    input += number + (crLf ? "\r\n" : "\n");
    if (!crLf && !number.empty() && number.back() == '\r') {  // read as a CR LF ending
      number.pop_back();
    }
  }
  for (const TSetting& s : EverySetting()) {
    std::vector<const char*> argv{"zorvel-keycode", "--format", s.Name};
    if (s.Jumper4) argv.push_back("-4");
    if (s.Jumper5) argv.push_back("-5");
    if (s.LeadingZeros) argv.push_back("-z");
    argv.push_back(nullptr);
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        keycode::console::RunConsole(static_cast<int>(argv.size() - 1), argv.data(), in, out, err);
    EXPECT_EQ(status, 1) << Describe(s);  // the corpus holds incorrect numbers
    EXPECT_EQ(err.str(), "");
    const std::string want =
        keycode_test::ReferenceOutput(s.Reference, s.Jumper4, s.Jumper5, s.LeadingZeros, numbers);
    EXPECT_TRUE(out.str() == want) << Describe(s) << ": " << FirstDifference(out.str(), want);
  }
}

// A residents' list's cells are named apart from the keys the codes come
// under: JsonResultKeys must be what the printer writes after the number.
TEST(PrinterJson, TheKeysAfterTheNumberAreJsonResultKeys) {
  const TSetting json{TFormat::Json, TReferenceFormat::Json, "json", false, false, false};
  std::istringstream lines(Printed(json, {"+71234567890", "8(123)"}));
  std::vector<std::vector<std::string>> keys;
  for (std::string line; std::getline(lines, line);) {
    keys.emplace_back();
    const auto object = nlohmann::ordered_json::parse(line);
    for (const auto& item : object.items()) {
      keys.back().push_back(item.key());
    }
  }
  using keycode::printers::JsonResultKeys;
  const std::vector<std::string> correct{"number", std::string(JsonResultKeys[0]),
                                         std::string(JsonResultKeys[1]),
                                         std::string(JsonResultKeys[2])};
  const std::vector<std::string> incorrect(correct.begin(), correct.begin() + 2);  // no codes
  EXPECT_EQ(keys, (std::vector<std::vector<std::string>>{correct, incorrect}));
}

}  // namespace
