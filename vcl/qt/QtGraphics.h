// Colours and fonts of the Qt backend.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

#include "vcl/Backend.h"

namespace vcl::qt {

// The role of the desktop's palette that a system colour (backend::
// SystemColor) stands for, as it follows the user's theme on
// Windows: clBtnFace the window's ground, clWindow the fields' ground,
// clWindowText and clBtnText their texts. Nothing for other colours.
std::optional<QPalette::ColorRole> SystemColorRole(unsigned color);
// A TColor: a system colour as the application's palette has it now, else
// 0x00BBGGRR.
QColor ToQColor(unsigned color);
QFont ToQFont(const backend::TFontSpec& spec);
// The natural size of a line of text in a font (a label's AutoSize): its
// advance and the font's line height. Measuring shapes the text, so the
// sizes found are kept for the texts met again (a form's labels often share
// theirs), a few hundred at most.
backend::TExtent TextExtent(const QFont& font, const QString& text);

}  // namespace vcl::qt
