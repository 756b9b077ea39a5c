// The Qt 6 Widgets backend's peers, for the backend itself and for tests
// that drive the window through Qt (QTest). Not part of the layer's public
// headers: only code that links the Qt backend includes it.
#pragma once

#include <QWidget>

#include "vcl/Backend.h"

namespace vcl::qt {

// The widget behind a peer (nullptr for a peer of another backend).
QWidget* WidgetOf(const backend::TControlPeer* peer);

// What the font of a control resolves to: the families asked for, in order.
QStringList FontFamiliesFor(const backend::String& name);

}  // namespace vcl::qt
