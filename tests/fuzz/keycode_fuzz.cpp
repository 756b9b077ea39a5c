// libFuzzer target: the fuzzer's bytes are a number as typed. Everything the
// engine computes from it is compared with a slow reference written from the
// rules alone (the engine tests' reference key, and the renderings here):
// every jumper setting, every output format, and a whole recalculation
// through the engine tests' recording view.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "keycode.h"
#include "recording_view.h"
#include "reference.h"

namespace {

using keycode_test::TRecordingView;
using keycode_test::TViewEvent;

// ---------------------------------------------------------------------------
// Reference

std::string RefHex(std::uint64_t value, unsigned bits) {
  // The byte count is rounded up, so a partly used top byte still gets its two digits: 26 bits
  // give (26 + 7) / 8 = 4 bytes, and 65541 renders as 00.01.00.05. Bytes go out from the most
  // significant down, and a dot precedes each one but the first.
  std::string out;
  for (int byte = static_cast<int>((bits + 7) / 8) - 1; byte >= 0; --byte) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned>((value >> (8 * byte)) & 0xFF));
    if (!out.empty()) {
      out += '.';
    }
    out += two;
  }
  return out;
}

// value has at most 40 bits, so its high part fits an unsigned.
std::string RefDec(std::uint64_t value, bool leadingZeros) {
  char text[32];
  // The low 16 bits reach at most 65535, so five digits always hold them: 65541 is 1 * 65536 + 5
  // and gives "1.5", or "1.00005" with leading zeros.
  std::snprintf(text, sizeof text, leadingZeros ? "%u.%05u" : "%u.%u",
                static_cast<unsigned>(value >> 16), static_cast<unsigned>(value % 65536));
  return text;
}

// Setting the mask bit by bit needs no special case for 64 bits, where a single shift by the full
// width would be undefined. bits must not exceed 64; 0 gives an empty mask.
std::uint64_t RefMask(std::uint64_t value, unsigned bits) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < bits; ++i) {
    mask |= std::uint64_t{1} << i;
  }
  return value & mask;
}

// ---------------------------------------------------------------------------
// Checking

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& got,
                       const std::string& want) {
  // The text is arbitrary bytes, possibly with zeros inside, so it is printed by length and as hex
  // escapes rather than as a C string.
  std::fprintf(stderr, "MISMATCH in %s for text of %zu bytes \"", what, text.size());
  for (const char c : text) {
    // Without the cast a negative char would be sign-extended and print as eight digits instead of
    // two.
    std::fprintf(stderr, "\\x%02X", static_cast<unsigned char>(c));
  }
  std::fprintf(stderr, "\": got \"%s\", want \"%s\"\n", got.c_str(), want.c_str());
  // libFuzzer treats the abort as a crash and keeps the input that led to it.
  std::abort();
}

std::string Show(keycode::TDerivedKey derived) {
  if (!derived.Correct) {
    return "(failure)";
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(derived.Key));
  return text;
}

std::string Show(const std::vector<TViewEvent>& events) {
  std::ostringstream out;
  for (const TViewEvent& e : events) {
    out << e << " | ";
  }
  return out.str();
}

// Takes the value unmasked and narrows it to each format's width in turn; text serves only to
// report a mismatch. The mask is compared first, because both renderings below start from the
// reference's masked value.
void CheckRenderings(std::uint64_t value, std::string_view text) {
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::uint64_t masked = RefMask(value, format.Bits);
    if (keycode::MaskToWidth(value, format.Bits) != masked) {
      Fail("MaskToWidth", text, std::to_string(keycode::MaskToWidth(value, format.Bits)),
           std::to_string(masked));
    }
    const std::string hex = keycode::FormatHexCode(masked, format.Bits);
    if (hex != RefHex(masked, format.Bits)) {
      Fail("FormatHexCode", text, hex, RefHex(masked, format.Bits));
    }
    for (const bool zeros : {false, true}) {
      const std::string dec = keycode::FormatDecCode(masked, zeros);
      if (dec != RefDec(masked, zeros)) {
        Fail("FormatDecCode", text, dec, RefDec(masked, zeros));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (const bool jumper4 : {false, true}) {
    for (const bool jumper5 : {false, true}) {
      const keycode::TDerivedKey want = keycode_test::ReferenceKey(text, jumper4, jumper5);

      const keycode::TDerivedKey got = keycode::DeriveKey(text, jumper4, jumper5);
      if (got != want) {
        Fail("DeriveKey", text, Show(got), Show(want));
      }
      // A failed derivation has no key to render.
      if (want.Correct) {
        CheckRenderings(want.Key, text);
      }

      // A whole recalculation, for both positions of the leading-zeros switch.
      for (const bool zeros : {false, true}) {
        // A new view each time starts with no recorded events, and its one-entry script gives the
        // same zeros answer at every read.
        TRecordingView view(std::string(text), jumper4, jumper5, zeros);
        keycode::Recalculate(view);
        std::vector<TViewEvent> expected;
        if (!want.Correct) {
          // Spelled out rather than taken from the engine's constant, so a changed text shows up
          // as a mismatch.
          expected.push_back(keycode_test::StatusEvent("Incorrect number"));
        } else {
          expected.push_back(keycode_test::StatusEvent(""));
          // The lists are compared element by element, so the order here is part of the check: hex
          // code, switch read, decimal code, row after row.
          for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
            const unsigned bits = keycode::KeyFormats[row].Bits;
            const std::uint64_t masked = RefMask(want.Key, bits);
            const int r = static_cast<int>(row);
            expected.push_back(keycode_test::HexEvent(r, RefHex(masked, bits)));
            expected.push_back(keycode_test::LeadingZerosRead());
            expected.push_back(keycode_test::DecEvent(r, RefDec(masked, zeros)));
          }
        }
        // Checked before the list is cut, since EventsAfterInputs drops whatever precedes the last
        // input read and would not show a missing read.
        if (!view.InputsReadFirst()) {
          Fail("Recalculate inputs", text, Show(view.Events), "number, jumpers before writes");
        }
        const std::vector<TViewEvent> writes = view.EventsAfterInputs();
        if (writes != expected) {
          Fail("Recalculate", text, Show(writes), Show(expected));
        }
      }
    }
  }

  // The renderings of any value up to 64 bits, built from the input's bytes.
  std::uint64_t value = 0;
  // The last byte of the input ends up most significant: bytes 31 32 give 0x3231. Longer inputs
  // contribute their last eight bytes and an empty one gives 0. Keys have only 32 bits, so this is
  // what sets the higher bits of the wider formats.
  for (std::size_t i = 0; i < size && i < 8; ++i) {
    value = (value << 8) | data[size - 1 - i];
  }
  CheckRenderings(value, text);
  return 0;
}
