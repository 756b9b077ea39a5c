#include "printers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace keycode::printers {
namespace {

// What the printers write as it stands, without a look at each byte, as
// the formats allow: the status texts and the rows' titles everywhere; a
// number the engine examined whole (IsExaminedWhole) but for CSV's blanks at
// a field's ends, which the CSV printer still looks for.
constexpr bool FormatsTakeAsItStands(std::string_view text) noexcept {
  return NeedsNoEscape(text) && CsvNeedsNoQuotes(text);
}
static_assert(FormatsTakeAsItStands(Messages::IncorrectNumber));
static_assert(NeedsNoEscape(NumberCharacters) &&
              std::none_of(NumberCharacters.begin(), NumberCharacters.end(), CsvNeedsQuotes));
static_assert(std::all_of(KeyFormats.begin(), KeyFormats.end(),
                          [](const TKeyFormat& f) { return FormatsTakeAsItStands(f.Title); }));

// Between double quotes, as it is.
char* WriteQuoted(char* out, std::string_view text) noexcept {
  *out++ = '"';
  out = WriteText(out, text);
  *out++ = '"';
  return out;
}

// How many bytes the hexadecimal code of a format of bits bits shows.
constexpr unsigned Bytes(unsigned bits) noexcept { return (bits + 7) / 8; }

char* WritePadded(char* out, std::string_view text, std::size_t width) noexcept {
  out = WriteText(out, text);
  if (width > text.size()) {
    std::memset(out, ' ', width - text.size());
    out += width - text.size();
  }
  return out;
}

constexpr std::size_t TitleWidth = [] {
  std::size_t width = 0;
  for (const TKeyFormat& format : KeyFormats) {
    width = std::max(width, format.Title.size());
  }
  return width;
}();

constexpr std::size_t HexWidth = [] {
  std::size_t width = 0;
  for (const TKeyFormat& format : KeyFormats) {
    width = std::max<std::size_t>(width, Bytes(format.Bits) * 3U - 1U);
  }
  return width;
}();

// The titles' texts: the CSV names a row by its format's name.
const std::array<std::string, 2 * KeyFormats.size()> CodeTitles = [] {
  std::array<std::string, 2 * KeyFormats.size()> titles;
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    const std::string name(KeyFormats[row].Name());
    titles[2 * row] = name + " hex";
    titles[2 * row + 1] = name + " dec";
  }
  return titles;
}();

const TCells Titles = [] {
  TCells titles{"number", "status", "key"};
  std::copy(CodeTitles.begin(), CodeTitles.end(), titles.begin() + 3);
  return titles;
}();

const std::string CsvHeader = [] {
  std::string header;
  for (const std::string_view title : Titles) {
    header += header.empty() ? "" : ",";
    header += title;
  }
  return header + "\r\n";
}();

// The empty key and codes of an incorrect number, and the line's end.
constexpr std::string_view CsvEmptyCodes = ",,,,,,,,,,,,,\r\n";
static_assert(CsvEmptyCodes.size() == 1 + 2 * KeyFormats.size() + 2);

// The fixed start of each row's JSON object, up to its hexadecimal code:
// {"title":"DS1990 mode:","bits":32,"hex":" (after a comma but for the first),
// made once.
struct TJsonRowOpening {
  std::array<char, 48> Text{};
  std::size_t Size = 0;
};
// The longest opening fits, with a title of TitleWidth and three digits of
// bits (what the decimal writer stores past the digits falls where ,"hex":"
// goes after them).
static_assert(std::string_view(",{\"title\":\"\",\"bits\":,\"hex\":\"").size() + TitleWidth + 3 <=
              TJsonRowOpening{}.Text.size());

const std::array<TJsonRowOpening, KeyFormats.size()> JsonRowOpenings = [] {
  std::array<TJsonRowOpening, KeyFormats.size()> openings;
  for (std::size_t row = 0; row < openings.size(); ++row) {
    char* out = openings[row].Text.data();
    out = WriteText(out, row == 0 ? "{\"title\":\"" : ",{\"title\":\"");
    out = WriteText(out, KeyFormats[row].Title);
    out = WriteText(out, "\",\"bits\":");
    out = WriteDecimal(out, KeyFormats[row].Bits, false);
    out = WriteText(out, ",\"hex\":\"");
    openings[row].Size = static_cast<std::size_t>(out - openings[row].Text.data());
  }
  return openings;
}();

