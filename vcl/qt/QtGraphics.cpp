#include "vcl/qt/QtGraphics.h"

#include "vcl/qt/QtPeers.h"
#include "vcl/qt/QtStrings.h"

namespace vcl::qt {

QColor ToQColor(unsigned color) {
  if ((color & 0x80000000U) != 0) {
    switch (color & 0xFFU) {
      case 5:  // COLOR_WINDOW
        return QColor(255, 255, 255);
      case 8:   // COLOR_WINDOWTEXT
      case 18:  // COLOR_BTNTEXT
        return QColor(0, 0, 0);
      case 15:  // COLOR_BTNFACE
      default:
        return QColor(240, 240, 240);
    }
  }
  return QColor(static_cast<int>(color & 0xFFU), static_cast<int>((color >> 8) & 0xFFU),
                static_cast<int>((color >> 16) & 0xFFU));
}

QFont ToQFont(const backend::TFontSpec& spec) {
  QFont font;
  font.setFamilies(FontFamiliesFor(spec.Name));
  // Height < 0 is the character height in pixels, > 0 the cell height.
  font.setPixelSize(spec.Height < 0 ? -spec.Height : (spec.Height > 0 ? spec.Height : 11));
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  return font;
}

QStringList FontFamiliesFor(const backend::String& name) {
  // The classic Windows dialog faces are not installed here: a chosen
  // Cyrillic-capable face of similar metrics stands in, with a second
  // choice before Qt's own fallback.
  if (name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "MS Shell Dlg 2" ||
      name == "Tahoma")
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  return {ToQ(name), QStringLiteral("DejaVu Sans")};
}

}  // namespace vcl::qt
