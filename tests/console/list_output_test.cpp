// zorvel-keycode's residents' lists, -o FILE and -f xlsx as a process: what
// comes back for a list, and that a failure gives one line, its status and
// no file (nor a changed one).
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "keycode_console.h"
#include "output_file.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using keycode::testing::JsonLines;
using keycode::testing::ReadFile;
using keycode::testing::RunKeycode;
using keycode::testing::RunProgram;
using keycode::testing::TProgramResult;
using keycode::testing::WriteFile;
using nlohmann::json;

// A folder of its own for each test, removed afterwards.
class ListOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("zorvel-list-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The folder's files, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
};

const std::string Codes =
    "status;key;DS1990 hex;DS1990 dec;Wg26 hex;Wg26 dec;Wg34 hex;Wg34 dec;"
    "Wg37 hex;Wg37 dec;Wg40 hex;Wg40 dec;Wg42 hex;Wg42 dec";
const std::string Codes95 =
    ";95E93ED2;95.E9.3E.D2;38377.16082;E9.3E.D2;233.16082;95.E9.3E.D2;"
    "38377.16082;00.95.E9.3E.D2;38377.16082;00.95.E9.3E.D2;38377.16082;"
    "00.95.E9.3E.D2;38377.16082";
const std::string Incorrect = "Incorrect number;;;;;;;;;;;;;";
// An empty cell is the empty number, as an empty line is: its key is 0.
const std::string CodesEmpty =
    ";00000000;00.00.00.00;0.0;00.00.00;0.0;00.00.00.00;0.0;"
    "00.00.00.00.00;0.0;00.00.00.00.00;0.0;00.00.00.00.00;0.0";

TEST_F(ListOutput, CsvKeepsTheListsBytesDelimiterAndLineEndsAndPadsShortRows) {
  const std::string list =
      "\xEF\xBB\xBF"
      "flat;name;phone;note\r\n"
      "1;\"Ivanov; \"\"Ivan\"\"\";+71234567890;=A1\r\n"
      "2;short\n"
      "3;x;8(123);\"two\r\nlines\"";
  for (const std::string column : {"phone", "PHONE", "3"}) {
    const TProgramResult result = RunKeycode({"--column", column, "-f", "csv"}, list);
    EXPECT_EQ(result.ExitCode, 1) << column;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out,
              "\xEF\xBB\xBF"
              "flat;name;phone;note;" +
                  Codes + "\r\n" + "1;\"Ivanov; \"\"Ivan\"\"\";+71234567890;=A1;" + Codes95 +
                  "\r\n" + "2;short;;;" + CodesEmpty + "\n" + "3;x;8(123);\"two\r\nlines\";" +
                  Incorrect)
        << column;
  }
}

TEST_F(ListOutput, JsonGivesEachRowsCellsByTheirHeadersBesideTheCodes) {
  const std::string list = "flat,Телефон\n1,+71234567890\n2,8(123),extra\n";
  const TProgramResult result = RunKeycode({"--column", "Телефон", "-f", "json"}, list);
  EXPECT_EQ(result.ExitCode, 1);
  const std::vector<json> rows = JsonLines(result.Out);
  ASSERT_EQ(rows.size(), 2U);
  const json& first = rows[0];
  EXPECT_EQ(first.at("flat"), "1");
  EXPECT_EQ(first.at("Телефон"), "+71234567890");
  EXPECT_EQ(first.at("key"), "95E93ED2");
  EXPECT_EQ(first.at("codes").size(), 6U);
  EXPECT_FALSE(first.contains("number"));
  const json second = {
      {"flat", "2"}, {"Телефон", "8(123)"}, {"3", "extra"}, {"status", "Incorrect number"}};
  EXPECT_EQ(rows[1], second);
}

