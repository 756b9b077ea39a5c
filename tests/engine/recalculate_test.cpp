// One whole recalculation through a view that records every call: what it
// reads, in which order it writes, and that it shows the key DeriveKey gives
// for what it read, in every row as the format functions render it. The
// keys themselves are the key table's (derive_test), their texts
// format_test's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "recording_view.h"
#include "reference.h"

namespace {

using keycode::DeriveKey;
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

// What a successful recalculation of key must do after reading its inputs:
// clear the status, then write hex row r and decimal row r in turn, each
// masked to the row's width, reading the leading-zeros switch just before
// each decimal write.
std::vector<TViewEvent> SuccessEvents(std::uint32_t key, bool zeros) {
  std::vector<TViewEvent> events{StatusEvent("")};
  for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
    const unsigned bits = keycode::KeyFormats[row].Bits;
    const std::uint64_t masked = keycode::MaskToWidth(key, bits);
    events.push_back(HexEvent(static_cast<int>(row), keycode::FormatHexCode(masked, bits)));
    events.push_back(LeadingZerosRead());
    events.push_back(DecEvent(static_cast<int>(row), keycode::FormatDecCode(masked, zeros)));
  }
  return events;
}

// The number, both jumpers and the switch reach the derivation and the
// rendering as read; nothing is written before all three inputs are read.
TEST(RecalculateTest, SuccessWritesStatusFirstThenTheKeyRowByRow) {
  for (const char* number : {"+7 123-456-78-90", "65541", "", "+"}) {
    for (const TJumpers& j : AllJumpers) {
      for (const bool zeros : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << '"' << number << "\", " << j.Name << ", zeros " << zeros);
        TRecordingView view(number, j.Jumper4, j.Jumper5, zeros);
        Recalculate(view);
        EXPECT_TRUE(view.InputsReadFirst()) << testing::PrintToString(view.Events);
        EXPECT_EQ(view.EventsAfterInputs(),
                  SuccessEvents(DeriveKey(number, j.Jumper4, j.Jumper5).Key, zeros));
        EXPECT_EQ(view.StatusText, "");
      }
    }
  }
}

TEST(RecalculateTest, FailureWritesOnlyTheStatus) {
  using namespace std::string_literals;
  for (const std::string& number : {"8(123)"s, " +7"s, "++7"s, "12345x"s, "1\0002"s}) {
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(testing::Message() << '"' << number << "\", " << j.Name);
      TRecordingView view(number, j.Jumper4, j.Jumper5, true);
      Recalculate(view);
      EXPECT_TRUE(view.InputsReadFirst()) << testing::PrintToString(view.Events);
      EXPECT_EQ(
          view.EventsAfterInputs(),
          std::vector<TViewEvent>{StatusEvent(std::string(keycode::Messages::IncorrectNumber))});
      EXPECT_EQ(view.StatusText, "Incorrect number");
      for (std::size_t row = 0; row < view.Codes.size(); ++row) {
        EXPECT_EQ(view.Codes[row], (std::array<std::string, 2>{std::string(UntouchedCode),
                                                               std::string(UntouchedCode)}))
            << "row " << row;
      }
    }
  }
}

TEST(RecalculateTest, EachRecalculationStartsAfresh) {
  TRecordingView view("+71234567890", false, false);
  Recalculate(view);
  EXPECT_EQ(view.EventsAfterInputs(),
            SuccessEvents(DeriveKey("+71234567890", false, false).Key, false));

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
