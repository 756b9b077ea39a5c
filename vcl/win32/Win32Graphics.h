// Colours, fonts and text measurement of the Win32 backend.
#pragma once

#include <windows.h>

#include "vcl/Backend.h"

namespace vcl::win32 {

// A TColor: a system colour (backend::SystemColor), else 0x00BBGGRR.
COLORREF ToColorRef(unsigned color);
// One shared font object per font, owned by the backend.
HFONT SharedFont(const backend::TFontSpec& spec);
// Width of the widest line and height of all lines of text in font.
backend::TExtent MeasureIn(HWND hwnd, HFONT font, const backend::String& text);

}  // namespace vcl::win32