// Every key of a row's object is its own, so that no JSON reader drops a
// cell or a code: a name taken before (by an earlier cell or by the codes'
// own keys) gets its column's number, a cell past the header is named by
// its number.
TEST_F(ListOutput, JsonGivesEveryCellAKeyOfItsOwn) {
  struct TCase {
    std::string List;  // its row's first cell is the number, 1
    std::vector<std::pair<std::string, std::string>> Cells;  // the first row's keys and cells
  };
  const TCase cases[] = {
      {"1,key,flat,status,codes\n1,A,7,x,y\n",
       {{"1", "1"}, {"key_2", "A"}, {"flat", "7"}, {"status_4", "x"}, {"codes_5", "y"}}},
      {"1,flat,flat,flat_3,Flat\n1,a,b,c,d\n",
       {{"1", "1"}, {"flat", "a"}, {"flat_3", "b"}, {"flat_3_4", "c"}, {"Flat", "d"}}},
      {"1,,,_3\n1,a,b,c\n", {{"1", "1"}, {"", "a"}, {"_3", "b"}, {"_3_4", "c"}}},
      {"1,5,key_2\n1,a,b,c,d,e\n",
       {{"1", "1"}, {"5", "a"}, {"key_2", "b"}, {"4", "c"}, {"5_5", "d"}, {"6", "e"}}},
      // Names a JSON reader reads back alike: bytes that are not UTF-8 become U+FFFD.
      {"1,\xFF,\xFE,\xEF\xBF\xBD\n1,a,b,c\n",
       {{"1", "1"}, {"\uFFFD", "a"}, {"\uFFFD_3", "b"}, {"\uFFFD_4", "c"}}},
  };
  for (const TCase& c : cases) {
    const TProgramResult result = RunKeycode({"--column", "1", "-f", "json"}, c.List);
    EXPECT_EQ(result.ExitCode, 0) << c.List << result.Err;
    ASSERT_EQ(JsonLines(result.Out).size(), 1U) << result.Out;
    // Parsed keeping the keys in order, a key given twice is seen: the row
    // has fewer keys than it should, or they stand elsewhere.
    const auto row = nlohmann::ordered_json::parse(result.Out);
    std::vector<std::pair<std::string, std::string>> keys;  // with their texts ("" for codes)
    for (const auto& [key, value] : row.items()) {
      keys.emplace_back(key, value.is_string() ? value.get<std::string>() : "");
    }
    std::vector<std::pair<std::string, std::string>> expected = c.Cells;
    expected.insert(expected.end(), {{"status", ""}, {"key", "00000001"}, {"codes", ""}});
    EXPECT_EQ(keys, expected) << c.List;
  }
}

TEST_F(ListOutput, Windows1251IsConvertedForJsonAndPassedAsItIsInCsv) {
  const std::string list = "\xD2\xE5\xEB;\xC8\xEC\xFF\r\n+71234567890;\xCF\xB8\xF2\xF0\r\n";
  const TProgramResult csv = RunKeycode({"--column", "1", "-f", "csv"}, list);
  EXPECT_EQ(csv.Out.substr(0, 10), "\xD2\xE5\xEB;\xC8\xEC\xFF;st");
  EXPECT_NE(csv.Out.find("+71234567890;\xCF\xB8\xF2\xF0;;95E93ED2"), std::string::npos);
  const TProgramResult converted =
      RunKeycode({"--column", "1", "-f", "json", "--encoding", "windows-1251"}, list);
  EXPECT_EQ(converted.ExitCode, 0) << converted.Err;
  const auto row = json::parse(converted.Out);
  EXPECT_EQ(row.at("Тел"), "+71234567890");
  EXPECT_EQ(row.at("Имя"), "Пётр");
}

TEST_F(ListOutput, FailuresGiveOneLineTheirStatusAndNoFile) {
  WriteFile(folder_ / "list.csv", "flat,phone\n1,+7\n");
  WriteFile(folder_ / "unclosed.csv", "flat,phone\n1,+7\n2,\"+8\n3,+9\n");
  WriteFile(folder_ / "cp1251.csv", "flat,\xD2\xE5\xEB\n1,+7\n");
  WriteFile(folder_ / "empty.csv", "");
  WriteFile(folder_ / "out.csv", "kept");
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Said;
    std::string Input = {};  // standard input
  };
  const std::string list = (folder_ / "list.csv").string();
  const std::vector<TCase> cases = {
      {{"--column", "tel", list},
       2,
       "no column \"tel\" in the list's header: it has \"flat\", \"phone\""},
      {{"--column", "3", list}, 2, "no column 3: the list has 2"},
      {{"--column", "0", list}, 2, "no column 0"},
      {{"--column", "phone", (folder_ / "empty.csv").string()},
       2,
       "header row (its first line) is empty"},
      {{"--column", "phone", (folder_ / "unclosed.csv").string()}, 3, "the quote opened on line 3"},
      {{"--column", "2", "-f", "xlsx", (folder_ / "cp1251.csv").string()},
       2,
       "--encoding windows-1251"},
      {{"-f", "xlsx"}, 2, "line 2 of the input is not UTF-8", "+7\ncaf\xE9\n"},
      {{"--column", "phone", (folder_ / "missing.csv").string()}, 3, "cannot read the list"},
      {{"--column", "phone", list, list}, 2, "--column reads one list"},
      {{"--column", "phone", "--encoding", "koi8-r", list}, 2, "unknown encoding 'koi8-r'"},
      {{"--column", "phone", "--delimiter", "|", list}, 2, "unknown delimiter '|'"},
      {{"--delimiter", ";", "+7"}, 2, "'--delimiter' is for a list read with --column"},
      {{"-o", (folder_ / "nowhere" / "out.csv").string(), "+7"}, 3, "cannot write"},
      {{"-o", folder_.string(), "+7"}, 3, "cannot write"},
  };
  for (const std::string format : {"csv", "xlsx", "json"}) {
    for (TCase c : cases) {
      c.Args.insert(c.Args.begin(), {"-f", format, "-o", (folder_ / "out.csv").string()});
      const TProgramResult result = RunKeycode(c.Args, c.Input);
      EXPECT_EQ(result.ExitCode, c.Status) << c.Args.back() << " " << result.Err;
      EXPECT_NE(result.Err.find(c.Said), std::string::npos) << result.Err;
      EXPECT_EQ(result.Err.find('\n'), result.Err.size() - 1) << result.Err;
      EXPECT_EQ(ReadFile(folder_ / "out.csv"), "kept") << c.Args.back();
      EXPECT_EQ(Files(), (std::vector<std::string>{"cp1251.csv", "empty.csv", "list.csv", "out.csv",
                                                   "unclosed.csv"}));
    }
  }
}

