// Qt 6 Widgets backend: a form is a top-level window holding a scroll area
// whose fixed-size content widget carries the controls at their pixel
// positions; labels, edit fields and check boxes are QLabel, QLineEdit and
// QCheckBox. Signals reach the layer through TPeerEvents; the layer guards
// every handler, and the slots here catch whatever is left, because no
// exception may unwind through Qt.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/qt/QtPeers.h"

namespace vcl::qt {

using backend::String;
using backend::TExtent;
using backend::TFontSpec;
using backend::TPeerEvents;

namespace {

// The length is passed along, so a NUL inside the text does not cut it short; bytes that are not
// valid UTF-8 become replacement characters.
QString ToQ(const String& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
String FromQ(const QString& s) { return s.toStdString(); }

// Runs a layer callback from a Qt slot: nothing may unwind into Qt.
template <class F>
void FromToolkit(F&& f) noexcept {
  // The function is noexcept, so an exception that got past these handlers would end the process.
  // As it is, the error goes to stderr and the event loop runs on.
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vcl: exception escaped an event: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vcl: exception escaped an event\n");
  }
}

QColor ToQColor(unsigned color) {
  // The high bit marks a system colour whose index is in the low byte: 0x8000000F is index 15, the
  // button face. An index not listed gets the same grey.
  if ((color & 0x80000000U) != 0) {
    switch (color & 0xFFU) {
      case 5:  // COLOR_WINDOW
        return QColor(255, 255, 255);
      case 8:   // COLOR_WINDOWTEXT
      case 18:  // COLOR_BTNTEXT
        return QColor(0, 0, 0);
      case 15:  // COLOR_BTNFACE
      default:
        return QColor(240, 240, 240);
    }
  }
  // Red is the lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
  return QColor(static_cast<int>(color & 0xFFU), static_cast<int>((color >> 8) & 0xFFU),
                static_cast<int>((color >> 16) & 0xFFU));
}

QFont ToQFont(const TFontSpec& spec) {
  QFont font;
  font.setFamilies(FontFamiliesFor(spec.Name));
  // Height < 0 is the character height in pixels, > 0 the cell height.
  font.setPixelSize(spec.Height < 0 ? -spec.Height : (spec.Height > 0 ? spec.Height : 11));
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  return font;
}

// A base without template parameters, so that WidgetOf can reach the widget of any peer here with
// a single dynamic_cast, whatever TQtControl was built from.
class TQtPeer {
 public:
  virtual ~TQtPeer() = default;
  virtual QWidget* Widget() const = 0;
};

class TQtFormPeer;

// Shared implementation of TControlPeer over one widget.
template <class Base, class W>
class TQtControl : public Base, public TQtPeer {
 public:
  explicit TQtControl(W* widget) : FWidget(widget) {}
  ~TQtControl() override {
    // Qt deletes child widgets with their parent, so if the form's window went first the QPointer
    // is already null and there is nothing left to delete.
    if (FWidget) {
      // Cuts the signals before the deletion, so that a widget on its way out cannot call back
      // into the layer.
      FWidget->disconnect();
      delete FWidget.data();
    }
  }
  QWidget* Widget() const override { return FWidget.data(); }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override { FWidget->setVisible(visible); }
  void SetFont(const TFontSpec& spec) override {
    // Qt hands a window's font and palette down to its children: a control
    // with its form's font (the usual case) needs neither set again, and
    // setting them on every control costs start-up time.
    const QFont font = ToQFont(spec);
    if (font != FWidget->font()) FWidget->setFont(font);
    const QColor color = ToQColor(spec.Color);
    // Both text roles are set together below, so comparing one of them is enough.
    if (color != FWidget->palette().color(QPalette::WindowText)) {
      // Only the text roles: the rest still comes from the parent.
      QPalette palette;
      palette.setColor(QPalette::WindowText, color);
      palette.setColor(QPalette::Text, color);
      FWidget->setPalette(palette);
    }
  }
  void SetEnabled(bool enabled) override { FWidget->setEnabled(enabled); }
  TExtent MeasureText(const String& text) const override {
    const QFontMetrics metrics(FWidget->font());
    // The height is that of the font's line and does not depend on the text; the width is the
    // advance, which includes trailing spaces.
    return {metrics.horizontalAdvance(ToQ(text)), metrics.height()};
  }
  void SetFocus() override { FWidget->setFocus(Qt::OtherFocusReason); }
  bool Focused() const override { return FWidget->hasFocus(); }
  void SetName(const String& name) override { FWidget->setObjectName(ToQ(name)); }

