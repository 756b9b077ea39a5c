#include "vcl/qt/QtStdCtrls.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "vcl/qt/QtEditUndo.h"

namespace vcl::qt {

using backend::String;
using backend::TEnterCause;

// ---- labels ----

TQtLabelPeer::TQtLabelPeer(QWidget* content) : TQtControl(new TQtLabel(content)) {
  FWidget->setTextFormat(Qt::PlainText);
  FWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FWidget->setMargin(0);
  FWidget->setIndent(0);
  FWidget->setFocusPolicy(Qt::NoFocus);
}

void TQtLabelPeer::SetText(const String& text) { FWidget->setText(ToQ(text)); }
String TQtLabelPeer::Text() const { return FromQ(FWidget->text()); }
void TQtLabelPeer::SetSpeech(backend::TLabelSpeech speech) { FWidget->Speech = speech; }

// Qt 6.4 has no announcement of its own: the label (a notification to
// screen readers, QtAccessible) is reported shown again, which Orca speaks
// as a notification ("notification Incorrect number") wherever the focus is.
// A description change of the focused field would be spoken too, but Qt's
// bridge sends the object in place of the text, and Orca fails on it.
void TQtLabelPeer::Announce() {
  QAccessibleEvent shown(FWidget.data(), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

// ---- edit fields ----

namespace {

TEnterCause EnterCause(const QFocusEvent& e) {
  switch (e.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      return TEnterCause::Keyboard;
    case Qt::MouseFocusReason:
      return TEnterCause::Mouse;
    default:
      return TEnterCause::Other;
  }
}

// Reports entering with its cause. QLineEdit selects its whole text by
// itself when the focus comes by keyboard; it is handed a neutral reason
// instead, so that the layer alone decides (AutoSelect). Every way of
// pasting (Ctrl+V, Shift+Insert, the context menu, the middle button) asks
// the layer what to insert. Undo (Ctrl+Z, the context menu) has one level.
class TQtLineEdit final : public QLineEdit {
 public:
  TQtLineEdit(QWidget* parent, backend::TPeerEvents& events)
      : QLineEdit(parent), FEvents(events), FUndo(new TOneLevelUndo(this)) {}

 protected:
  void focusInEvent(QFocusEvent* e) override {
    const TEnterCause cause = EnterCause(*e);
    if (cause == TEnterCause::Keyboard) {
      QFocusEvent neutral(e->type(), Qt::OtherFocusReason);
      QLineEdit::focusInEvent(&neutral);
    } else {
      QLineEdit::focusInEvent(e);
    }
    FromToolkit(FEvents, [&] { FEvents.PeerEnter(cause); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->matches(QKeySequence::Paste)) {
      Paste(QClipboard::Clipboard);
      return;
    }
    if (e->matches(QKeySequence::Undo)) {
      FUndo->Undo();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
      if (!isReadOnly()) deselect();
      Paste(QClipboard::Selection);
      return;
    }
    QLineEdit::mouseReleaseEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      paste->disconnect();
      connect(paste, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    if (auto* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"))) {
      undo->disconnect();
      undo->setEnabled(FUndo->CanUndo());
      connect(undo, &QAction::triggered, FUndo, &TOneLevelUndo::Undo);
    }
    if (auto* redo = menu->findChild<QAction*>(QStringLiteral("edit-redo"))) {
      menu->removeAction(redo);  // Undo again puts the change back
    }
    menu->popup(e->globalPos());
  }

 private:
  void Paste(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty() && !hasSelectedText()) return;
    String text;
    FromToolkit(FEvents, [&] { text = FEvents.PeerPaste(FromQ(clip)); });
    insert(ToQ(text));
  }

  backend::TPeerEvents& FEvents;
  TOneLevelUndo* FUndo;  // a child of the field
};

// Reports entering with its cause (the form brings it into view).
class TQtCheckBox final : public QCheckBox {
 public:
  TQtCheckBox(QWidget* parent, backend::TPeerEvents& events) : QCheckBox(parent), FEvents(events) {}

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QCheckBox::focusInEvent(e);
    FromToolkit(FEvents, [&] { FEvents.PeerEnter(EnterCause(*e)); });
  }

 private:
  backend::TPeerEvents& FEvents;
};

}  // namespace

TQtEditPeer::TQtEditPeer(QWidget* content, backend::TPeerEvents& events)
    : TQtControl(new TQtLineEdit(content, events)) {
  FWidget->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(FWidget.data(), &QLineEdit::textChanged, FWidget.data(),
                   [&events] { FromToolkit(events, [&] { events.PeerTextChanged(); }); });
}

void TQtEditPeer::SetText(const String& text) { FWidget->setText(ToQ(text)); }
String TQtEditPeer::Text() const { return FromQ(FWidget->text()); }
void TQtEditPeer::SetReadOnly(bool readOnly) { FWidget->setReadOnly(readOnly); }
void TQtEditPeer::SelectAll() { FWidget->selectAll(); }

int TQtEditPeer::SelStart() const {
  return FWidget->hasSelectedText() ? FWidget->selectionStart() : FWidget->cursorPosition();
}

int TQtEditPeer::SelLength() const { return static_cast<int>(FWidget->selectionLength()); }

void TQtEditPeer::SetSelection(int start, int length) {
  if (length == 0)
    FWidget->setCursorPosition(start);
  else
    FWidget->setSelection(start, length);
}

// ---- check boxes ----

TQtCheckBoxPeer::TQtCheckBoxPeer(QWidget* content, backend::TPeerEvents& events)
    : TQtControl(new TQtCheckBox(content, events)) {
  FWidget->setFocusPolicy(Qt::StrongFocus);
  // clicked: mouse, space bar, click(); not setChecked from the program.
  QObject::connect(FWidget.data(), &QCheckBox::clicked, FWidget.data(),
                   [&events] { FromToolkit(events, [&] { events.PeerClicked(); }); });
}

void TQtCheckBoxPeer::SetText(const String& text) { FWidget->setText(ToQ(text)); }
String TQtCheckBoxPeer::Text() const { return FromQ(FWidget->text()); }
void TQtCheckBoxPeer::SetChecked(bool checked) { FWidget->setChecked(checked); }
bool TQtCheckBoxPeer::Checked() const { return FWidget->isChecked(); }

}  // namespace vcl::qt
