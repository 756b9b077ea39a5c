// A list's checks on lists whose answers are known: numbers built to share
// exactly one format (2^24 apart) or every format (2^32 apart), one number
// in three spellings, a pair found by search that shares Wg26 under jumper 5
// only, a clean list, and a thousand numbers under both jumpers.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "list_check.h"

namespace {

using keycode::checks::TListCheck;
using keycode::checks::TProblem;
using keycode::checks::TReport;

// One report in a line: "shared Wg26 mode: 20.23.0C lines 1 2 numbers 79123456780 79140233996".
std::string Describe(const TReport& report) {
  std::string text;
  switch (report.Problem) {
    case TProblem::Incorrect:
      text = "incorrect";
      break;
    case TProblem::Repeat:
      text = "repeat";
      break;
    case TProblem::Shared:
      text = "shared " + std::string(keycode::KeyFormats[report.Format].Title) + ' ' +
             keycode::FormatHexCode(report.Code, keycode::KeyFormats[report.Format].Bits);
      break;
    case TProblem::SameKey:
      text = "same key " + std::to_string(report.Code);
      break;
  }
  text += " lines";
  for (const std::uint64_t line : report.Lines) {
    text += ' ' + std::to_string(line);
  }
  if (!report.Number.empty()) {
    text += " number " + report.Number;
  }
  if (!report.Numbers.empty()) {
    text += " numbers";
    for (const std::string& number : report.Numbers) {
      text += ' ' + number;
    }
  }
  return text;
}

std::vector<std::string> Check(const std::vector<std::string>& numbers, bool jumper4,
                               bool jumper5) {
  TListCheck check(jumper4, jumper5);
  std::uint64_t line = 0;
  for (const std::string& number : numbers) {
    check.Add(++line, number);
  }
  std::vector<std::string> reports;
  for (const TReport& report : check.Reports()) {
    reports.push_back(Describe(report));
  }
  return reports;
}

// 79123456780 has key 6C20230C with no jumper (its value modulo 2^32); a
// number 2^24 more keeps the key's lowest 24 bits, one 2^32 more all 32.
const std::string A = "79123456780";
const std::string APlus2To24 = "79140233996";
const std::string APlus2To32 = "83418424076";

struct TListCase {
  const char* Why;
  std::vector<std::string> Numbers;
  bool Jumper4;
  bool Jumper5;
  std::vector<std::string> Reports;
};

std::ostream& operator<<(std::ostream& out, const TListCase& c) { return out << c.Why; }

class ListCheckTest : public testing::TestWithParam<TListCase> {};

TEST_P(ListCheckTest, ReportsExactlyTheKnownProblems) {
  const TListCase& c = GetParam();
  EXPECT_EQ(Check(c.Numbers, c.Jumper4, c.Jumper5), c.Reports);
}

const std::string SharedAll[] = {
    "shared DS1990 mode: 6C.20.23.0C lines 1 2 numbers 79123456780 83418424076",
    "shared Wg26 mode: 20.23.0C lines 1 2 numbers 79123456780 83418424076",
    "shared Wg34 mode: 6C.20.23.0C lines 1 2 numbers 79123456780 83418424076",
    "shared Wg37 mode: 00.6C.20.23.0C lines 1 2 numbers 79123456780 83418424076",
    "shared Wg40 mode: 00.6C.20.23.0C lines 1 2 numbers 79123456780 83418424076",
    "shared Wg42 mode: 00.6C.20.23.0C lines 1 2 numbers 79123456780 83418424076",
};

INSTANTIATE_TEST_SUITE_P(
    Lists, ListCheckTest,
    testing::Values(
        TListCase{"2^24 apart, no jumper: Wg26 alone",
                  {A, APlus2To24},
                  false,
                  false,
                  {"shared Wg26 mode: 20.23.0C lines 1 2 numbers 79123456780 79140233996"}},
        TListCase{"2^24 apart, jumper 4: the CRCs differ", {A, APlus2To24}, true, false, {}},
        TListCase{"2^24 apart, jumper 5: the CRCs differ", {A, APlus2To24}, false, true, {}},
        TListCase{"2^32 apart, no jumper: every format, each reported",
                  {A, APlus2To32},
                  false,
                  false,
                  {std::begin(SharedAll), std::end(SharedAll)}},
        TListCase{"2^32 apart, jumper 4", {A, APlus2To32}, true, false, {}},
        TListCase{"2^32 apart, jumper 5", {A, APlus2To32}, false, true, {}},
        // Found by searching 12,000 numbers with --check -5: of two lengths,
        // since two numbers of one length that share a CRC's low bits under
        // jumper 5 share them under jumper 4 as well (the CRC is linear).
        TListCase{"a pair that shares Wg26 under jumper 5",
                  {"+79857159288", "8809912958"},
                  false,
                  true,
                  {"shared Wg26 mode: DA.D6.A4 lines 1 2 numbers +79857159288 8809912958"}},
        TListCase{"the same pair, no jumper", {"+79857159288", "8809912958"}, false, false, {}},
        TListCase{"the same pair, jumper 4", {"+79857159288", "8809912958"}, true, false, {}},
        // Of one length: what one CRC shares, the other does too.
        TListCase{"a pair of one length, jumper 5",
                  {"+79421281509", "+79346434115"},
                  false,
                  true,
                  {"shared Wg26 mode: 4F.49.3A lines 1 2 numbers +79421281509 +79346434115"}},
        TListCase{"a pair of one length, jumper 4",
                  {"+79421281509", "+79346434115"},
                  true,
                  false,
                  {"shared Wg26 mode: 26.4E.76 lines 1 2 numbers +79421281509 +79346434115"}},
        TListCase{"one number in three spellings",
                  {"+79123456780", "+7 912 345-67-80", "79123456780"},
                  false,
                  true,
                  {"repeat lines 1 2 3 number +79123456780"}},
        TListCase{"another first digit is another number",
                  {"+79123456780", "89123456780"},
                  false,
                  true,
                  {}},
        TListCase{
            "a clean list", {"+71234567890", "65541", "+7 912 345-67-80", ""}, false, false, {}},
        TListCase{"incorrect numbers, each on its own, none a repeat",
                  {"8(123)", "+71234567890", "8(123)"},
                  false,
                  false,
                  {"incorrect lines 1 number 8(123)", "incorrect lines 3 number 8(123)"}},
        TListCase{"a shared code names the lines of the repeats too, the numbers once",
                  {A, "8(123)", APlus2To24, "+7 912 345-67-80"},
                  false,
                  false,
                  {"incorrect lines 2 number 8(123)", "repeat lines 1 4 number 79123456780",
                   "shared Wg26 mode: 20.23.0C lines 1 3 4 numbers 79123456780 79140233996"}},
        TListCase{"both jumpers: one report for the whole list, repeats still told",
                  {"+71234567890", "65541", "8(123)", "+7 123 456-78-90"},
                  true,
                  true,
                  {"incorrect lines 3 number 8(123)", "repeat lines 1 4 number +71234567890",
                   "same key 0 lines 1 2 4"}},
        TListCase{"both jumpers, one number twice: nothing shared with another",
                  {"65541", "65541"},
                  true,
                  true,
                  {"repeat lines 1 2 number 65541"}}));

TEST(ListCheck, AThousandNumbersUnderBothJumpersGiveOneReport) {
  TListCheck check(true, true);
  std::vector<std::uint64_t> lines;
  for (std::uint64_t line = 1; line <= 1000; ++line) {
    check.Add(line, "+7912" + std::to_string(1000000 + line));
    lines.push_back(line);
  }
  const std::vector<TReport> reports = check.Reports();
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0].Problem, TProblem::SameKey);
  EXPECT_EQ(reports[0].Lines, lines);
  EXPECT_EQ(check.Count(), 1000U);
}