 protected:
  QPointer<W> FWidget;
  // The form whose content holds this control, set by the constructors of the control peers. It
  // stays null in the form's own peer.
  TQtFormPeer* FForm = nullptr;
};

// ---- the form ----

class TQtFormWindow : public QWidget {
 public:
  TQtFormWindow(TPeerEvents& events, TQtFormPeer& peer) : FEvents(events), FPeer(peer) {}

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override {
    // The layer hears of the request before the base class accepts the event and the window is
    // hidden.
    FromToolkit([&] { FEvents.PeerCloseRequested(); });
    QWidget::closeEvent(e);
  }

 private:
  TPeerEvents& FEvents;
  TQtFormPeer& FPeer;
};

// The form's peer: a window, a scroll area filling it, and a content widget that is the parent of
// the controls. FOuter is the rectangle the layer asked for, window frame included; it is kept
// because the frame's size is known only once the window is on screen, and ApplyOuterBounds works
// the inner size out again each time.
class TQtFormPeer final : public TQtControl<backend::TFormPeer, TQtFormWindow> {
 public:
  explicit TQtFormPeer(TPeerEvents& events)
      : TQtControl(nullptr), FScroll(nullptr), FContent(nullptr) {
    // The window needs a reference to this peer, so it is created here and the base class starts
    // out with a null widget.
    FWidget = new TQtFormWindow(events, *this);
    // Closing only hides the window; deleting it is left to the peer's destructor, so the form can
    // be shown again.
    FWidget->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(FWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(FWidget);
    FScroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself from becoming a stop when the user moves between controls with
    // Tab.
    FScroll->setFocusPolicy(Qt::NoFocus);
    // The content keeps the fixed size that UpdateContentSize gives it and is not stretched to the
    // window; the scroll bars follow from that size.
    FScroll->setWidgetResizable(false);
    FScroll->viewport()->setBackgroundRole(QPalette::Window);
    FScroll->viewport()->setAutoFillBackground(true);
    FContent = new QWidget;
    FContent->setObjectName("client");
    FContent->setFixedSize(1, 1);
    // Makes the scroll area the parent and owner of the content, which was created without a
    // parent.
    FScroll->setWidget(FContent);
    layout->addWidget(FScroll);
    FWidget->setAutoFillBackground(true);
  }

  QWidget* Content() const { return FContent; }

  // Unlike a control's bounds, these describe the outer window, so they are stored and applied
  // with the frame taken off.
  void SetBounds(int left, int top, int width, int height) override {
    FOuter = QRect(left, top, width, height);
    ApplyOuterBounds();
  }
  void SetVisible(bool visible) override { visible ? Show() : Hide(); }
  void SetText(const String& text) override { FWidget->setWindowTitle(ToQ(text)); }
  String Text() const override { return FromQ(FWidget->windowTitle()); }
  void SetColor(unsigned color) override {
    QPalette palette;
    palette.setColor(QPalette::Window, ToQColor(color));
    palette.setColor(QPalette::Button, ToQColor(color));
    FWidget->setPalette(palette);
  }
  void SetIcon(const String& resourceName) override {
    const std::string_view bytes = vcl::FindResource(resourceName);
    QPixmap pixmap;
    // An unknown resource, or one that does not load as an icon, leaves the window's icon as it
    // was.
    if (!bytes.empty() && pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<uint>(bytes.size()), "ICO"))
      FWidget->setWindowIcon(QIcon(pixmap));
  }
  void SetTabOrder(const std::vector<backend::TControlPeer*>& order) override {
    FTabOrder.clear();
    for (backend::TControlPeer* peer : order)
      if (QWidget* w = WidgetOf(peer)) FTabOrder.emplace_back(w);
    // Controls missing from the order can still be clicked into, but Tab passes them by. Those
    // that take no focus at all, such as labels, are left alone.
    for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->focusPolicy() == Qt::NoFocus) continue;
      const bool inOrder = std::find(FTabOrder.begin(), FTabOrder.end(),
                                     QPointer<QWidget>(child)) != FTabOrder.end();
      child->setFocusPolicy(inOrder ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Qt links two widgets at a time: A, B, C becomes A to B, then B to C. With fewer than two
    // there is nothing to link.
    for (std::size_t i = 1; i < FTabOrder.size(); ++i)
      QWidget::setTabOrder(FTabOrder[i - 1], FTabOrder[i]);
  }
  void Show() override {
    ApplyOuterBounds();
    // Only until the first activation; later the focus stays where the user left it. The front
    // entry can be null if its control has been deleted.
    if (!FActivated && !FTabOrder.empty() && FTabOrder.front())
      FTabOrder.front()->setFocus(Qt::OtherFocusReason);
    FWidget->show();
    // No window manager (a bare X server) activates nothing by itself.
    FWidget->activateWindow();
    // The call before show counted the frame as zero because the window was not visible yet. Now
    // its margins may be known, and if they are not, Activated applies the bounds again.
    ApplyOuterBounds();
  }
  void Hide() override { FWidget->hide(); }
  void Close() override { FWidget->close(); }
  TExtent FrameExtent() const override {
    // A hidden window, or one without a native handle yet, has no known frame and reports zero.
    if (!FWidget->isVisible() || FWidget->windowHandle() == nullptr) return {};
    const QMargins m = FWidget->windowHandle()->frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
  }

