// zorvel-keycode --check and --find as a process: the reports and the rows
// found, exactly, in each format; the lines they name, of the input or of a
// residents' list; and the exit statuses.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using keycode::testing::JsonLines;
using keycode::testing::RunKeycode;
using keycode::testing::TProgramResult;
using keycode::testing::TRedirect;
using nlohmann::json;

// Line 2 is incorrect, 1 and 4 are one number, 3 is 2^24 more than it (its
// Wg26 code the same), 5 is 2^32 more (every code the same).
const std::string List =
    "+79123456780\n"
    "8(912)3456780\n"
    "79140233996\n"
    "+7 912 345-67-80\n"
    "83418424076\n";

TEST(ConsoleCheck, ReportsInEachFormat) {
  struct TCase {
    std::string Format;
    std::string Out;
  };
  const TCase cases[] = {
      {"table",
       "incorrect  line 2: \"8(912)3456780\"\n"
       "repeat     lines 1, 4: \"+79123456780\"\n"
       "shared     DS1990 mode: 6C.20.23.0C, lines 1, 4, 5: \"+79123456780\", \"83418424076\"\n"
       "shared     Wg26 mode: 20.23.0C, lines 1, 3-5: \"+79123456780\", \"79140233996\", "
       "\"83418424076\"\n"
       "shared     Wg34 mode: 6C.20.23.0C, lines 1, 4, 5: \"+79123456780\", \"83418424076\"\n"
       "shared     Wg37 mode: 00.6C.20.23.0C, lines 1, 4, 5: \"+79123456780\", \"83418424076\"\n"
       "shared     Wg40 mode: 00.6C.20.23.0C, lines 1, 4, 5: \"+79123456780\", \"83418424076\"\n"
       "shared     Wg42 mode: 00.6C.20.23.0C, lines 1, 4, 5: \"+79123456780\", \"83418424076\"\n"
       "5 numbers: 1 incorrect, 1 repeat, 6 shared codes.\n"},
      {"csv",
       "problem,lines,number,format,code\r\n"
       "incorrect,2,8(912)3456780,,\r\n"
       "repeat,1 4,+79123456780,,\r\n"
       "shared,1 4 5,,DS1990 mode:,6C.20.23.0C\r\n"
       "shared,1 3-5,,Wg26 mode:,20.23.0C\r\n"
       "shared,1 4 5,,Wg34 mode:,6C.20.23.0C\r\n"
       "shared,1 4 5,,Wg37 mode:,00.6C.20.23.0C\r\n"
       "shared,1 4 5,,Wg40 mode:,00.6C.20.23.0C\r\n"
       "shared,1 4 5,,Wg42 mode:,00.6C.20.23.0C\r\n"},
      {"json",
       R"({"problem":"incorrect","lines":[2],"number":"8(912)3456780"})"
       "\n"
       R"({"problem":"repeat","lines":[1,4],"number":"+79123456780"})"
       "\n"
       R"({"problem":"shared","lines":[1,4,5],"format":"DS1990 mode:","code":"6C.20.23.0C",)"
       R"("numbers":["+79123456780","83418424076"]})"
       "\n"
       R"({"problem":"shared","lines":[1,3,4,5],"format":"Wg26 mode:","code":"20.23.0C",)"
       R"("numbers":["+79123456780","79140233996","83418424076"]})"
       "\n"
       R"({"problem":"shared","lines":[1,4,5],"format":"Wg34 mode:","code":"6C.20.23.0C",)"
       R"("numbers":["+79123456780","83418424076"]})"
       "\n"
       R"({"problem":"shared","lines":[1,4,5],"format":"Wg37 mode:","code":"00.6C.20.23.0C",)"
       R"("numbers":["+79123456780","83418424076"]})"
       "\n"
       R"({"problem":"shared","lines":[1,4,5],"format":"Wg40 mode:","code":"00.6C.20.23.0C",)"
       R"("numbers":["+79123456780","83418424076"]})"
       "\n"
       R"({"problem":"shared","lines":[1,4,5],"format":"Wg42 mode:","code":"00.6C.20.23.0C",)"
       R"("numbers":["+79123456780","83418424076"]})"
       "\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Format);
    const TProgramResult result = RunKeycode({"--check", "-f", c.Format}, List);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, "");
  }
}