// The bits of the key the engine derives, and its bytes.
constexpr unsigned KeyBits = std::numeric_limits<decltype(TDerivedKey::Key)>::digits;
constexpr unsigned KeyBytes = KeyBits / 8;
static_assert(TKeyCodes::KeyLength == 2 * KeyBytes);

// A format of KeyBits or more holds the key whole; one of whole bytes keeps
// the key's low bytes as they are. Either way its hexadecimal code is the
// tail of the key's in more bytes.
constexpr bool HexIsKeyTail(unsigned bits) noexcept { return bits >= KeyBits || bits % 8 == 0; }

// Formats of KeyBits or more hold the whole key: their decimal codes agree.
constexpr bool DecIsKeys(unsigned bits) noexcept { return bits >= KeyBits; }

// A format of 17 to 24 bits keeps the key's low half, and its high half is
// below 256: its decimal code is that half's text, then the key's low half
// as the key's own code shows it (five digits or not alike).
constexpr bool DecEndsWithKeysLowHalf(unsigned bits) noexcept { return bits > 16 && bits <= 24; }

// The text of each high half below 256 with its dot ("255."), rendered once.
struct THighHalf {
  std::array<char, 4> Text;
  std::size_t Size;
};

const std::array<THighHalf, 256> HighHalves = [] {
  std::array<THighHalf, 256> halves{};
  for (std::uint32_t half = 0; half < halves.size(); ++half) {
    char code[CodeRoom];
    const char* const end = WriteDecCode(code, std::uint64_t{half} << 16, false);  // "255.0"
    halves[half].Size = static_cast<std::size_t>(end - code) - 1;
    std::memcpy(halves[half].Text.data(), code, halves[half].Size);
  }
  return halves;
}();

constexpr unsigned KeyHexBytes = [] {
  unsigned bytes = 0;
  for (const TKeyFormat& format : KeyFormats) {
    bytes = std::max(bytes, Bytes(format.Bits));
  }
  return bytes;
}();
static_assert(KeyHexBytes >= KeyBytes && KeyHexBytes * 3 - 1 <= MaxCodeLength);

// Calls row(out, std::integral_constant<std::size_t, Row>) for each row in
// turn, out being what the previous call returned; returns the last end.
template <class F>
char* ForEachRow(char* out, F row) {
  [&]<std::size_t... Row>(std::index_sequence<Row...>) {
    ((out = row(out, std::integral_constant<std::size_t, Row>{})), ...);
  }
  (std::make_index_sequence<KeyFormats.size()>{});
  return out;
}

}  // namespace

TKeyCodes::TKeyCodes() noexcept {
  // The bytes above the key's four stay "00."; Render writes the four.
  WriteHexCode(keyHex_, 0, 8 * KeyHexBytes);
  constexpr std::size_t keyHexLength = KeyHexBytes * 3 - 1;
  for (std::size_t row = 0; row < Rows; ++row) {
    const unsigned bits = KeyFormats[row].Bits;
    if (HexIsKeyTail(bits)) {
      const std::size_t length = Bytes(bits) * 3 - 1;
      hex_[row] = {keyHex_ + keyHexLength - length, length};
    }
  }
}

template <std::size_t Row>
void TKeyCodes::RenderRow(std::uint32_t key, bool leadingZeros) noexcept {
  constexpr unsigned bits = KeyFormats[Row].Bits;
  const std::uint64_t masked = MaskToWidth(key, bits);
  if constexpr (!HexIsKeyTail(bits)) {
    char* const text = texts_[Row];
    hex_[Row] = {text, static_cast<std::size_t>(WriteHexCode(text, masked, bits) - text)};
  }
  // A row that holds the whole key shows keyDec_ itself.
  if constexpr (DecEndsWithKeysLowHalf(bits)) {
    const THighHalf& high = HighHalves[static_cast<std::size_t>(masked >> 16)];
    // The key's code starts with its own high half's digits, then the dot.
    const std::size_t dot = DecimalDigits(key >> 16);
    const std::size_t lowSize = keyDecSize_ - dot - 1;
    char* const text = texts_[Rows + Row];
    std::memcpy(text, high.Text.data(), high.Text.size());
    // Eight bytes, in one move, for the low half's five digits at most:
    // keyDec_ has room to read them.
    std::memcpy(text + high.Size, keyDec_ + dot + 1, 8);
    dec_[Row] = {text, high.Size + lowSize};
  } else if constexpr (!DecIsKeys(bits)) {
    char* const text = texts_[Rows + Row];
    dec_[Row] = {text, static_cast<std::size_t>(WriteDecCode(text, masked, leadingZeros) - text)};
  }
}