  // The window's content grows to hold every control (scroll bars appear
  // when the window is smaller).
  void UpdateContentSize() {
    // Starts from 1, so a form without controls still has content of a valid size.
    int right = 1, bottom = 1;
    for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // QRect::right() is left + width - 1, hence the + 1: a control at 10 with width 121 ends at
      // 130 and needs 131 pixels. Everything is measured anew on each call, so the content also
      // shrinks when controls move in.
      right = std::max(right, child->geometry().right() + 1);
      bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    FContent->setFixedSize(right, bottom);
  }

  void ApplyOuterBounds() {
    const TExtent frame = FrameExtent();
    FWidget->move(FOuter.left(), FOuter.top());
    // Qt's move counts the frame but resize does not, so the frame comes off the size only: 320 x
    // 240 outside with a frame of 8 x 30 leaves 312 x 210. The lower limit of 1 covers bounds
    // smaller than the frame.
    FWidget->resize(std::max(1, FOuter.width() - frame.Width),
                    std::max(1, FOuter.height() - frame.Height));
  }

  // The first activation puts the focus on the first control of the tab
  // order, selecting its text as keyboard focus does.
  void Activated() {
    ApplyOuterBounds();
    if (FActivated) return;
    // Set before the check of the tab order, so a form with no control to focus uses up its first
    // activation too.
    FActivated = true;
    if (FTabOrder.empty() || !FTabOrder.front()) return;
    QWidget* first = FTabOrder.front();
    first->setFocus(Qt::ActiveWindowFocusReason);
    // The text is selected explicitly: Show may already have given this field the focus, so
    // setFocus need not cause a focus event, and the reason passed is not one that TQtLineEdit
    // treats as keyboard focus.
    if (auto* edit = qobject_cast<QLineEdit*>(first); edit && edit->property("autoSelect").toBool())
      edit->selectAll();
  }

 private:
  QScrollArea* FScroll;
  QWidget* FContent;
  QRect FOuter{0, 0, 320, 240};
  // Guarded pointers, because a control can be deleted while it is still listed; its entry then
  // turns null.
  std::vector<QPointer<QWidget>> FTabOrder;
  bool FActivated = false;
};

// Defined here rather than in the class because it needs the complete TQtFormPeer. The base class
// handles the event first, so the window already counts as active when the peer moves the focus.
bool TQtFormWindow::event(QEvent* e) {
  const bool result = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) FPeer.Activated();
  return result;
}

// Stands after TQtFormPeer because it calls into it. A control that moves or grows may change how
// much the form has to scroll, so the content is measured again.
template <class Base, class W>
void TQtControl<Base, W>::SetBounds(int left, int top, int width, int height) {
  FWidget->setGeometry(left, top, width, height);
  if (FForm != nullptr) FForm->UpdateContentSize();
}

// ---- labels ----

class TQtLabelPeer final : public TQtControl<backend::TLabelPeer, QLabel> {
 public:
  explicit TQtLabelPeer(TQtFormPeer& form) : TQtControl(new QLabel(form.Content())) {
    FForm = &form;
    // By default QLabel guesses whether a text is rich text, and a caption with tags in it would
    // be shown formatted instead of as written.
    FWidget->setTextFormat(Qt::PlainText);
    FWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With no margin and no indent, the size from MeasureText is the size the caption needs.
    FWidget->setMargin(0);
    FWidget->setIndent(0);
    FWidget->setFocusPolicy(Qt::NoFocus);
    // Qt keeps a child hidden when it is added to a parent already on screen, so each control is
    // shown explicitly.
    FWidget->show();
  }
  void SetText(const String& text) override { FWidget->setText(ToQ(text)); }
  String Text() const override { return FromQ(FWidget->text()); }
};

// ---- edit fields ----

class TQtLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    // Must be read before the base class runs, since that may select everything. A selection that
    // was there earlier is not undone below.
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(e);
    const bool byKeyboard = e->reason() == Qt::TabFocusReason ||
                            e->reason() == Qt::BacktabFocusReason ||
                            e->reason() == Qt::ShortcutFocusReason;
    // Qt selects on keyboard focus by itself; AutoSelect = False undoes it.
    if (byKeyboard && !property("autoSelect").toBool() && !hadSelection) deselect();
  }
};