TEST(ConsoleCheck, ACleanListSaysSoAndEndsWithZero) {
  const std::vector<std::string> clean = {"+71234567890", "65541", "+79123456780"};
  struct TCase {
    std::string Format;
    std::string Out;
  };
  const TCase cases[] = {
      {"table", "3 numbers: no problem.\n"},
      {"csv", "problem,lines,number,format,code\r\n"},
      {"json", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Format);
    std::vector<std::string> args = {"--check", "-f", c.Format, "--"};
    args.insert(args.end(), clean.begin(), clean.end());
    const TProgramResult result = RunKeycode(args);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, c.Out);
  }
}

TEST(ConsoleCheck, BothJumpersGiveOneReportForAThousandNumbers) {
  std::string input;
  for (int i = 0; i < 1000; ++i) {
    input += "+7912" + std::to_string(1000000 + i * 37) + "\n";
  }
  const TProgramResult table = RunKeycode({"--check", "-4", "-5"}, input);
  EXPECT_EQ(table.ExitCode, 1);
  EXPECT_EQ(table.Out,
            "same key   lines 1-1000: with jumpers 4 and 5 both set every key is 00000000, so "
            "every number shares every code\n"
            "1000 numbers: every key the same.\n");
  const TProgramResult lines = RunKeycode({"--check", "-4", "-5", "-f", "json"}, input);
  const std::vector<json> reports = JsonLines(lines.Out);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0].at("problem"), "same key");
  EXPECT_EQ(reports[0].at("lines").size(), 1000U);
  EXPECT_EQ(reports[0].at("lines").back(), 1000);
}

TEST(ConsoleCheck, AResidentsListIsToldByItsSpreadsheetRows) {
  // The header is row 1; the quoted cell spans two lines of the file, and
  // the rows after it keep their spreadsheet numbers.
  const std::string residents =
      "flat;note;phone\r\n"
      "1;\"two\r\nlines\";+79123456780\r\n"
      "2;;8(123)\r\n"
      "3;;+7 912 345-67-80\r\n";
  const TProgramResult result = RunKeycode({"--check", "--column", "phone"}, residents);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out,
            "incorrect  row 3: \"8(123)\"\n"
            "repeat     rows 2, 4: \"+79123456780\"\n"
            "3 numbers: 1 incorrect, 1 repeat.\n");
  const TProgramResult csv = RunKeycode({"--check", "--column", "3", "-f", "csv"}, residents);
  EXPECT_EQ(csv.Out,
            "problem,rows,number,format,code\r\n"
            "incorrect,3,8(123),,\r\n"
            "repeat,2 4,+79123456780,,\r\n");
}

// +71234567890 has key 95E93ED2 with no jumper: Wg26 E9.3E.D2 (233.16082,
// 15285970), the other formats the whole key (38377.16082, 2515091154).
TEST(ConsoleFind, EveryReadingOfACodeFindsTheResident) {
  const std::string input = "65541\n8(123)\n+71234567890\n";
  const json wg26Hex =
      json::array({{{"format", "Wg26 mode:"}, {"column", "HEX"}, {"code", "E9.3E.D2"}}});
  const json wg26Dec =
      json::array({{{"format", "Wg26 mode:"}, {"column", "DEC"}, {"code", "233.16082"}}});
  const auto whole = [](std::string_view column, std::string_view ds1990, std::string_view wide) {
    json matched = json::array();
    for (const char* format :
         {"DS1990 mode:", "Wg34 mode:", "Wg37 mode:", "Wg40 mode:", "Wg42 mode:"}) {
      const bool wider = std::string_view(format) > "Wg35";
      matched.push_back({{"format", format}, {"column", column}, {"code", wider ? wide : ds1990}});
    }
    return matched;
  };
  struct TCase {
    std::string Code;
    json Matched;
  };
  const TCase cases[] = {
      {"E9.3E.D2", wg26Hex},
      {"e9.3e.d2", wg26Hex},
      {"E9 3E D2", wg26Hex},
      {"E9:3E:D2", wg26Hex},
      {"E93ED2", wg26Hex},
      {"95E93ED2", whole("HEX", "95.E9.3E.D2", "00.95.E9.3E.D2")},
      {"95.E9.3E.D2", whole("HEX", "95.E9.3E.D2", "00.95.E9.3E.D2")},
      {"233.16082", wg26Dec},
      {"233,16082", wg26Dec},
      {"0233.016082", wg26Dec},
      {"38377,16082", whole("DEC", "38377.16082", "38377.16082")},
      {"15285970",
       json::array({{{"format", "Wg26 mode:"}, {"column", "decimal"}, {"code", "15285970"}}})},
      {"2515091154", whole("decimal", "2515091154", "2515091154")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    const TProgramResult result = RunKeycode({"--find", c.Code, "-f", "json"}, input);
    EXPECT_EQ(result.ExitCode, 0);
    const std::vector<json> rows = JsonLines(result.Out);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("number"), "+71234567890");
    EXPECT_EQ(rows[0].at("lines"), json::array({3}));
    EXPECT_EQ(rows[0].at("matched"), c.Matched);
  }
}

