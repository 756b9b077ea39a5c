// The text encodings a residents' list may come in: UTF-8 (what every
// spreadsheet can save) and Windows-1251 (what Excel saves as "CSV" on a
// Russian Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keycode::lists {

enum class TEncoding { Utf8, Windows1251 };

// "utf-8", "windows-1251" (and their usual other names, in any case), else empty.
std::optional<TEncoding> EncodingByName(std::string_view name);

// Whether text is well-formed UTF-8 throughout (no stray continuation byte,
// overlong form, surrogate, nothing beyond U+10FFFF, nothing cut short).
bool IsUtf8(std::string_view text) noexcept;

// The same text in UTF-8. Every byte is a character in Windows-1251; the one
// byte the code page leaves undefined (0x98) becomes U+FFFD.
std::string Windows1251ToUtf8(std::string_view text);

// text in UTF-8: as it is for UTF-8, converted for Windows-1251.
std::string ToUtf8(std::string_view text, TEncoding encoding);

}  // namespace keycode::lists
