#include "vcl/qt/QtStdCtrls.h"

#include <QFocusEvent>

namespace vcl::qt {

using backend::String;
using backend::TEnterCause;

// ---- labels ----

TQtLabelPeer::TQtLabelPeer(QWidget* content) : TQtControl(new QLabel(content)) {
  FWidget->setTextFormat(Qt::PlainText);
  FWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FWidget->setMargin(0);
  FWidget->setIndent(0);
  FWidget->setFocusPolicy(Qt::NoFocus);
  FWidget->show();
}

void TQtLabelPeer::SetText(const String& text) { FWidget->setText(ToQ(text)); }
String TQtLabelPeer::Text() const { return FromQ(FWidget->text()); }

// ---- edit fields ----

namespace {

// Reports entering with its cause. QLineEdit selects its whole text by
// itself when the focus comes by keyboard; it is handed a neutral reason
// instead, so that the layer alone decides (AutoSelect).
class TQtLineEdit final : public QLineEdit {
 public:
  TQtLineEdit(QWidget* parent, backend::TPeerEvents& events) : QLineEdit(parent), FEvents(events) {}

 protected:
  void focusInEvent(QFocusEvent* e) override {
    TEnterCause cause = TEnterCause::Other;
    switch (e->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        cause = TEnterCause::Keyboard;
        break;
      case Qt::MouseFocusReason:
        cause = TEnterCause::Mouse;
        break;
      default:
        break;
    }
    if (cause == TEnterCause::Keyboard) {
      QFocusEvent neutral(e->type(), Qt::OtherFocusReason);
      QLineEdit::focusInEvent(&neutral);
    } else {
      QLineEdit::focusInEvent(e);
    }
    FromToolkit([&] { FEvents.PeerEnter(cause); });
  }

 private:
  backend::TPeerEvents& FEvents;
};

}  // namespace

TQtEditPeer::TQtEditPeer(QWidget* content, backend::TPeerEvents& events)
    : TQtControl(new TQtLineEdit(content, events)) {
  FWidget->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(FWidget.data(), &QLineEdit::textChanged, FWidget.data(),
                   [&events] { FromToolkit([&] { events.PeerTextChanged(); }); });
  FWidget->show();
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
    : TQtControl(new QCheckBox(content)) {
  FWidget->setFocusPolicy(Qt::StrongFocus);
  // clicked: mouse, space bar, click(); not setChecked from the program.
  QObject::connect(FWidget.data(), &QCheckBox::clicked, FWidget.data(),
                   [&events] { FromToolkit([&] { events.PeerClicked(); }); });
  FWidget->show();
}

void TQtCheckBoxPeer::SetText(const String& text) { FWidget->setText(ToQ(text)); }
String TQtCheckBoxPeer::Text() const { return FromQ(FWidget->text()); }
void TQtCheckBoxPeer::SetChecked(bool checked) { FWidget->setChecked(checked); }
bool TQtCheckBoxPeer::Checked() const { return FWidget->isChecked(); }

}  // namespace vcl::qt
