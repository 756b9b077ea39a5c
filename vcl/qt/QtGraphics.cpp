#include "vcl/qt/QtGraphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "vcl/qt/QtPeers.h"
#include "vcl/qt/QtStrings.h"

namespace vcl::qt {

std::optional<QPalette::ColorRole> SystemColorRole(unsigned color) {
  if (!backend::IsSystemColor(color)) return std::nullopt;
  switch (backend::SystemColorIndexOf(color)) {
    case backend::sciWindow:
      return QPalette::Base;
    case backend::sciWindowText:
      return QPalette::Text;
    case backend::sciBtnText:
      return QPalette::ButtonText;
    case backend::sciBtnFace:
    default:
      return QPalette::Window;
  }
}

QColor ToQColor(unsigned color) {
  if (const auto role = SystemColorRole(color)) return QGuiApplication::palette().color(*role);
  return QColor(static_cast<int>(color & 0xFFU), static_cast<int>((color >> 8) & 0xFFU),
                static_cast<int>((color >> 16) & 0xFFU));
}

QFont ToQFont(const backend::TFontSpec& spec) {
  // Every property is the form font's or Qt's own default, none the application
  // font's: a platform theme may change that one at any time (qt6ct does
  // once the program runs), and a form's font must hold.
  QFont font(FontFamiliesFor(spec.Name));
  // Height < 0 is the character height in pixels, Qt's pixel size; > 0 the
  // cell height, the line of the face at that pixel size (Backend.h).
  if (spec.Height < 0) {
    font.setPixelSize(-spec.Height);
  } else {
    font.setPixelSize(spec.Height);
    const int line = QFontMetrics(font).height();
    if (line > 0) font.setPixelSize(std::max(1, (spec.Height * spec.Height + line / 2) / line));
  }
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

backend::TExtent TextExtent(const QFont& font, const QString& text) {
  // The fonts here are sized in pixels (ToQFont), which no screen's DPI
  // changes: the font and the text decide the size.
  struct TMeasured {
    QFont Font;
    QString Text;
    backend::TExtent Extent;
  };
  // Never destroyed, as the forms whose fonts it holds: at exit the font
  // machinery is already gone.
  static auto& measured = *new std::vector<TMeasured>;
  for (const TMeasured& m : measured)
    if (m.Text == text && m.Font == font) return m.Extent;
  const QFontMetrics metrics(font);
  const backend::TExtent extent{metrics.horizontalAdvance(text), metrics.height()};
  if (measured.size() >= 256) measured.clear();
  measured.push_back({font, text, extent});
  return extent;
}

QStringList FontFamiliesFor(const backend::String& name) {
  // The classic Windows dialog faces are not installed here. FreeSans
  // stands in: of the faces Debian packages, its widths come closest to
  // the original's (the form's AutoSize labels store them), and it has
  // Cyrillic. It is also the fallback of any other face that is missing.
  if (name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "MS Shell Dlg 2" ||
      name == "Tahoma")
    return {QStringLiteral("FreeSans")};
  return {ToQ(name), QStringLiteral("FreeSans")};
}

}  // namespace vcl::qt
