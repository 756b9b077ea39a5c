// UTF-8 (the layer's strings) <-> UTF-16 (the wide Win32 API), at the
// boundary between the two. Invalid UTF-8 becomes U+FFFD; unpaired
// surrogates from Windows become U+FFFD too.
#pragma once

#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace vcl::win32
