#include "vcl/qt/QtEditUndo.h"

#include <QAccessible>
#include <QMetaObject>
#include <algorithm>

namespace vcl::qt {

TOneLevelUndo::TOneLevelUndo(QLineEdit* edit) : QObject(edit), FEdit(edit), FText(edit->text()) {
  CaretMoved();
  // QLineEdit reports a change (textEdited for the user's only, then
  // textChanged) before the caret and selection it leaves: until then,
  // what CaretMoved saw is where the user made the change.
  connect(edit, &QLineEdit::textEdited, this, &TOneLevelUndo::Edited);
  connect(edit, &QLineEdit::textChanged, this, &TOneLevelUndo::Changed);
  connect(edit, &QLineEdit::cursorPositionChanged, this, &TOneLevelUndo::CaretMoved);
  connect(edit, &QLineEdit::selectionChanged, this, &TOneLevelUndo::CaretMoved);
}

void TOneLevelUndo::CaretMoved() {
  FCaret = FEdit->cursorPosition();
  FSelLength = static_cast<int>(FEdit->selectionLength());
}

void TOneLevelUndo::Edited(const QString& text) {
  const auto grown = static_cast<int>(text.size() - FText.size());
  const int caret = FEdit->cursorPosition();
  // Typing (or pasting) inserts, over the selection if there is one;
  // Backspace and Delete remove the selection, or a character at the caret.
  const TRun run = grown + FSelLength > 0 ? TRun::Insert : TRun::Delete;
  const bool atCaret =
      FSelLength == 0 &&
      (run == TRun::Insert ? caret == FCaret + grown : caret == FCaret || caret == FCaret + grown);
  if (!atCaret || run != FRun || FCaret != FRunCaret) {
    // A change of its own, not one more of a run: what it replaced is what
    // Undo puts back, and QLineEdit's history of the changes before goes.
    FUndoText = FText;
    FHasUndo = true;
    QMetaObject::invokeMethod(this, &TOneLevelUndo::ForgetToolkitHistory, Qt::QueuedConnection);
  }
  FRun = run;
  FRunCaret = caret;
  FText = text;
}

void TOneLevelUndo::Changed(const QString& text) {
  if (text == FText) return;  // reported by Edited already
  FText = text;
  if (!FUndoing) {  // set by the program
    FHasUndo = false;
    FRun = TRun::None;
  }
}

void TOneLevelUndo::Undo() {
  if (!CanUndo()) return;
  const QString current = FEdit->text();
  const QString restored = FUndoText;
  FUndoText = current;
  FRun = TRun::None;
  FUndoing = true;
  FEdit->setText(restored);  // which also empties QLineEdit's history
  FUndoing = false;
  // Select what came back: the part between what the two texts share at
  // their start and at their end.
  const auto [restoredEnd, currentEnd] =
      std::mismatch(restored.begin(), restored.end(), current.begin(), current.end());
  const auto start = static_cast<int>(restoredEnd - restored.begin());
  const auto shared = static_cast<int>(std::min(restored.size(), current.size())) - start;
  int tail = 0;
  while (tail < shared &&
         restored[restored.size() - 1 - tail] == current[current.size() - 1 - tail])
    ++tail;
  const auto length = static_cast<int>(restored.size()) - start - tail;
  if (length > 0)
    FEdit->setSelection(start, length);
  else
    FEdit->setCursorPosition(start);
}

void TOneLevelUndo::ForgetToolkitHistory() {
  if (!FEdit->isUndoAvailable() && !FEdit->isRedoAvailable()) return;
  const int caret = FEdit->cursorPosition();
  const int start = FEdit->selectionStart();
  const auto length = static_cast<int>(FEdit->selectionLength());
  // Nothing the user could notice changes: a screen reader hears nothing of
  // it (QLineEdit reports a text set again as replaced).
  const QAccessible::UpdateHandler reporting =
      QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
  FEdit->setText(FEdit->text());  // the same text: textChanged is not emitted
  if (length == 0)
    FEdit->setCursorPosition(caret);
  else if (caret == start)
    FEdit->setSelection(start + length, -length);
  else
    FEdit->setSelection(start, length);
  QAccessible::installUpdateHandler(reporting);
}

}  // namespace vcl::qt
