// The form of the Qt backend: a top-level window holding a scroll area whose
// fixed-size content widget carries the controls at their pixel positions.
#pragma once

#include <QRect>
#include <QScrollArea>
#include <vector>

#include "vcl/qt/QtControls.h"

namespace vcl::qt {

class TQtFormPeer;

// The widget that holds the form's controls (scrolled in the window).
class TQtFormContent final : public QWidget {};

// The window: reports activation and the request to close.
class TQtFormWindow final : public QWidget {
 public:
  TQtFormWindow(backend::TPeerEvents& events, TQtFormPeer& peer) : FEvents(events), FPeer(peer) {}

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  backend::TPeerEvents& FEvents;
  TQtFormPeer& FPeer;
};

class TQtFormPeer final : public TQtControl<backend::TFormPeer, TQtFormWindow> {
 public:
  explicit TQtFormPeer(backend::TPeerEvents& events);

  // The parent of the form's controls.
  QWidget* Content() const { return FContent; }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetText(const backend::String& text) override;
  backend::String Text() const override;
  void SetColor(unsigned color) override;
  void SetIcon(const backend::String& name, std::string_view icoBytes) override;
  void SetTabOrder(const std::vector<backend::TControlPeer*>& order) override;
  void SetScrollExtent(backend::TExtent extent) override;
  backend::TBounds Viewport() const override;
  void ScrollTo(int left, int top) override;
  backend::TExtent FrameExtent() const override;
  // Qt lays out in device-independent pixels and scales by itself.
  int PixelsPerInch() const override { return backend::StandardPixelsPerInch; }

  // The frame's size is known once the window is shown: the outer bounds
  // are applied again then.
  void ApplyOuterBounds();

 private:
  QScrollArea* FScroll;
  QWidget* FContent;
  QRect FOuter{0, 0, 320, 240};
};

}  // namespace vcl::qt
