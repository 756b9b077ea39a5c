// A plain reference of the printers, for the tests and the fuzzer to hold the
// real ones against byte for byte: each format written from its rules as
// they are told, the obvious way and slowly, with the engine's own
// FormatHexCode and FormatDecCode for the codes and nlohmann/json for JSON.
// It shares nothing with the printers but the engine's format table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "keycode.h"

namespace keycode_test {

enum class TReferenceFormat { Table, Csv, Json };

struct TReferenceResult {
  std::string Number;
  bool Correct = false;
  std::string Key;                    // eight hex digits
  std::vector<std::string> Hex, Dec;  // row by row
};

inline TReferenceResult ReferenceResult(std::string_view number, keycode::TDerivedKey derived,
                                        bool leadingZeros) {
  TReferenceResult result{std::string(number), derived.Correct, {}, {}, {}};
  if (!derived.Correct) {
    return result;
  }
  for (const char c : keycode::FormatHexCode(derived.Key, 32)) {
    if (c != '.') {
      result.Key += c;
    }
  }
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::uint64_t masked = derived.Key & ((std::uint64_t{1} << format.Bits) - 1);
    result.Hex.push_back(keycode::FormatHexCode(masked, format.Bits));
    result.Dec.push_back(keycode::FormatDecCode(masked, leadingZeros));
  }
  return result;
}

// "DS1990 mode:" -> "DS1990".
inline std::string ReferenceFormatName(std::string title) {
  const std::string suffix = " mode:";
  if (title.size() >= suffix.size() && title.substr(title.size() - suffix.size()) == suffix) {
    title.resize(title.size() - suffix.size());
  }
  return title;
}

// The cells of a result, in the CSV's columns.
inline std::vector<std::string> ReferenceCells(const TReferenceResult& result) {
  std::vector<std::string> cells{result.Number, result.Correct ? "" : "Incorrect number",
                                 result.Key};
  for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
    cells.push_back(result.Correct ? result.Hex[row] : "");
    cells.push_back(result.Correct ? result.Dec[row] : "");
  }
  return cells;
}

inline std::vector<std::string> ReferenceCellTitles() {
  std::vector<std::string> titles{"number", "status", "key"};
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::string name = ReferenceFormatName(std::string(format.Title));
    titles.push_back(name + " hex");
    titles.push_back(name + " dec");
  }
  return titles;
}

// RFC 4180, and quoted as well when it starts or ends with a blank or holds
// any control character.
inline std::string ReferenceCsvField(const std::string& text) {
  bool quote = !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                 text.back() == ' ' || text.back() == '\t');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    quote = quote || c == ',' || c == '"' || byte < 0x20 || byte == 0x7F;
  }
  if (!quote) {
    return text;
  }
  std::string field = "\"";
  for (const char c : text) {
    field += c == '"' ? "\"\"" : std::string(1, c);
  }
  return field + "\"";
}

inline std::string ReferenceCsvRow(const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    row += (i == 0 ? "" : ",") + ReferenceCsvField(cells[i]);
  }
  return row + "\r\n";
}

// Whether text is well-formed UTF-8, as nlohmann/json's strict check says.
inline bool IsUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// Between quotes; quote and backslash after a backslash; tab, CR and LF as
// \t \r \n; other control characters and each byte that is not UTF-8 as
// \xNN; the C1 controls (U+0080 to U+009F) as \u00NN; the rest as it is.
inline std::string ReferenceTerminalText(std::string_view text) {
  const auto hex = [](unsigned value) {
    const char* const digits = "0123456789ABCDEF";
    return std::string{digits[(value >> 4) & 0xF], digits[value & 0xF]};
  };
  std::string out = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    std::size_t length = 1;
    if (c == '"' || c == '\\') {
      out += std::string("\\") + c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x" + hex(byte);
    } else if (byte < 0x80) {
      out += c;
    } else {
      length = 0;
      for (std::size_t n = 2; n <= 4 && length == 0; ++n) {
        if (at + n <= text.size() && IsUtf8(text.substr(at, n))) {
          length = n;
        }
      }
      if (length == 0) {
        length = 1;
        out += "\\x" + hex(byte);
      } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
        out += "\\u00" + hex(static_cast<unsigned char>(text[at + 1]));
      } else {
        out += text.substr(at, length);
      }
    }
    at += length;
  }
  return out + "\"";
}

