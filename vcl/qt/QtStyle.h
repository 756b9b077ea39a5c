// The style of the Qt backend's windows.
#pragma once

namespace vcl::qt {

// Sets the application's style once QApplication exists. A style the user
// named (QT_STYLE_OVERRIDE, -style: styleNamed) or the platform theme names
// (qt6ct's setting, a desktop's) is Qt's choice already and stays; where
// none is named Fusion, not Qt's last resort "Windows" (what the platforms
// with no theme of their own, such as offscreen, would give). Fusion, by
// whomever it was chosen, draws its check boxes' outlines and its fields'
// borders at 3:1 or more against the window, in any palette.
void ChooseStyle(bool styleNamed);

}  // namespace vcl::qt
