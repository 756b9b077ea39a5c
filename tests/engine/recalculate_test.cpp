// One whole recalculation through a view that records every call.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "keycode.h"
#include "recording_view.h"
#include "reference.h"

namespace {

using keycode::Recalculate;
using keycode_test::LeadingZerosRead;
using keycode_test::SlotEvent;
using keycode_test::StatusEvent;
using keycode_test::TRecordingView;
using keycode_test::TViewEvent;
using keycode_test::UntouchedSlot;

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
    events.push_back(SlotEvent(row, r[static_cast<std::size_t>(row)]));
    events.push_back(LeadingZerosRead());
    events.push_back(SlotEvent(10 + row, r[static_cast<std::size_t>(6 + row)]));
  }
  return events;
}

// Slots 6-9 and 16-19 are never written.
void ExpectUnusedSlotsUntouched(const TRecordingView& view) {
  for (int slot : {6, 7, 8, 9, 16, 17, 18, 19}) {
    EXPECT_EQ(view.Slots[static_cast<std::size_t>(slot)], UntouchedSlot) << "slot " << slot;
  }
}

// The number and both jumpers are each read before anything is written.
void ExpectInputsReadFirst(const TRecordingView& view) {
  const std::size_t inputs = view.Events.size() - view.EventsAfterInputs().size();
  std::vector<TViewEvent::TKind> kinds;
  for (std::size_t i = 0; i < inputs; ++i) {
    kinds.push_back(view.Events[i].Kind);
  }
  for (auto kind : {TViewEvent::ReadNumber, TViewEvent::ReadJumper4, TViewEvent::ReadJumper5}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
        << "input " << kind << " was not read before the first write";
  }
}

TEST(RecalculateTest, SuccessWritesStatusFirstThenSlotsInWindowOrder) {
  TRecordingView view("+7 123-456-78-90", false, false);
  Recalculate(view);
  ExpectInputsReadFirst(view);
  EXPECT_EQ(view.EventsAfterInputs(), SuccessEvents(Key95E93ED2));
  EXPECT_EQ(view.StatusText, "");
  ExpectUnusedSlotsUntouched(view);
}

TEST(RecalculateTest, FailureWritesOnlyTheStatus) {
  using namespace std::string_literals;
  for (const std::string& number : {"8(123)"s, " +7"s, "++7"s, "12345x"s, "1\0002"s}) {
    for (const TJumpers& j : AllJumpers) {
      SCOPED_TRACE(testing::Message() << '"' << number << "\", " << j.Name);
      TRecordingView view(number, j.Jumper4, j.Jumper5, true);
      std::uint32_t reg = 0x12345678U;
      Recalculate(view, reg);
      ExpectInputsReadFirst(view);
      EXPECT_EQ(view.EventsAfterInputs(),
                std::vector<TViewEvent>{StatusEvent(std::string(keycode::IncorrectNumberText))});
      EXPECT_EQ(view.StatusText, "Incorrect number");
      for (std::size_t slot = 0; slot < view.Slots.size(); ++slot) {
        EXPECT_EQ(view.Slots[slot], UntouchedSlot) << "slot " << slot;
      }
    }
  }
}

TEST(RecalculateTest, JumpersSelectTheKey) {
  struct TCase {
    bool Jumper4;
    bool Jumper5;
    const char* Slot0;
    const char* Slot10;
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
    EXPECT_EQ(view.Slots[0], c.Slot0);
    EXPECT_EQ(view.Slots[10], c.Slot10);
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
    std::uint32_t reg = 0xDEADBEEFU;
    Recalculate(view, reg);
    EXPECT_EQ(view.EventsAfterInputs(), SuccessEvents(c.Zeros ? KeyZeroWithZeros : KeyZero));
    EXPECT_EQ(reg, 0U);
  }
}

TEST(RecalculateTest, StaleRegisterDoesNotLeakIntoTheRenderings) {
  std::uint32_t reg = 0xDEADBEEFU;
  TRecordingView first("+71234567890", false, false);
  Recalculate(first, reg);
  EXPECT_EQ(first.EventsAfterInputs(), SuccessEvents(Key95E93ED2));
  EXPECT_EQ(reg, 0x95E93ED2U);

  // The register now holds the previous key; the next number starts afresh.
  TRecordingView second("1", false, false);
  Recalculate(second, reg);
  EXPECT_EQ(second.Slots[0], "00.00.00.01");
  EXPECT_EQ(second.Slots[10], "0.1");
  EXPECT_EQ(reg, 1U);
}

TEST(RecalculateTest, LeadingZerosSwitchIsReadForEachDecimalSlot) {
  TRecordingView view("65541", false, false);  // 0x00010005
  view.ZerosScript = {false, true, true, false, false, true};
  Recalculate(view);
  EXPECT_EQ(view.StatusText, "");
  const std::array<const char*, 6> decimal{"1.5", "1.00005", "1.00005", "1.5", "1.5", "1.00005"};
  for (std::size_t row = 0; row < decimal.size(); ++row) {
    EXPECT_EQ(view.Slots[10 + row], decimal[row]) << "slot " << 10 + row;
  }
  EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), LeadingZerosRead()), 6);
}

}  // namespace
