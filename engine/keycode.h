// Key code engine: validates a telephone number, derives the 32-bit key the
// access-control unit computes from it under its jumpers 4 and 5, renders the
// key in the unit's output formats, and performs one whole recalculation
// through an abstract view. Depends on nothing but the standard library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messages.h"

namespace keycode {

// Only this many leading characters of a number are ever examined.
inline constexpr std::size_t MaxNumberLength = 50;

// The separators a number's digits may have between them, which the key
// skips.
constexpr bool IsNumberSeparator(char c) noexcept { return c == ' ' || c == '-'; }

// What a correct number is made of: one leading '+', digits and separators.
inline constexpr std::string_view NumberCharacters = "+0123456789 -";

// What a paste into the number field inserts: the pasted text up to its
// first line end (LF, CR LF or CR), as a single-line field takes it, so that
// a spreadsheet cell copied with its line end gives its number alone. The
// window's layer and the page paste by this one rule.
constexpr std::string_view PastedText(std::string_view text) noexcept {
  return text.substr(0, text.find_first_of("\r\n"));
}

// The four derivation modes, as the two-bit number the jumpers form:
// bit 0 is set when jumper 4 is NOT set, bit 1 when jumper 5 is NOT set.
enum TDeriveMode : std::uint8_t {
  dmNone = 0,       // both jumpers set: the key stays 0
  dmCrcChars = 1,   // jumper 5 only: CRC over the character codes '0'..'9'
  dmCrcDigits = 2,  // jumper 4 only: CRC over the digit values 0..9
  dmDecimal = 3,    // neither: the number's decimal value modulo 2^32
};

constexpr TDeriveMode DeriveMode(bool jumper4Set, bool jumper5Set) noexcept {
  return static_cast<TDeriveMode>((jumper4Set ? 0U : 1U) | (jumper5Set ? 0U : 2U));
}

// One CRC step (polynomial 0x04C11DB7, not reflected) over the eight bits of
// one byte, most significant bit first, applied to the key register in place.
// Table-driven; equal to the bitwise definition for every register and byte.
void CrcAddByte(std::uint32_t& key, std::uint8_t byte) noexcept;

// What DeriveKey gives: success with the 32-bit key, or failure (an incorrect
// number, whose key is 0). Returned in one register, where an optional key
// costs a trip through memory on every derivation.
struct TDerivedKey {
  std::uint32_t Key;
  bool Correct;

  bool operator==(const TDerivedKey&) const = default;
};

// Derives the key from the first MaxNumberLength characters of text: one
// optional leading '+', then digits, with spaces and '-' skipped. Fails for
// an incorrect number. Every derivation starts from key 0.
TDerivedKey DeriveKey(std::string_view text, bool jumper4Set, bool jumper5Set) noexcept;

// Whether DeriveKey examined the whole of number and found it correct: then
// number holds nothing but NumberCharacters, and a front end may write it as
// it stands. A longer number is correct by its first MaxNumberLength
// characters alone, whatever follows them.
constexpr bool IsExaminedWhole(std::string_view number, TDerivedKey key) noexcept {
  return key.Correct && number.size() <= MaxNumberLength;
}

// A number's identity as DeriveKey reads it: the digits it examines, in order
// (within the first MaxNumberLength characters, after one leading '+', with
// spaces and '-' skipped). Texts with the same digits are the same number:
// "+7 912 345-67-80" and "79123456780" alike. DeriveKey gives the digits the
// key of the text under every jumper setting. Incorrect (and no digits) where
// DeriveKey fails.
struct TNumberDigits {
  std::array<char, MaxNumberLength> Text;
  std::uint8_t Size;
  bool Correct;

  std::string_view Digits() const noexcept { return {Text.data(), Size}; }
};
TNumberDigits ReadNumberDigits(std::string_view text) noexcept;

// One output format of the unit: the row caption and the key bits it carries.
struct TKeyFormat {
  std::string_view Title;
  std::uint8_t Bits;