class TQtEditPeer final : public TQtControl<backend::TEditPeer, QLineEdit> {
 public:
  TQtEditPeer(TQtFormPeer& form, TPeerEvents& events)
      : TQtControl(new TQtLineEdit(form.Content())) {
    FForm = &form;
    // Lives as a property on the widget, where both TQtLineEdit and the form's Activated can read
    // it without knowing this peer.
    FWidget->setProperty("autoSelect", true);
    FWidget->setFocusPolicy(Qt::StrongFocus);
    // textChanged fires for typing and for setText alike; TEdit::SetText counts on this to raise
    // OnChange. The events object is held by reference and must outlive the connection, which ends
    // with the widget.
    QObject::connect(FWidget.data(), &QLineEdit::textChanged, FWidget.data(),
                     [&events] { FromToolkit([&] { events.PeerTextChanged(); }); });
    FWidget->show();
  }
  void SetText(const String& text) override { FWidget->setText(ToQ(text)); }
  String Text() const override { return FromQ(FWidget->text()); }
  void SetReadOnly(bool readOnly) override { FWidget->setReadOnly(readOnly); }
  void SetAutoSelect(bool autoSelect) override { FWidget->setProperty("autoSelect", autoSelect); }
  void SelectAll() override { FWidget->selectAll(); }
  int SelStart() const override {
    // Without a selection the start is the caret's position.
    return FWidget->hasSelectedText() ? FWidget->selectionStart() : FWidget->cursorPosition();
  }
  int SelLength() const override { return static_cast<int>(FWidget->selectionLength()); }
  void SetSelection(int start, int length) override {
    // Moving the caret also clears any selection, which is what a length of 0 asks for.
    if (length == 0)
      FWidget->setCursorPosition(start);
    else
      FWidget->setSelection(start, length);
  }
};

// ---- check boxes ----

class TQtCheckBoxPeer final : public TQtControl<backend::TCheckBoxPeer, QCheckBox> {
 public:
  TQtCheckBoxPeer(TQtFormPeer& form, TPeerEvents& events)
      : TQtControl(new QCheckBox(form.Content())) {
    FForm = &form;
    FWidget->setFocusPolicy(Qt::StrongFocus);
    // clicked: mouse, space bar, click(); not setChecked from the program.
    QObject::connect(FWidget.data(), &QCheckBox::clicked, FWidget.data(),
                     [&events] { FromToolkit([&] { events.PeerClicked(); }); });
    FWidget->show();
  }
  void SetText(const String& text) override { FWidget->setText(ToQ(text)); }
  String Text() const override { return FromQ(FWidget->text()); }
  void SetChecked(bool checked) override { FWidget->setChecked(checked); }
  bool Checked() const override { return FWidget->isChecked(); }
};

// ---- the widget set ----

