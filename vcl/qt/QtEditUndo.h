// One level of undo for a QLineEdit, as the Windows edit control keeps it
// (the TEditPeer contract), in place of QLineEdit's own history, which
// keeps every change for as long as the field lives.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>

namespace vcl::qt {

// Follows one field's changes (as a child of the field). Ctrl+Z (Undo)
// gives back the text as it was before the last change, selecting what it
// puts back; Undo again puts the change back. A run of typing at the caret
// is one change, and so is a run of deletions there (Backspace, Delete); a
// text set by the program forgets the change.
class TOneLevelUndo final : public QObject {
 public:
  explicit TOneLevelUndo(QLineEdit* edit);

  bool CanUndo() const { return FHasUndo && !FEdit->isReadOnly(); }
  void Undo();

 private:
  enum class TRun { None, Insert, Delete };

  void Edited(const QString& text);
  void Changed(const QString& text);
  void CaretMoved();
  // Empties QLineEdit's own history (the text set again, caret and
  // selection kept), so that it holds at most the current change.
  void ForgetToolkitHistory();

  QLineEdit* FEdit;
  QString FText;       // the text as last seen
  int FCaret = 0;      // the caret and selection as last seen: before a
  int FSelLength = 0;  // change, as they were when the user made it
  QString FUndoText;   // what Undo puts back
  bool FHasUndo = false;
  bool FUndoing = false;
  TRun FRun = TRun::None;  // the last change, and where it left the caret
  int FRunCaret = 0;
};

}  // namespace vcl::qt
