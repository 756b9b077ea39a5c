// libFuzzer target: the fuzzer's bytes are a number as typed. Everything the
// engine computes from it is compared with a slow reference written here
// from the rules alone: every jumper setting, every output format, and a
// whole recalculation through a view that records what it is told.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keycode.h"

namespace {

// ---------------------------------------------------------------------------
// Reference

std::uint32_t RefCrcByte(std::uint32_t reg, unsigned byte) {
  for (int bit = 7; bit >= 0; --bit) {
    const unsigned top = reg >> 31;
    const unsigned in = (byte >> bit) & 1U;
    reg <<= 1;
    if (top != in) {
      reg ^= 0x04C11DB7U;
    }
  }
  return reg;
}

// Mode by jumpers: 0 decimal, 1 CRC of digit values, 2 CRC of character
// codes, 3 none.
std::optional<std::uint32_t> RefDerive(std::string_view text, bool jumper4, bool jumper5) {
  const std::size_t judged = text.size() < 50 ? text.size() : 50;
  std::uint64_t decimal = 0;  // kept below 2^32 by the modulo
  std::uint32_t crcDigits = 0;
  std::uint32_t crcChars = 0;
  for (std::size_t i = 0; i < judged; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == 0 && c == '+') {
      continue;
    }
    if (c == ' ' || c == '-') {
      continue;
    }
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    decimal = (decimal * 10U + (c - '0')) % 4294967296ULL;
    crcDigits = RefCrcByte(crcDigits, c - '0');
    crcChars = RefCrcByte(crcChars, c);
  }
  if (jumper4 && jumper5) {
    return 0U;
  }
  if (jumper4) {
    return crcDigits;
  }
  if (jumper5) {
    return crcChars;
  }
  return static_cast<std::uint32_t>(decimal);
}

std::string RefHex(std::uint64_t value, unsigned bits) {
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
  std::snprintf(text, sizeof text, leadingZeros ? "%u.%05u" : "%u.%u",
                static_cast<unsigned>(value >> 16), static_cast<unsigned>(value % 65536));
  return text;
}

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
  std::fprintf(stderr, "MISMATCH in %s for text of %zu bytes \"", what, text.size());
  for (const char c : text) {
    std::fprintf(stderr, "\\x%02X", static_cast<unsigned char>(c));
  }
  std::fprintf(stderr, "\": got \"%s\", want \"%s\"\n", got.c_str(), want.c_str());
  std::abort();
}

std::string Show(std::optional<std::uint32_t> key) {
  if (!key) {
    return "(failure)";
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(*key));
  return text;
}

// Records the calls it receives, as "N", "J4", "J5", "Z", "S:<text>" and
// "<slot>:<text>".
class TFuzzView final : public keycode::TKeyCodeView {
 public:
  TFuzzView(std::string number, bool jumper4, bool jumper5, bool zeros)
      : Number(std::move(number)), J4(jumper4), J5(jumper5), Zeros(zeros) {}

  std::string Number;
  bool J4;
  bool J5;
  bool Zeros;
  mutable std::vector<std::string> Events;

  std::string NumberText() const override {
    Events.emplace_back("N");
    return Number;
  }
  bool Jumper4Set() const override {
    Events.emplace_back("J4");
    return J4;
  }
  bool Jumper5Set() const override {
    Events.emplace_back("J5");
    return J5;
  }
  bool LeadingZeros() const override {
    Events.emplace_back("Z");
    return Zeros;
  }
  void WriteStatus(std::string_view text) override { Events.push_back("S:" + std::string(text)); }
  void WriteSlot(std::uint8_t slot, std::string_view text) override {
    Events.push_back(std::to_string(slot) + ":" + std::string(text));
  }
};

std::string Join(const std::vector<std::string>& events) {
  std::string out;
  for (const std::string& e : events) {
    out += e;
    out += " | ";
  }
  return out;
}

// The reads may come in any order, but all three come before the first write.
std::vector<std::string> AfterInputs(const std::vector<std::string>& events,
                                     std::string_view text) {
  std::size_t i = 0;
  bool n = false;
  bool j4 = false;
  bool j5 = false;
  for (; i < events.size(); ++i) {
    const std::string& e = events[i];
    if (e == "N") {
      n = true;
    } else if (e == "J4") {
      j4 = true;
    } else if (e == "J5") {
      j5 = true;
    } else {
      break;
    }
  }
  if (!(n && j4 && j5)) {
    Fail("Recalculate inputs", text, Join(events), "N, J4 and J5 before any write");
  }
  return {events.begin() + static_cast<std::ptrdiff_t>(i), events.end()};
}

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

  // A register value left over from elsewhere, taken from the input itself.
  std::uint32_t stale = 0xA5A5A5A5U;
  for (std::size_t i = 0; i < size && i < 4; ++i) {
    stale = (stale << 8) | data[i];
  }

  for (const bool jumper4 : {false, true}) {
    for (const bool jumper5 : {false, true}) {
      const std::optional<std::uint32_t> want = RefDerive(text, jumper4, jumper5);

      const std::optional<std::uint32_t> got = keycode::DeriveKey(text, jumper4, jumper5);
      if (got != want) {
        Fail("DeriveKey", text, Show(got), Show(want));
      }
      std::uint32_t reg = stale;
      const std::optional<std::uint32_t> viaRegister =
          keycode::DeriveKey(text, jumper4, jumper5, reg);
      if (viaRegister != want || (want && reg != *want)) {
        Fail("DeriveKey with a stale register", text, Show(viaRegister) + " reg " + Show(reg),
             Show(want));
      }
      if (want) {
        CheckRenderings(*want, text);
      }

      // A whole recalculation, for both positions of the leading-zeros switch.
      for (const bool zeros : {false, true}) {
        TFuzzView view(std::string(text), jumper4, jumper5, zeros);
        std::uint32_t fkey = stale;
        keycode::Recalculate(view, fkey);
        std::vector<std::string> expected;
        if (!want) {
          expected.push_back("S:Incorrect number");
        } else {
          expected.push_back("S:");
          for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
            const unsigned bits = keycode::KeyFormats[row].Bits;
            const std::uint64_t masked = RefMask(*want, bits);
            expected.push_back(std::to_string(row) + ":" + RefHex(masked, bits));
            expected.push_back("Z");
            expected.push_back(std::to_string(10 + row) + ":" + RefDec(masked, zeros));
          }
        }
        const std::vector<std::string> writes = AfterInputs(view.Events, text);
        if (writes != expected) {
          Fail("Recalculate", text, Join(writes), Join(expected));
        }
      }
    }
  }

  // The renderings of any value up to 64 bits, built from the input's bytes.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) {
    value = (value << 8) | data[size - 1 - i];
  }
  CheckRenderings(value, text);
  return 0;
}