// One result as the table shows it, after a blank line unless it is the first.
inline std::string ReferenceTable(const TReferenceResult& result, bool first) {
  std::size_t titleWidth = 0;
  std::size_t hexWidth = 0;
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    titleWidth = std::max(titleWidth, format.Title.size());
    hexWidth = std::max(hexWidth, keycode::FormatHexCode(0, format.Bits).size());
  }
  std::string out = first ? "" : "\n";
  out += "Number " + ReferenceTerminalText(result.Number) + ": ";
  if (!result.Correct) {
    return out + "Incorrect number\n";
  }
  out += "key " + result.Key + "\n";
  for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
    std::string title(keycode::KeyFormats[row].Title);
    title.resize(titleWidth + 2, ' ');
    std::string hex = result.Hex[row];
    hex.resize(hexWidth + 2, ' ');
    out += "  " + title + hex + result.Dec[row] + "\n";
  }
  return out;
}

inline std::string ReferenceJson(const TReferenceResult& result) {
  nlohmann::ordered_json line;
  line["number"] = result.Number;
  line["status"] = result.Correct ? "" : "Incorrect number";
  if (result.Correct) {
    line["key"] = result.Key;
    line["codes"] = nlohmann::ordered_json::array();
    for (std::size_t row = 0; row < keycode::KeyFormats.size(); ++row) {
      line["codes"].push_back({{"title", keycode::KeyFormats[row].Title},
                               {"bits", keycode::KeyFormats[row].Bits},
                               {"hex", result.Hex[row]},
                               {"dec", result.Dec[row]}});
    }
  }
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Everything a run of the console writes for these numbers: the CSV's header
// row, then one result a number.
inline std::string ReferenceOutput(TReferenceFormat format, bool jumper4, bool jumper5,
                                   bool leadingZeros, const std::vector<std::string>& numbers) {
  std::string out;
  if (format == TReferenceFormat::Csv) {
    out = ReferenceCsvRow(ReferenceCellTitles());
  }
  bool first = true;
  for (const std::string& number : numbers) {
    const TReferenceResult result =
        ReferenceResult(number, keycode::DeriveKey(number, jumper4, jumper5), leadingZeros);
    switch (format) {
      case TReferenceFormat::Table:
        out += ReferenceTable(result, first);
        break;
      case TReferenceFormat::Csv:
        out += ReferenceCsvRow(ReferenceCells(result));
        break;
      case TReferenceFormat::Json:
        out += ReferenceJson(result);
        break;
    }
    first = false;
  }
  return out;
}

// Numbers as users type them and as hostile input brings them: correct ones
// of every length with and without '+', spaces and dashes, blanks at their
// ends; and texts with control bytes, DEL, quotes, commas, backslashes,
// C1 controls, UTF-8 and bytes that are not, of up to twice MaxNumberLength,
// among them correct numbers of MaxNumberLength characters followed by
// anything at all.
inline std::vector<std::string> RandomNumbers(std::uint32_t seed, std::size_t count) {
  std::mt19937 random(seed);
  const auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const std::vector<std::string> hostile{"\x01",
                                         "\x1B[2J",
                                         "\x7F",
                                         "\"",
                                         ",",
                                         "\\",
                                         "\t",
                                         "\r",
                                         std::string(1, '\0'),
                                         "\xFF",
                                         "\x80",
                                         "\xC2\x9B",
                                         "\xC2\xA0",
                                         "\xE2\x82",
                                         "\xE2\x82\xAC",
                                         "\xED\xA0\x80",
                                         "\xF0\x9F\x98\x80",
                                         "\xF4\x90\x80\x80",
                                         "\xC0\xAF",
                                         "=",
                                         "a",
                                         "(",
                                         " ",
                                         "+"};
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    std::string number = pick(2) == 0 ? "+" : "";
    const std::size_t length = pick(4) == 0 ? pick(2 * keycode::MaxNumberLength + 1) : pick(16);
    while (number.size() < length) {
      const std::size_t kind = pick(16);
      if (kind < 11) {
        number += static_cast<char>('0' + pick(10));
      } else if (kind < 13) {
        number += kind == 11 ? ' ' : '-';
      } else if (kind == 13 || number.size() >= keycode::MaxNumberLength) {
        number += hostile[pick(hostile.size())];
      }
    }
    if (pick(8) == 0) {
      number.insert(pick(2) == 0 ? 0 : number.size(), pick(2) == 0 ? " " : "\t");
    }
    numbers.push_back(std::move(number));
  }
  return numbers;
}

}  // namespace keycode_test
