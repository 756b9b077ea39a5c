// A view for the engine tests that answers from fields and records every call
// the engine makes on it, reads and writes alike, in order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keycode.h"

namespace keycode_test {

struct TViewEvent {
  enum TKind { ReadNumber, ReadJumper4, ReadJumper5, ReadLeadingZeros, WroteStatus, WroteSlot };

  TKind Kind;
  int Slot = -1;
  std::string Text;

  bool operator==(const TViewEvent&) const = default;
};

inline TViewEvent StatusEvent(std::string text) {
  return {TViewEvent::WroteStatus, -1, std::move(text)};
}
inline TViewEvent SlotEvent(int slot, std::string text) {
  return {TViewEvent::WroteSlot, slot, std::move(text)};
}
inline TViewEvent LeadingZerosRead() { return {TViewEvent::ReadLeadingZeros, -1, {}}; }

inline std::ostream& operator<<(std::ostream& out, const TViewEvent& e) {
  static constexpr const char* Names[] = {"ReadNumber",       "ReadJumper4", "ReadJumper5",
                                          "ReadLeadingZeros", "WroteStatus", "WroteSlot"};
  out << Names[e.Kind];
  if (e.Kind == TViewEvent::WroteSlot) {
    out << '[' << e.Slot << ']';
  }
  if (e.Kind == TViewEvent::WroteStatus || e.Kind == TViewEvent::WroteSlot) {
    out << " \"" << e.Text << '"';
  }
  return out;
}

// What every slot holds before a recalculation; a slot still holding it was
// never written.
inline constexpr std::string_view UntouchedSlot = "<untouched>";

class TRecordingView final : public keycode::TKeyCodeView {
 public:
  TRecordingView(std::string number, bool jumper4, bool jumper5, bool leadingZeros = false)
      : Number(std::move(number)), Jumper4(jumper4), Jumper5(jumper5), ZerosScript{leadingZeros} {
    Slots.fill(std::string(UntouchedSlot));
  }

  std::string Number;
  bool Jumper4;
  bool Jumper5;
  // Successive answers of LeadingZeros(), cycling when exhausted.
  std::vector<bool> ZerosScript;

  std::optional<std::string> StatusText;
  std::array<std::string, keycode::SlotCount> Slots;
  mutable std::vector<TViewEvent> Events;

  std::string NumberText() const override {
    Events.push_back({TViewEvent::ReadNumber, -1, {}});
    return Number;
  }
  bool Jumper4Set() const override {
    Events.push_back({TViewEvent::ReadJumper4, -1, {}});
    return Jumper4;
  }
  bool Jumper5Set() const override {
    Events.push_back({TViewEvent::ReadJumper5, -1, {}});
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
  void WriteSlot(std::uint8_t slot, std::string_view text) override {
    Events.push_back(SlotEvent(slot, std::string(text)));
    Slots.at(slot) = std::string(text);
  }

  // The events that follow the last read of the number and the jumpers.
  std::vector<TViewEvent> EventsAfterInputs() const {
    auto it = Events.begin();
    for (auto e = Events.begin(); e != Events.end(); ++e) {
      if (e->Kind == TViewEvent::ReadNumber || e->Kind == TViewEvent::ReadJumper4 ||
          e->Kind == TViewEvent::ReadJumper5) {
        it = e + 1;
      }
    }
    return {it, Events.end()};
  }

 private:
  mutable std::size_t ZerosReads = 0;
};

}  // namespace keycode_test