TEST(ConsoleFind, TableAndCsvNameTheRowsFormatAndColumn) {
  const std::string input = "+71234567890\n65541\n+7 123 456-78-90\n";
  const TProgramResult table = RunKeycode({"--find", "233.16082"}, input);
  EXPECT_EQ(table.ExitCode, 0);
  EXPECT_EQ(table.Out,
            "line 1: \"+71234567890\"\n"
            "  Wg26 mode:    DEC      233.16082\n"
            "line 3: \"+7 123 456-78-90\"\n"
            "  Wg26 mode:    DEC      233.16082\n");
  const TProgramResult csv = RunKeycode({"--find", "E9.3E.D2", "-f", "csv"}, input);
  EXPECT_EQ(csv.Out,
            "line,number,format,column,code\r\n"
            "1,+71234567890,Wg26 mode:,HEX,E9.3E.D2\r\n"
            "3,+7 123 456-78-90,Wg26 mode:,HEX,E9.3E.D2\r\n");
}

TEST(ConsoleFind, AnyJumpersSaysWhichSettingMatched) {
  // Under jumper 5 +71234567890 has key 38F2F6C5.
  const TProgramResult result =
      RunKeycode({"--find", "F2F6C5", "--any-jumpers", "-f", "csv", "+71234567890", "65541"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out,
            "line,number,format,column,code,jumpers\r\n"
            "1,+71234567890,Wg26 mode:,HEX,F2.F6.C5,jumper 5\r\n");
  EXPECT_EQ(RunKeycode({"--find", "F2F6C5", "+71234567890"}).ExitCode, 1)
      << "with no jumper given, only that setting is tried";
}

TEST(ConsoleFind, ACodeNoRowHasEndsWithOne) {
  const std::string input = "+71234567890\n65541\n";
  struct TCase {
    std::string Format;
    std::string Out;
  };
  const TCase cases[] = {
      {"table", "No number in the list gives the code \"AB.CD.EF\".\n"},
      {"csv", "line,number,format,column,code\r\n"},
      {"json", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Format);
    const TProgramResult result = RunKeycode({"--find", "AB.CD.EF", "-f", c.Format}, input);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, "");
  }
}

TEST(ConsoleFind, ACodeThatReadsNoWayIsRefusedInOneLine) {
  for (const std::string code : {"zz", "E9.3E:D2", "233.65536", "12345678901", "", "E9\nD2"}) {
    SCOPED_TRACE(code);
    const TProgramResult result = RunKeycode({"--find", code}, "+71234567890\n");
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("cannot read"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << "one line: " << result.Err;
  }
}

TEST(ConsoleCheck, OptionsThatDoNotGoTogetherAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--check", "--find", "E93ED2"},
      {"--any-jumpers", "1"},
      {"--find", "E93ED2", "--any-jumpers", "-5", "1"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.front() + " " + args[1]);
    const TProgramResult result = RunKeycode(args);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << "one line: " << result.Err;
  }
}

TEST(ConsoleCheck, AnOutputThatCannotBeWrittenEndsWithThree) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "needs /dev/full";
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check"}, {"--find", "E93ED2"}}) {
    SCOPED_TRACE(args.front());
    const TProgramResult result =
        RunKeycode(args, "+71234567890\n+71234567890\n", TRedirect{"", "/dev/full"});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_NE(result.Err.find("cannot write"), std::string::npos) << result.Err;
  }
}

}  // namespace
