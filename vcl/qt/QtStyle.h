// The style of the Qt backend's windows.
#pragma once

#include <QColor>
#include <QPalette>

namespace vcl::qt {

// Sets the application's style once QApplication exists. A style the user
// named (QT_STYLE_OVERRIDE, -style: styleNamed) or the platform theme names
// (qt6ct's setting, a desktop's) is Qt's choice already and stays; where
// none is named Fusion, not Qt's last resort "Windows" (what the platforms
// with no theme of their own, such as offscreen, would give). Fusion, by
// whomever it was chosen, draws its outlines in ReadableOutline.
void ChooseStyle(bool styleNamed);

// The colour of the check boxes' outlines and the fields' borders: Fusion's
// own (the window's colour darkened), moved towards the window's text until
// it reaches 3:1 against the window (non-text contrast), as in a dark
// palette, where Fusion's is about 1.2:1.
QColor ReadableOutline(const QPalette& palette);

// WCAG 2 contrast ratio of two opaque colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace vcl::qt
