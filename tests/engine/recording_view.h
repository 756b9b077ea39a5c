// A view for the engine tests that answers from fields and records every call
// the engine makes on it, reads and writes alike, in order.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keycode.h"

namespace keycode_test {

struct TViewEvent {
  enum TKind { ReadNumber, ReadJumper4, ReadJumper5, ReadLeadingZeros, WroteStatus, WroteCode };

  TKind Kind;
  int Row = -1;  // and Column: where WroteCode wrote
  keycode::TCodeColumn Column = keycode::ccHex;
  std::string Text;

  bool operator==(const TViewEvent&) const = default;
};

inline TViewEvent StatusEvent(std::string text) {
  return {TViewEvent::WroteStatus, -1, keycode::ccHex, std::move(text)};
}
inline TViewEvent HexEvent(int row, std::string text) {
  return {TViewEvent::WroteCode, row, keycode::ccHex, std::move(text)};
}
inline TViewEvent DecEvent(int row, std::string text) {
  return {TViewEvent::WroteCode, row, keycode::ccDec, std::move(text)};
}
inline TViewEvent ReadEvent(TViewEvent::TKind kind) { return {kind, -1, keycode::ccHex, {}}; }
inline TViewEvent LeadingZerosRead() { return ReadEvent(TViewEvent::ReadLeadingZeros); }

inline std::ostream& operator<<(std::ostream& out, const TViewEvent& e) {
  static constexpr const char* Names[] = {"ReadNumber",       "ReadJumper4", "ReadJumper5",
                                          "ReadLeadingZeros", "WroteStatus", "WroteCode"};
  out << Names[e.Kind];
  if (e.Kind == TViewEvent::WroteCode) {
    out << '[' << e.Row << (e.Column == keycode::ccHex ? " hex]" : " dec]");
  }
  if (e.Kind == TViewEvent::WroteStatus || e.Kind == TViewEvent::WroteCode) {
    out << " \"" << e.Text << '"';
  }
  return out;
}

// What every code holds before a recalculation; a code still holding it was
// never written.
inline constexpr std::string_view UntouchedCode = "<untouched>";

class TRecordingView final : public keycode::TKeyCodeView {
 public:
  TRecordingView(std::string number, bool jumper4, bool jumper5, bool leadingZeros = false)
      : Number(std::move(number)), Jumper4(jumper4), Jumper5(jumper5), ZerosScript{leadingZeros} {
    for (auto& row : Codes) {
      row.fill(std::string(UntouchedCode));
    }
  }

  std::string Number;
  bool Jumper4;
  bool Jumper5;
  // Successive answers of LeadingZeros(), cycling when exhausted.
  std::vector<bool> ZerosScript;

  std::optional<std::string> StatusText;
  // Codes[row][column], as last written.
  std::array<std::array<std::string, 2>, keycode::KeyFormats.size()> Codes;
  mutable std::vector<TViewEvent> Events;

  std::string NumberText() const override {
    Events.push_back(ReadEvent(TViewEvent::ReadNumber));
    return Number;
  }
  bool Jumper4Set() const override {
    Events.push_back(ReadEvent(TViewEvent::ReadJumper4));
    return Jumper4;
  }
  bool Jumper5Set() const override {
    Events.push_back(ReadEvent(TViewEvent::ReadJumper5));
    return Jumper5;
  }
  bool LeadingZeros() const override {
    const std::size_t reads = ZerosReads++;
    Events.push_back(LeadingZerosRead());
    return ZerosScript[reads % ZerosScript.size()];
  }
  void WriteStatus(std::string_view text) override {
    Events.push_back(StatusEvent(std::string(text)));
    StatusText = std::string(text);
  }
  void WriteCode(std::size_t row, keycode::TCodeColumn column, std::string_view text) override {
    Events.push_back({TViewEvent::WroteCode, static_cast<int>(row), column, std::string(text)});
    Codes.at(row).at(column) = std::string(text);
  }

  // Whether the number and both jumpers were each read (in any order) before
  // the first write.
  bool InputsReadFirst() const {
    const auto firstWrite = std::find_if(Events.begin(), Events.end(), [](const TViewEvent& e) {
      return e.Kind == TViewEvent::WroteStatus || e.Kind == TViewEvent::WroteCode;
    });
    return std::all_of(InputKinds.begin(), InputKinds.end(), [&](TViewEvent::TKind kind) {
      return std::any_of(Events.begin(), firstWrite,
                         [kind](const TViewEvent& e) { return e.Kind == kind; });
    });
  }

  // The events that follow the last read of the number and the jumpers.
  std::vector<TViewEvent> EventsAfterInputs() const {
    auto it = Events.begin();
    for (auto e = Events.begin(); e != Events.end(); ++e) {
      if (std::find(InputKinds.begin(), InputKinds.end(), e->Kind) != InputKinds.end()) {
        it = e + 1;
      }
    }
    return {it, Events.end()};
  }

 private:
  // What a recalculation reads once, before it writes.
  static constexpr std::array<TViewEvent::TKind, 3> InputKinds{
      TViewEvent::ReadNumber, TViewEvent::ReadJumper4, TViewEvent::ReadJumper5};

  mutable std::size_t ZerosReads = 0;
};

}  // namespace keycode_test
