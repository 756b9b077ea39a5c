#include "Win32Graphics.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "utf16.h"

namespace vcl::win32 {

namespace {

// The bitmap "MS Sans Serif" of a Western system has no Cyrillic glyphs:
// asked for with DEFAULT_CHARSET, the font mapper keeps it and Cyrillic shows
// as boxes. Asking for a Cyrillic character set makes the mapper pick the
// face's Cyrillic variant or a TrueType face that has those glyphs; their
// Latin glyphs are the same.
BYTE CharsetFor(const backend::TFontSpec& spec) {
  if (spec.Charset == DEFAULT_CHARSET) return RUSSIAN_CHARSET;
  return static_cast<BYTE>(spec.Charset);
}

}  // namespace

COLORREF ToColorRef(unsigned color) {
  if (backend::IsSystemColor(color))
    return GetSysColor(static_cast<int>(backend::SystemColorIndexOf(color)));
  return static_cast<COLORREF>(color & 0xFFFFFFU);
}

// Controls with the same font share one font object, as the VCL's font
// manager does: a form of 48 controls holds one HFONT, not 48. The objects
// live as long as the process.
HFONT SharedFont(const backend::TFontSpec& spec) {
  LOGFONTW font{};
  // The contract's heights are GDI's: < 0 the character height, > 0 the cell
  // height (Backend.h).
  font.lfHeight = spec.Height;
  font.lfWeight = spec.Bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = spec.Italic ? TRUE : FALSE;
  font.lfUnderline = spec.Underline ? TRUE : FALSE;
  font.lfStrikeOut = spec.StrikeOut ? TRUE : FALSE;
  font.lfCharSet = CharsetFor(spec);
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = keycode::Widen(spec.Name);
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);

  struct TCached {
    LOGFONTW Font;
    HFONT Handle;
  };
  static std::vector<TCached> cache;
  for (const TCached& cached : cache) {
    if (std::memcmp(&cached.Font, &font, sizeof font) == 0) return cached.Handle;
  }
  HFONT handle = CreateFontIndirectW(&font);
  if (handle) cache.push_back({font, handle});
  return handle;
}

backend::TExtent MeasureIn(HWND hwnd, HFONT font, const backend::String& text) {
  backend::TExtent extent;
  HDC dc = GetDC(hwnd);
  if (!dc) return extent;
  HGDIOBJ old =
      SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::wstring wide = keycode::Widen(text);
  std::size_t start = 0;
  int lines = 0;
  while (true) {
    std::size_t end = wide.find(L'\n', start);
    if (end == std::wstring::npos) end = wide.size();
    std::size_t length = end - start;
    if (length > 0 && wide[start + length - 1] == L'\r') --length;
    SIZE size{};
    if (length > 0) {
      GetTextExtentPoint32W(dc, wide.c_str() + start, static_cast<int>(length), &size);
    }
    extent.Width = std::max(extent.Width, static_cast<int>(size.cx));
    ++lines;
    if (end == wide.size()) break;
    start = end + 1;
  }
  extent.Height = lines * static_cast<int>(metrics.tmHeight);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return extent;
}

}  // namespace vcl::win32
