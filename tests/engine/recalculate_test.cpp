// One whole recalculation through a view that records every call: what it
// reads, in which order it writes, and that it shows the key DeriveKey gives
// for what it read: the codes of the rows fixture, as an observer of the
// view receives them. The keys themselves are the key table's (derive_test).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "recording_view.h"
#include "reference.h"
#include "rows_fixture.h"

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

// What a view is told and asked after the inputs of a correct number: the
// status cleared, then row by row its hexadecimal code, the leading-zeros
// switch read, and its decimal code, with these texts.
std::vector<TViewEvent> ShownInOrder(const std::vector<std::string>& hex,
                                     const std::vector<std::string>& dec) {
  std::vector<TViewEvent> events{StatusEvent("")};
  for (std::size_t row = 0; row < hex.size(); ++row) {
    events.push_back(HexEvent(static_cast<int>(row), hex[row]));
    events.push_back(LeadingZerosRead());
    events.push_back(DecEvent(static_cast<int>(row), dec[row]));
  }
  return events;
}

// For the fixture's cases, every row's codes exactly, in that order.
TEST(RecalculateTest, SuccessWritesStatusFirstThenTheCodesRowByRow) {
  for (const keycode_test::TFixtureCase& c : keycode_test::RowsFixture().Cases) {
    SCOPED_TRACE(c.Number);
    TRecordingView view(c.Number, c.Jumper4, c.Jumper5, c.LeadingZeros);
    Recalculate(view);
    std::vector<std::string> hex, dec;
    for (const keycode_test::TFixtureCode& code : c.Codes) {
      hex.push_back(code.Hex);
      dec.push_back(code.Dec);
    }
    EXPECT_EQ(view.EventsAfterInputs(), ShownInOrder(hex, dec));
  }
}

// The number, both jumpers and the switch reach the derivation and the
// rendering as read; nothing is written before all three inputs are read,
// and what is shown is the key the inputs give, whatever they are.
TEST(RecalculateTest, EveryInputIsReadBeforeTheFirstWrite) {
  for (const char* number : {"+7 123-456-78-90", "65541", "", "+"}) {
    for (const TJumpers& j : AllJumpers) {
      for (const bool zeros : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << '"' << number << "\", " << j.Name << ", zeros " << zeros);
        TRecordingView view(number, j.Jumper4, j.Jumper5, zeros);
        Recalculate(view);
        EXPECT_TRUE(view.InputsReadFirst()) << testing::PrintToString(view.Events);
        EXPECT_EQ(view.StatusText, "");
        const std::uint32_t key = DeriveKey(number, j.Jumper4, j.Jumper5).Key;
        EXPECT_EQ(view.Codes[0][keycode::ccHex], keycode::FormatHexCode(key, 32));
        EXPECT_EQ(view.Codes[0][keycode::ccDec], keycode::FormatDecCode(key, zeros));
        std::vector<std::string> hex, dec;
        for (const auto& codes : view.Codes) {
          hex.push_back(codes[keycode::ccHex]);
          dec.push_back(codes[keycode::ccDec]);
        }
        EXPECT_EQ(view.EventsAfterInputs(), ShownInOrder(hex, dec));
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
  EXPECT_EQ(view.Codes[0][keycode::ccHex], "95.E9.3E.D2");

  // The same view with the previous key showing; the next number owes it nothing.
  view.Number = "1";
  Recalculate(view);
  EXPECT_EQ(view.Codes[0][keycode::ccHex], "00.00.00.01");
  EXPECT_EQ(view.Codes[0][keycode::ccDec], "0.1");
}

TEST(RecalculateTest, LeadingZerosSwitchIsReadForEachDecimalCode) {
  TRecordingView view("65541", false, false);  // 0x00010005
  // The switch turns between reads: each decimal code follows the answer
  // of the read just before it.
  view.ZerosScript = {false, true, true};
  Recalculate(view);
  EXPECT_EQ(view.StatusText, "");
  for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
    EXPECT_EQ(view.Codes[row][keycode::ccDec],
              view.ZerosScript[row % view.ZerosScript.size()] ? "1.00005" : "1.5")
        << "row " << row;
  }
  EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), LeadingZerosRead()),
            static_cast<std::ptrdiff_t>(keycode::KeyFormats.size()));
}

}  // namespace
