#include "vcl/qt/QtForms.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "vcl/qt/QtPeers.h"

namespace vcl::qt {

using backend::String;
using backend::TExtent;

namespace {

// Tab moves the focus without QScrollArea's own scrolling, which shows
// only a field's text cursor: the layer brings the whole control into view.
class TQtScrollArea final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

bool TQtFormWindow::event(QEvent* e) {
  const bool result = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) {
    FPeer.ApplyOuterBounds();
    FromToolkit(FEvents, [&] { FEvents.PeerActivated(); });
  }
  return result;
}

void TQtFormWindow::closeEvent(QCloseEvent* e) {
  FromToolkit(FEvents, [&] { FEvents.PeerCloseRequested(); });
  QWidget::closeEvent(e);
}

TQtFormPeer::TQtFormPeer(backend::TPeerEvents& events)
    : TQtControl(nullptr), FScroll(nullptr), FContent(nullptr) {
  FWidget = new TQtFormWindow(events, *this);
  FWidget->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(FWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  FScroll = new TQtScrollArea(FWidget);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setFocusPolicy(Qt::NoFocus);
  FScroll->setWidgetResizable(false);
  FScroll->viewport()->setBackgroundRole(QPalette::Window);
  FScroll->viewport()->setAutoFillBackground(true);
  FContent = new TQtFormContent;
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
  // clBtnFace is the window's own ground in the desktop's palette: left to
  // it, the window stays one whole with the fields and follows the theme.
  if (SystemColorRole(color) == QPalette::Window) {
    FWidget->setPalette(QPalette());
    return;
  }
  QPalette palette;
  palette.setColor(QPalette::Window, ToQColor(color));
  palette.setColor(QPalette::Button, ToQColor(color));
  FWidget->setPalette(palette);
}

namespace {

// The 32-bit images of an .ico file, read here: Qt's own .ico reader is an
// image-format plugin, and looking for it maps every such plugin, which
// costs about 0.4 MB resident. An .ico is a directory (6 bytes with the image
// count at 4, then 16 bytes an image with its data's size at 8 and offset at
// 12) of images; a 32-bit one is a BITMAPINFOHEADER (40 bytes: width at 4,
// twice the height at 8, bits per pixel at 14, no compression) followed by
// its rows of blue, green, red and alpha, bottom row first.
QIcon IconOf32BitImages(std::string_view ico) {
  auto number = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(ico[at + static_cast<std::size_t>(i)]);
    return value;
  };
  QIcon icon;
  if (ico.size() < 6 || number(2, 2) != 1) return icon;
  const std::size_t count = number(4, 2);
  for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const std::size_t size = number(6 + 16 * i + 8, 4), offset = number(6 + 16 * i + 12, 4);
    if (offset > ico.size() || size > ico.size() - offset || size < 40) continue;
    const int width = static_cast<int>(number(offset + 4, 4));
    const int height = static_cast<int>(number(offset + 8, 4)) / 2;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (number(offset, 4) != 40 || number(offset + 14, 2) != 32 || number(offset + 16, 4) != 0 ||
        width <= 0 || width > 256 || height <= 0 || height > 256 || 40 + 4 * pixels > size)
      continue;
    const auto* rows = reinterpret_cast<const uchar*>(ico.data() + offset + 40);
    // Format_ARGB32 holds each pixel as B, G, R, A in memory on little-endian
    // machines, as the .ico does.
    const QImage image(rows, width, height, width * 4, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image.mirrored()));
  }
  return icon;
}

}  // namespace

void TQtFormPeer::SetIcon(const String& /*name*/, std::string_view icoBytes) {
  QIcon icon = IconOf32BitImages(icoBytes);
  if (icon.isNull()) {
    QPixmap pixmap;
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(icoBytes.data()),
                            static_cast<uint>(icoBytes.size()), "ICO"))
      icon = QIcon(pixmap);
  }
  if (!icon.isNull()) FWidget->setWindowIcon(icon);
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

backend::TBounds TQtFormPeer::Viewport() const {
  const QWidget* view = FScroll->viewport();
  return {FScroll->horizontalScrollBar()->value(), FScroll->verticalScrollBar()->value(),
          view->width(), view->height()};
}

void TQtFormPeer::ScrollTo(int left, int top) {
  FScroll->horizontalScrollBar()->setValue(left);
  FScroll->verticalScrollBar()->setValue(top);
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