TEST(ListCheck, TheLinesAreThoseGiven) {
  // A spreadsheet's rows: the header is row 1, the numbers start at row 2.
  TListCheck check(false, false);
  check.Add(2, A);
  check.Add(7, "+7 912 345-67-80");
  check.Add(9, APlus2To24);
  std::vector<std::string> reports;
  for (const TReport& report : check.Reports()) {
    reports.push_back(Describe(report));
  }
  EXPECT_EQ(reports,
            (std::vector<std::string>{
                "repeat lines 2 7 number 79123456780",
                "shared Wg26 mode: 20.23.0C lines 2 7 9 numbers 79123456780 79140233996"}));
}

// A number written with more blanks than a block of the spellings' store
// holds (4 MiB in all, two blocks exactly) is kept whole, and the numbers
// first written after it keep theirs.
TEST(ListCheck, ASpellingLongerThanABlockKeepsTheOthers) {
  std::string longest = "+7 912 345-67-80";
  longest.resize(std::size_t{4} << 20, ' ');
  const std::vector<std::string> after = {"+79000000001", "+7 900 000-00-02"};
  TListCheck check(false, false);
  check.Add(1, longest);
  check.Add(2, after[0]);
  check.Add(3, after[1]);
  check.Add(4, A);
  check.Add(5, "79000000001");
  check.Add(6, "79000000002");
  std::vector<std::pair<std::vector<std::uint64_t>, std::string>> repeats;
  for (const TReport& report : check.Reports()) {
    if (report.Problem == TProblem::Repeat) {
      repeats.emplace_back(report.Lines, report.Number);
    }
  }
  EXPECT_EQ(repeats, (std::vector<std::pair<std::vector<std::uint64_t>, std::string>>{
                         {{1, 4}, longest}, {{2, 5}, after[0]}, {{3, 6}, after[1]}}));
}

