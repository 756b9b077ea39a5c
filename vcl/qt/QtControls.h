// What every peer of the Qt backend shares: one widget behind a
// TControlPeer, and the boundary that no exception may cross into Qt.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "vcl/Backend.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtStrings.h"

namespace vcl::qt {

// Runs a call of events from a Qt slot or event handler: the layer guards
// every handler, and this is the last net for whatever is left, because no
// exception may unwind through Qt (its libraries have no exception tables).
// What it catches, the layer reports (TPeerEvents::PeerException).
void FromToolkit(backend::TPeerEvents& events, const std::function<void()>& call) noexcept;

// The widget behind a peer (WidgetOf, QtPeers.h).
class TQtPeer {
 public:
  virtual ~TQtPeer() = default;
  virtual QWidget* Widget() const = 0;
};

// The TControlPeer part of a peer over one widget of class W.
template <class Base, class W>
class TQtControl : public Base, public TQtPeer {
 public:
  explicit TQtControl(W* widget) : FWidget(widget) {}
  ~TQtControl() override {
    if (FWidget) {
      // Only the peer's own connections (made with the widget as context):
      // Qt's accessibility cache must still hear that the widget is gone.
      FWidget->disconnect(FWidget.data());
      delete FWidget.data();
    }
  }
  QWidget* Widget() const override { return FWidget.data(); }

  void SetBounds(int left, int top, int width, int height) override {
    FWidget->setGeometry(left, top, width, height);
  }
  void SetVisible(bool visible) override { FWidget->setVisible(visible); }
  void SetFont(const backend::TFontSpec& spec) override {
    // Qt hands a window's font and palette down to its children: a control
    // with its form's font (the usual case) needs neither set again, and
    // setting them on every control costs start-up time. A window always
    // holds its own font, so that what a platform theme makes of the
    // application's font reaches none of its controls.
    const QFont font = ToQFont(spec);
    if (FWidget->isWindow() || font != FWidget->font()) FWidget->setFont(font);
    // A system text colour is the text role each widget draws with (a
    // label's WindowText, a field's Text), paired by the desktop's palette
    // with its ground: left to the palette, it follows the theme.
    const auto role = SystemColorRole(spec.Color);
    if (role == QPalette::Text || role == QPalette::ButtonText) {
      if (FWidget->testAttribute(Qt::WA_SetPalette)) FWidget->setPalette(QPalette());
      return;
    }
    const QColor color = ToQColor(spec.Color);
    if (color != FWidget->palette().color(QPalette::WindowText)) {
      // Only the text roles: the rest still comes from the parent.
      QPalette palette;
      palette.setColor(QPalette::WindowText, color);
      palette.setColor(QPalette::Text, color);
      FWidget->setPalette(palette);
    }
  }
  void SetEnabled(bool enabled) override { FWidget->setEnabled(enabled); }
  backend::TExtent MeasureText(const backend::String& text) const override {
    return TextExtent(FWidget->font(), ToQ(text));
  }
  void SetFocus() override { FWidget->setFocus(Qt::OtherFocusReason); }
  bool Focused() const override { return FWidget->hasFocus(); }
  void SetName(const backend::String& name) override { FWidget->setObjectName(ToQ(name)); }
  void SetAccessibleName(const backend::String& name) override {
    FWidget->setAccessibleName(ToQ(name));
  }

 protected:
  QPointer<W> FWidget;
};

}  // namespace vcl::qt