void TKeyCodes::Render(std::uint32_t key, bool leadingZeros) noexcept {
  WriteHexCode(keyHex_ + (KeyHexBytes - KeyBytes) * 3, key, KeyBits);
  keyDecSize_ = static_cast<std::size_t>(WriteDecCode(keyDec_, key, leadingZeros) - keyDec_);
  // Row by row, with each row's choices made when compiling.
  [&]<std::size_t... Row>(std::index_sequence<Row...>) { (RenderRow<Row>(key, leadingZeros), ...); }
  (std::make_index_sequence<Rows>{});
}

char* TKeyCodes::CopyKey(char* out) const noexcept {
  // keyHex_ ends with the key's four bytes, "95.E9.3E.D2".
  const char* const bytes = keyHex_ + (KeyHexBytes - KeyBytes) * 3;
  for (std::size_t byte = 0; byte < KeyBytes; ++byte) {
    std::memcpy(out + 2 * byte, bytes + 3 * byte, 2);
  }
  return out + KeyLength;
}

template <std::size_t Row>
char* TKeyCodes::CopyHex(char* out) const noexcept {
  constexpr unsigned bits = KeyFormats[Row].Bits;
  if constexpr (HexIsKeyTail(bits)) {
    // A tail of the key's bytes, of a length known when compiling.
    constexpr std::size_t length = Bytes(bits) * 3 - 1;
    std::memcpy(out, keyHex_ + KeyHexBytes * 3 - 1 - length, length);
    return out + length;
  } else {
    return Copy<TextCapacity>(out, hex_[Row]);
  }
}

template <std::size_t Row>
char* TKeyCodes::CopyDec(char* out) const noexcept {
  // The decimal code of a key of 32 bits has at most eleven characters
  // ("65535.65535") in any row: sixteen bytes take it whole.
  constexpr std::size_t size = 16;
  static_assert(size <= TextCapacity);
  if constexpr (DecIsKeys(KeyFormats[Row].Bits)) {
    return Copy<size>(out, {keyDec_, keyDecSize_});
  } else {
    return Copy<size>(out, dec_[Row]);
  }
}

std::string_view TKeyCodes::Dec(std::size_t row) const noexcept {
  return DecIsKeys(KeyFormats[row].Bits) ? std::string_view(keyDec_, keyDecSize_) : dec_[row];
}

template <std::size_t Size>
char* TKeyCodes::Copy(char* out, std::string_view text) noexcept {
  // Size bytes at once, as many as the code can have: a copy of fixed size
  // is a few moves, and what lies beyond the code is overwritten by what
  // follows it.
  std::memcpy(out, text.data(), Size);
  return out + text.size();
}

const TCells& CellTitles() noexcept { return Titles; }

TCells TPrinter::Cells(std::string_view number, TDerivedKey key) noexcept {
  TCells cells{number};
  if (!key.Correct) {
    cells[1] = Messages::IncorrectNumber;
    return cells;
  }
  codes_.Render(key.Key, leadingZeros_);
  cells[2] = {key_, static_cast<std::size_t>(codes_.CopyKey(key_) - key_)};
  for (std::size_t row = 0; row < KeyFormats.size(); ++row) {
    cells[3 + 2 * row] = codes_.Hex(row);
    cells[4 + 2 * row] = codes_.Dec(row);
  }
  return cells;
}

std::string_view TPrinter::Header() const noexcept {
  return format_ == TFormat::Csv ? std::string_view(CsvHeader) : std::string_view();
}

char* TPrinter::Print(char* out, std::string_view number, TDerivedKey key) {
  if (key.Correct) {
    codes_.Render(key.Key, leadingZeros_);
  }
  switch (format_) {
    case TFormat::Table:
      return PrintTable(out, number, key);
    case TFormat::Csv:
      return PrintCsv(out, number, key);
    case TFormat::Json:
      return PrintJson(out, number, key);
  }
  return out;
}

