#include "vcl/qt/QtForms.h"

#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "vcl/qt/QtPeers.h"

namespace vcl::qt {

using backend::String;
using backend::TExtent;

bool TQtFormWindow::event(QEvent* e) {
  const bool result = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) {
    FPeer.ApplyOuterBounds();
    FromToolkit([&] { FEvents.PeerActivated(); });
  }
  return result;
}

void TQtFormWindow::closeEvent(QCloseEvent* e) {
  FromToolkit([&] { FEvents.PeerCloseRequested(); });
  QWidget::closeEvent(e);
}

TQtFormPeer::TQtFormPeer(backend::TPeerEvents& events)
    : TQtControl(nullptr), FScroll(nullptr), FContent(nullptr) {
  FWidget = new TQtFormWindow(events, *this);
  FWidget->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(FWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  FScroll = new QScrollArea(FWidget);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setFocusPolicy(Qt::NoFocus);
  FScroll->setWidgetResizable(false);
  FScroll->viewport()->setBackgroundRole(QPalette::Window);
  FScroll->viewport()->setAutoFillBackground(true);
  FContent = new QWidget;
  FContent->setObjectName("client");
  FContent->setFixedSize(1, 1);
  FScroll->setWidget(FContent);
  layout->addWidget(FScroll);
  FWidget->setAutoFillBackground(true);
}

void TQtFormPeer::SetBounds(int left, int top, int width, int height) {
  FOuter = QRect(left, top, width, height);
  ApplyOuterBounds();
}

void TQtFormPeer::SetVisible(bool visible) {
  if (!visible) {
    FWidget->hide();
    return;
  }
  ApplyOuterBounds();
  FWidget->show();
  // No window manager (a bare X server) activates nothing by itself.
  FWidget->activateWindow();
  ApplyOuterBounds();
}

void TQtFormPeer::SetText(const String& text) { FWidget->setWindowTitle(ToQ(text)); }
String TQtFormPeer::Text() const { return FromQ(FWidget->windowTitle()); }

void TQtFormPeer::SetColor(unsigned color) {
  QPalette palette;
  palette.setColor(QPalette::Window, ToQColor(color));
  palette.setColor(QPalette::Button, ToQColor(color));
  FWidget->setPalette(palette);
}

void TQtFormPeer::SetIcon(const String& /*name*/, std::string_view icoBytes) {
  QPixmap pixmap;
  if (pixmap.loadFromData(reinterpret_cast<const uchar*>(icoBytes.data()),
                          static_cast<uint>(icoBytes.size()), "ICO"))
    FWidget->setWindowIcon(QIcon(pixmap));
}

void TQtFormPeer::SetTabOrder(const std::vector<backend::TControlPeer*>& order) {
  std::vector<QWidget*> widgets;
  for (backend::TControlPeer* peer : order)
    if (QWidget* w = WidgetOf(peer)) widgets.push_back(w);
  for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->focusPolicy() == Qt::NoFocus) continue;
    const bool inOrder = std::find(widgets.begin(), widgets.end(), child) != widgets.end();
    child->setFocusPolicy(inOrder ? Qt::StrongFocus : Qt::ClickFocus);
  }
  for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void TQtFormPeer::SetScrollExtent(TExtent extent) {
  FContent->setFixedSize(std::max(1, extent.Width), std::max(1, extent.Height));
}

TExtent TQtFormPeer::FrameExtent() const {
  if (!FWidget->isVisible() || FWidget->windowHandle() == nullptr) return {};
  const QMargins m = FWidget->windowHandle()->frameMargins();
  return {m.left() + m.right(), m.top() + m.bottom()};
}

void TQtFormPeer::ApplyOuterBounds() {
  const TExtent frame = FrameExtent();
  FWidget->move(FOuter.left(), FOuter.top());
  FWidget->resize(std::max(1, FOuter.width() - frame.Width),
                  std::max(1, FOuter.height() - frame.Height));
}

}  // namespace vcl::qt