  // The format's name: its caption without " mode:" ("Wg26").
  constexpr std::string_view Name() const noexcept {
    return Title.substr(0, Title.rfind(" mode:"));
  }
};

// The output formats, in the order of the window's rows: the one list of
// them, which every front end and test takes its rows from.
inline constexpr std::array<TKeyFormat, 6> KeyFormats{{
    {"DS1990 mode:", 32},
    {"Wg26 mode:", 24},
    {"Wg34 mode:", 32},
    {"Wg37 mode:", 35},
    {"Wg40 mode:", 40},
    {"Wg42 mode:", 40},
}};

// value AND (2^bits - 1); bits is at most 40.
constexpr std::uint64_t MaskToWidth(std::uint64_t value, unsigned bits) noexcept {
  return bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1U);
}

// The longest text FormatHexCode or FormatDecCode gives for any 64-bit value
// (and bits up to 64).
inline constexpr std::size_t MaxCodeLength = 23;
// The room WriteHexCode and WriteDecCode need: the decimal digits are stored
// eight bytes at a time, past the code's end.
inline constexpr std::size_t CodeRoom = MaxCodeLength + 1;

// Dot-separated bytes, most significant first, two upper-case hex digits each:
// (bits + 7) / 8 bytes, e.g. "00.95.E9.3E.D2" for 0x95E93ED2 in 40 bits.
std::string FormatHexCode(std::uint64_t value, unsigned bits);

// High and low 16-bit halves in decimal joined by '.', e.g. "1.5"; with
// leadingZeros the low half has at least five digits ("1.00005").
std::string FormatDecCode(std::uint64_t value, bool leadingZeros);

// The same texts written to out, which has room for CodeRoom characters;
// they return the end of the code. For front ends that render in bulk.
char* WriteHexCode(char* out, std::uint64_t value, unsigned bits) noexcept;
char* WriteDecCode(char* out, std::uint64_t value, bool leadingZeros) noexcept;

// How many decimal digits v has (1 for 0): the one digit counter.
unsigned DecimalDigits(std::uint32_t v) noexcept;

// Writes v in decimal, with at least five digits (zeros in front) when
// fiveDigits, to out, which has room for seven bytes past the digits' end;
// returns their end. The one decimal writer, of the codes' halves
// among others.
char* WriteDecimal(char* out, std::uint64_t v, bool fiveDigits) noexcept;

// The two columns of results: every format's code in hexadecimal and in decimal.
enum TCodeColumn : std::uint8_t { ccHex, ccDec };

// What a recalculation needs from the screen (or any other front end).
class TKeyCodeView {
 public:
  virtual ~TKeyCodeView() = default;

  virtual std::string NumberText() const = 0;
  virtual bool Jumper4Set() const = 0;
  virtual bool Jumper5Set() const = 0;
  virtual bool LeadingZeros() const = 0;

  virtual void WriteStatus(std::string_view text) = 0;
  // Shows the code of KeyFormats[row] in column (its label first, then its
  // field).
  virtual void WriteCode(std::size_t row, TCodeColumn column, std::string_view text) = 0;

 protected:
  TKeyCodeView() = default;
  TKeyCodeView(const TKeyCodeView&) = default;
  TKeyCodeView& operator=(const TKeyCodeView&) = default;
};

// Masks key to the width of KeyFormats[row] and writes its rendering into
// column: hexadecimal, or decimal (reading the leading-zeros switch now).
void ShowCode(TKeyCodeView& view, std::size_t row, TCodeColumn column, std::uint32_t key);

// One complete recalculation: reads the number and the switches, derives the
// key, then writes the status ("" or Messages::IncorrectNumber) and, on success
// only, each row's hexadecimal code and then its decimal code, row by row.
void Recalculate(TKeyCodeView& view);

}  // namespace keycode