char* TPrinter::PrintAfterNumber(char* out, TDerivedKey key) {
  if (key.Correct) {
    codes_.Render(key.Key, leadingZeros_);
  }
  switch (format_) {
    case TFormat::Table:
      return out;
    case TFormat::Csv:
      return PrintCsvAfterNumber(out, key.Correct);
    case TFormat::Json:
      return PrintJsonAfterNumber(out, key.Correct);
  }
  return out;
}

// Number "+71234567890": key 95E93ED2
//   DS1990 mode:  95.E9.3E.D2     38377.16082
//   ...
// with a blank line between the blocks of two numbers.
char* TPrinter::PrintTable(char* out, std::string_view number, TDerivedKey key) {
  const bool correct = key.Correct;
  if (!first_) {
    *out++ = '\n';
  }
  first_ = false;
  out = WriteText(out, "Number ");
  out =
      IsExaminedWhole(number, key) ? WriteQuoted(out, number) : WriteQuotedForTerminal(out, number);
  out = WriteText(out, ": ");
  if (!correct) {
    out = WriteText(out, Messages::IncorrectNumber);
    *out++ = '\n';
    return out;
  }
  out = WriteText(out, "key ");
  out = codes_.CopyKey(out);
  *out++ = '\n';
  return ForEachRow(out, [this](char* at, auto row) {
    at = WriteText(at, "  ");
    at = WritePadded(at, KeyFormats[row].Title, TitleWidth + 2);
    at = WritePadded(at, codes_.Hex(row), HexWidth + 2);
    at = codes_.CopyDec<row>(at);
    *at++ = '\n';
    return at;
  });
}

// number,status,key,DS1990 hex,DS1990 dec,...; an incorrect number leaves the
// key and the codes empty.
char* TPrinter::PrintCsv(char* out, std::string_view number, TDerivedKey key) {
  out = IsExaminedWhole(number, key) && !CsvEndsNeedQuotes(number) ? WriteText(out, number)
                                                                   : WriteCsvField(out, number);
  return PrintCsvAfterNumber(out, key.Correct);
}

char* TPrinter::PrintCsvAfterNumber(char* out, bool correct) {
  *out++ = ',';
  if (!correct) {
    out = WriteText(out, Messages::IncorrectNumber);
    return WriteText(out, CsvEmptyCodes);
  }
  *out++ = ',';
  out = codes_.CopyKey(out);
  out = ForEachRow(out, [this](char* at, auto row) {
    *at++ = ',';
    at = codes_.CopyHex<row>(at);  // digits and dots only: never quoted
    *at++ = ',';
    return codes_.CopyDec<row>(at);
  });
  return WriteText(out, "\r\n");
}

// {"number":"...","status":"","key":"95E93ED2","codes":[{"title":"DS1990 mode:",
// "bits":32,"hex":"95.E9.3E.D2","dec":"38377.16082"},...]}; only the first two
// members for an incorrect number. Everything but the number is plain ASCII
// without characters JSON escapes, so it is written directly.
char* TPrinter::PrintJson(char* out, std::string_view number, TDerivedKey key) {
  out = WriteText(out, "{\"number\":");
  out = IsExaminedWhole(number, key) ? WriteQuoted(out, number) : WriteJsonString(out, number);
  return PrintJsonAfterNumber(out, key.Correct);
}

char* TPrinter::PrintJsonAfterNumber(char* out, bool correct) {
  if (!correct) {
    out = WriteText(out, ",\"status\":\"");
    out = WriteText(out, Messages::IncorrectNumber);
    return WriteText(out, "\"}\n");
  }
  out = WriteText(out, ",\"status\":\"\",\"key\":\"");
  out = codes_.CopyKey(out);
  out = WriteText(out, "\",\"codes\":[");
  out = ForEachRow(out, [this](char* at, auto row) {
    // All its bytes in one copy of fixed size, as the codes are copied.
    const TJsonRowOpening& opening = JsonRowOpenings[row];
    std::memcpy(at, opening.Text.data(), opening.Text.size());
    at = codes_.CopyHex<row>(at + opening.Size);
    at = WriteText(at, "\",\"dec\":\"");
    at = codes_.CopyDec<row>(at);
    return WriteText(at, "\"}");
  });
  return WriteText(out, "]}\n");
}

}  // namespace keycode::printers