#ifndef _WIN32
// A file that cannot be written whole (the process may write no more than
// 1 KiB, RLIMIT_FSIZE) leaves no part of itself, and the old file as it was.
TEST_F(ListOutput, OutputThatCannotBeWrittenWholeLeavesNoFile) {
  WriteFile(folder_ / "old", "old");
  std::string numbers;
  for (int n = 0; n < 2000; ++n) numbers += std::to_string(n) + "\n";
  WriteFile(folder_ / "numbers.txt", numbers);
  for (const std::string format : {"csv", "json", "table", "xlsx"}) {
    const TProgramResult result = RunProgram(
        "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" -f \"$1\" -o \"$2\" < \"$3\"",
                    ZORVEL_KEYCODE_EXE, format, (folder_ / "old").string(),
                    (folder_ / "numbers.txt").string()});
    EXPECT_EQ(result.ExitCode, 3) << format << result.Err;
    EXPECT_NE(result.Err.find("cannot write '"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFile(folder_ / "old"), "old") << format;
    EXPECT_EQ(Files(), (std::vector<std::string>{"numbers.txt", "old"})) << format;
  }
  // The same through standard output: the status, and one line.
  const TProgramResult full =
      RunProgram("/bin/sh", {"-c", "exec \"$0\" -f csv 1 2 3 > /dev/full", ZORVEL_KEYCODE_EXE});
  EXPECT_EQ(full.ExitCode, 3);
  EXPECT_NE(full.Err.find("cannot write the output"), std::string::npos) << full.Err;
}

TEST_F(ListOutput, OutputReplacesAFileWholeAndKeepsItsPermissions) {
  const fs::path target = folder_ / "codes.csv";
  WriteFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const TProgramResult result = RunKeycode({"-f", "csv", "-o", target.string(), "+71234567890"});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(ReadFile(target), RunKeycode({"-f", "csv", "+71234567890"}).Out);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Files(), std::vector<std::string>{"codes.csv"});
  // Through a symbolic link the file it names is replaced, the link kept.
  fs::create_symlink("codes.csv", folder_ / "link.csv");
  EXPECT_EQ(RunKeycode({"-f", "json", "-o", (folder_ / "link.csv").string(), "1"}).ExitCode, 0);
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
  EXPECT_EQ(ReadFile(target), RunKeycode({"-f", "json", "1"}).Out);
}
#endif

// Names as the command line gives them, in UTF-8, on Windows too.
TEST_F(ListOutput, OutputAndListNamesAreUtf8) {
  using keycode::console::PathFromUtf8;
  using keycode::console::Utf8FromPath;
  const fs::path list = folder_ / PathFromUtf8("жильцы.csv");
  WriteFile(list, "phone\n+71234567890\n");
  for (const std::string format : {"csv", "xlsx"}) {
    const fs::path target = folder_ / PathFromUtf8("коды." + format);
    const TProgramResult result =
        RunKeycode({"--column", "1", "-f", format, "-o", Utf8FromPath(target), Utf8FromPath(list)});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(ReadFile(target).substr(0, 2), format == "csv" ? "ph" : "PK");
  }
  EXPECT_EQ(ReadFile(folder_ / PathFromUtf8("коды.csv")),
            RunKeycode({"--column", "1", "-f", "csv", Utf8FromPath(list)}).Out);
}

TEST_F(ListOutput, AWorkbookGoesToAPipeOrFileButNotToATerminal) {
  const TProgramResult piped = RunKeycode({"-f", "xlsx", "+71234567890"});
  EXPECT_EQ(piped.ExitCode, 0) << piped.Err;
  EXPECT_EQ(piped.Out.substr(0, 2), "PK");  // a zip archive
  const char* const argv[] = {"zorvel-keycode", "-f", "xlsx", "+71234567890", nullptr};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(keycode::console::RunConsole(4, argv, in, out, err, true), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("-o FILE"), std::string::npos);
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1);
}

}  // namespace
