// One whole recalculation through a view that records every call.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "recording_view.h"
#include "reference.h"

namespace {

using keycode::Recalculate;
using keycode_test::DecEvent;
using keycode_test::HexEvent;
using keycode_test::LeadingZerosRead;
using keycode_test::StatusEvent;
using keycode_test::TRecordingView;
using keycode_test::TViewEvent;
using keycode_test::UntouchedCode;

using keycode_test::AllJumpers;
using keycode_test::TJumpers;

// The twelve renderings of one key, hexadecimal row r at [r], decimal at [6 + r].
using TRenderings = std::array<std::string, 12>;

const TRenderings Key95E93ED2{"95.E9.3E.D2",    "E9.3E.D2",       "95.E9.3E.D2", "00.95.E9.3E.D2",
                              "00.95.E9.3E.D2", "00.95.E9.3E.D2", "38377.16082", "233.16082",
                              "38377.16082",    "38377.16082",    "38377.16082", "38377.16082"};
const TRenderings KeyZero{"00.00.00.00",
                          "00.00.00",
                          "00.00.00.00",
                          "00.00.00.00.00",
                          "00.00.00.00.00",
                          "00.00.00.00.00",
                          "0.0",
                          "0.0",
                          "0.0",
                          "0.0",
                          "0.0",
                          "0.0"};
const TRenderings KeyZeroWithZeros{
    "00.00.00.00", "00.00.00", "00.00.00.00", "00.00.00.00.00", "00.00.00.00.00", "00.00.00.00.00",
    "0.00000",     "0.00000",  "0.00000",     "0.00000",        "0.00000",        "0.00000"};

// What a successful recalculation must do after reading its inputs: clear the
// status, then write hex row r and decimal row r in turn, reading the
// leading-zeros switch just before each decimal write.
std::vector<TViewEvent> SuccessEvents(const TRenderings& r) {
  std::vector<TViewEvent> events{StatusEvent("")};
  for (int row = 0; row < 6; ++row) {
    events.push_back(HexEvent(row, r[static_cast<std::size_t>(row)]));
    events.push_back(LeadingZerosRead());
    events.push_back(DecEvent(row, r[static_cast<std::size_t>(6 + row)]));
  }
  return events;
}

TEST(RecalculateTest, SuccessWritesStatusFirstThenCodesRowByRow) {
  TRecordingView view("+7 123-456-78-90", false, false);
  Recalculate(view);
  EXPECT_TRUE(view.InputsReadFirst()) << testing::PrintToString(view.Events);
  EXPECT_EQ(view.EventsAfterInputs(), SuccessEvents(Key95E93ED2));
  EXPECT_EQ(view.StatusText, "");
}

TEST(RecalculateTest, FailureWritesOnlyTheStatus) {
  using namespace std::string_literals;
  for (const std::string& number : {"8(123)"s, " +7"s, "++7"s, "12345x"s, "1\0002"s}) {
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(testing::Message() << '"' << number << "\", " << j.Name);
      TRecordingView view(number, j.Jumper4, j.Jumper5, true);
      Recalculate(view);
      EXPECT_TRUE(view.InputsReadFirst()) << testing::PrintToString(view.Events);
      EXPECT_EQ(view.EventsAfterInputs(),
                std::vector<TViewEvent>{StatusEvent(std::string(keycode::IncorrectNumberText))});
      EXPECT_EQ(view.StatusText, "Incorrect number");
      for (std::size_t row = 0; row < view.Codes.size(); ++row) {
        EXPECT_EQ(view.Codes[row], (std::array<std::string, 2>{std::string(UntouchedCode),
                                                               std::string(UntouchedCode)}))
            << "row " << row;
      }
    }
  }
}

TEST(RecalculateTest, JumpersSelectTheKey) {
  struct TCase {
    bool Jumper4;
    bool Jumper5;
    const char* Hex0;
    const char* Dec0;
  };
  const TCase cases[] = {
      {false, false, "07.5B.CD.15", "1883.52501"},
      {true, false, "FC.86.EA.3B", "64646.59963"},
      {false, true, "89.A1.89.7F", "35233.35199"},
      {true, true, "00.00.00.00", "0.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "jumper4 " << c.Jumper4 << ", jumper5 " << c.Jumper5);
    TRecordingView view("123456789", c.Jumper4, c.Jumper5);
    Recalculate(view);
    EXPECT_EQ(view.StatusText, "");
    EXPECT_EQ(view.Codes[0][keycode::ccHex], c.Hex0);
    EXPECT_EQ(view.Codes[0][keycode::ccDec], c.Dec0);
  }
}

TEST(RecalculateTest, KeyZeroWhenThereIsNothingToDeriveOrBothJumpersAreSet) {
  struct TCase {
    const char* Number;
    bool Jumper4;
    bool Jumper5;
    bool Zeros;
  };
  std::vector<TCase> cases;
  for (const TJumpers& j : AllJumpers) {
    cases.push_back({"", j.Jumper4, j.Jumper5, false});
    cases.push_back({"+", j.Jumper4, j.Jumper5, true});
  }
  cases.push_back({"+71234567890", true, true, false});
  cases.push_back({"4294967295", true, true, true});
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.Number << "\", jumper4 " << c.Jumper4
                                    << ", jumper5 " << c.Jumper5 << ", zeros " << c.Zeros);
    TRecordingView view(c.Number, c.Jumper4, c.Jumper5, c.Zeros);
    Recalculate(view);
    EXPECT_EQ(view.EventsAfterInputs(), SuccessEvents(c.Zeros ? KeyZeroWithZeros : KeyZero));
  }
}

TEST(RecalculateTest, EachRecalculationStartsAfresh) {
  TRecordingView view("+71234567890", false, false);
  Recalculate(view);
  EXPECT_EQ(view.EventsAfterInputs(), SuccessEvents(Key95E93ED2));

  // The same view with the previous key showing; the next number owes it nothing.
  view.Number = "1";
  Recalculate(view);
  EXPECT_EQ(view.Codes[0][keycode::ccHex], "00.00.00.01");
  EXPECT_EQ(view.Codes[0][keycode::ccDec], "0.1");
}

TEST(RecalculateTest, LeadingZerosSwitchIsReadForEachDecimalCode) {
  TRecordingView view("65541", false, false);  // 0x00010005
  view.ZerosScript = {false, true, true, false, false, true};
  Recalculate(view);
  EXPECT_EQ(view.StatusText, "");
  const std::array<const char*, 6> decimal{"1.5", "1.00005", "1.00005", "1.5", "1.5", "1.00005"};
  for (std::size_t row = 0; row < decimal.size(); ++row) {
    EXPECT_EQ(view.Codes[row][keycode::ccDec], decimal[row]) << "row " << row;
  }
  EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), LeadingZerosRead()), 6);
}

}  // namespace
