// Colours and fonts of the Qt backend.
#pragma once

#include <QColor>
#include <QFont>

#include "vcl/Backend.h"

namespace vcl::qt {

// A TColor: 0x80000000 | index for a system colour, else 0x00BBGGRR.
QColor ToQColor(unsigned color);
QFont ToQFont(const backend::TFontSpec& spec);

}  // namespace vcl::qt
