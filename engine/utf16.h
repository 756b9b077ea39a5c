// UTF-8 (the programs' strings) <-> UTF-16 (the wide Win32 API), at the
// boundary between the two, for every Windows program and test: the layer's
// Win32 backend, the console's command line, the tests that drive them.
// Invalid UTF-8 becomes U+FFFD; unpaired surrogates from Windows become
// U+FFFD too. Windows only (keycode_utf16).
#pragma once

#include <string>
#include <string_view>

namespace keycode {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace keycode