class TQtWidgetSet final : public backend::TWidgetSet {
 public:
  void Initialize(int& argc, char** argv) override {
    // A second call changes nothing, and neither does a first one if the program has made its own
    // QApplication.
    if (QApplication::instance() != nullptr) return;
    if (argc == 0) ReadCommandLine();
    // QApplication keeps a reference to the count and uses the array as long as it lives, so both
    // are members, not locals. They are also copies: when Qt removes the options it knows, main's
    // own argc and argv stay as they were.
    FArgc = argc != 0 ? argc : static_cast<int>(FArgs.size());
    FArgv.clear();
    if (argc != 0) {
      for (int i = 0; i < argc; ++i) FArgv.push_back(argv[i]);
    } else {
      for (std::string& arg : FArgs) FArgv.push_back(arg.data());
    }
    // Ends the array with a null pointer, as argv does in main.
    FArgv.push_back(nullptr);
    // Never deleted: windows may outlive main (the layer's application
    // object destroys its forms at exit).
    new QApplication(FArgc, FArgv.data());
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VCL_DESKTOP_FILE_NAME));
  }

  std::unique_ptr<backend::TFormPeer> CreateForm(TPeerEvents& events) override {
    return std::make_unique<TQtFormPeer>(events);
  }
  std::unique_ptr<backend::TLabelPeer> CreateLabel(backend::TFormPeer& parent,
                                                   TPeerEvents&) override {
    // The cast down relies on parent having come from CreateForm of this widget set.
    return std::make_unique<TQtLabelPeer>(static_cast<TQtFormPeer&>(parent));
  }
  std::unique_ptr<backend::TEditPeer> CreateEdit(backend::TFormPeer& parent,
                                                 TPeerEvents& events) override {
    return std::make_unique<TQtEditPeer>(static_cast<TQtFormPeer&>(parent), events);
  }
  std::unique_ptr<backend::TCheckBoxPeer> CreateCheckBox(backend::TFormPeer& parent,
                                                         TPeerEvents& events) override {
    return std::make_unique<TQtCheckBoxPeer>(static_cast<TQtFormPeer&>(parent), events);
  }

  void Run() override { QApplication::exec(); }
  void Terminate() override { QCoreApplication::quit(); }
  void ProcessMessages() override { QCoreApplication::processEvents(); }

  void ShowMessage(const String& title, const String& text) override {
    QMessageBox box(QMessageBox::Critical,
                    title.empty() ? QCoreApplication::applicationName() : ToQ(title), ToQ(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Runs an event loop of its own until the user closes the box, so other events of the program
    // can arrive before this returns.
    box.exec();
  }

 private:
  // Linux: the program's own arguments, for a main that did not pass them.
  void ReadCommandLine() {
    // The arguments stand in this file one after another, each ended by a NUL. If it cannot be
    // opened, the text stays empty and the fallback below applies.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < all.size()) {
      // For "prog\0-x\0" this finds 4 and then 7, giving "prog" and "-x"; start is then 8, the
      // size, and the loop ends. For a last argument without a NUL, end is npos and substr simply
      // takes the rest.
      const std::size_t end = all.find('\0', start);
      FArgs.push_back(all.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // QApplication needs at least one argument, the program's name.
    if (FArgs.empty()) FArgs.emplace_back("vcl");
  }

  int FArgc = 0;
  // FArgv may point into these strings, so they must not change once it has been filled.
  std::vector<std::string> FArgs;
  std::vector<char*> FArgv;
};

}  // namespace

QWidget* WidgetOf(const backend::TControlPeer* peer) {
  // A cast across to the other base class of the peer. It gives null for a null peer as well as
  // for one that is not from this backend, and the result can also be null when the widget is
  // already gone.
  const auto* qtPeer = dynamic_cast<const TQtPeer*>(peer);
  return qtPeer != nullptr ? qtPeer->Widget() : nullptr;
}

QStringList FontFamiliesFor(const String& name) {
  // The classic Windows dialog faces are not installed here: a chosen
  // Cyrillic-capable face of similar metrics stands in, with a second
  // choice before Qt's own fallback.
  if (name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "MS Shell Dlg 2" ||
      name == "Tahoma")
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  // The names above are compared exactly, so "tahoma" in lower case ends up here and is asked for
  // by that name first.
  return {ToQ(name), QStringLiteral("DejaVu Sans")};
}

}  // namespace vcl::qt

namespace vcl::backend {

TWidgetSet& WidgetSet() {
  // Created on the first call and shared by all callers, so it does not depend on the order in
  // which other static objects are set up.
  static qt::TQtWidgetSet widgetSet;
  return widgetSet;
}

}  // namespace vcl::backend