// Many numbers, so that the table grows many times over and numbers wait
// in its pipeline: every repeat is still found, and no two different
// numbers are taken for one. Each number comes back written another way.
TEST(ListCheck, RepeatsAreFoundAcrossTheTableGrowing) {
  TListCheck check(false, true);
  constexpr std::uint64_t count = 50000;
  for (std::uint64_t i = 0; i < count; ++i) {
    check.Add(i + 1, "+7" + std::to_string(9000000000 + i));
  }
  for (std::uint64_t i = 0; i < count; i += 1000) {
    check.Add(count + 1 + i / 1000, "7 " + std::to_string(9000000000 + i));
  }
  std::size_t repeats = 0;
  for (const TReport& report : check.Reports()) {
    if (report.Problem == TProblem::Repeat) {
      const std::uint64_t first = report.Lines.at(0);
      EXPECT_EQ(report.Lines, (std::vector<std::uint64_t>{first, count + 1 + (first - 1) / 1000}));
      EXPECT_EQ(report.Number, "+7" + std::to_string(9000000000 + first - 1));
      ++repeats;
    }
    EXPECT_NE(report.Problem, TProblem::Incorrect);
  }
  EXPECT_EQ(repeats, count / 1000);
}

// Shared Wg26 codes found against a plain search over every pair, in a list
// long enough to hold a few under jumper 5 (about n^2 / 2^25 pairs).
TEST(ListCheck, SharedCodesAreThoseOfEveryPair) {
  std::vector<std::string> numbers;
  std::vector<std::uint32_t> codes;
  for (int i = 0; i < 12000; ++i) {
    numbers.push_back("+7916" + std::to_string(1000000 + i * 7919 % 9000000));
    codes.push_back(keycode::DeriveKey(numbers.back(), false, true).Key & 0xFFFFFFU);
  }
  TListCheck check(false, true);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    check.Add(i + 1, numbers[i]);
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> found;
  for (const TReport& report : check.Reports()) {
    ASSERT_EQ(report.Problem, TProblem::Shared);
    if (keycode::KeyFormats[report.Format].Bits == 24) {
      for (std::size_t i = 0; i < report.Lines.size(); ++i) {
        for (std::size_t j = i + 1; j < report.Lines.size(); ++j) {
          found.emplace_back(report.Lines[i], report.Lines[j]);
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> expected;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    for (std::size_t j = i + 1; j < numbers.size(); ++j) {
      if (codes[i] == codes[j]) {
        expected.emplace_back(i + 1, j + 1);
      }
    }
  }
  EXPECT_FALSE(expected.empty()) << "the list should hold a pair to find";
  EXPECT_EQ(found, expected);
}

}  // namespace
