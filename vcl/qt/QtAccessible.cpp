/*
 * Answers a screen reader's questions about the form's widgets. Factory picks an interface by the
 * class name Qt asks with and the object's actual type, or returns null to leave the widget to
 * others. The interfaces keep no copy of the state but read the widget at each call. For edit
 * fields, the text before, at and after an offset comes from SegmentAt, which searches the list
 * that SegmentStarts builds over the text as shown.
 */
#include "vcl/qt/QtAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "vcl/qt/QtForms.h"
#include "vcl/qt/QtStdCtrls.h"

namespace vcl::qt {

namespace {

// Where the segments of the boundary type start in text: 0 first, then in
// increasing order. Qt's boundary finder is only ever moved forward, and
// the loop ends when it stops moving forward.
std::vector<int> SegmentStarts(const QString& text, QAccessible::TextBoundaryType type) {
  std::vector<int> starts{0};
  QTextBoundaryFinder::BoundaryType finderType;
  switch (type) {
    case QAccessible::CharBoundary:
      finderType = QTextBoundaryFinder::Grapheme;
      break;
    case QAccessible::WordBoundary:
      finderType = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      finderType = QTextBoundaryFinder::Sentence;
      break;
    default:  // a line, a paragraph, the whole text: all one in a single-line field
      return starts;
  }
  QTextBoundaryFinder finder(finderType, text);
  const auto size = static_cast<int>(text.size());
  // The finder returns -1 when it has no further boundary, which fails the first test. A boundary
  // at the text's end starts no segment and is left out.
  for (int previous = 0, at = static_cast<int>(finder.toNextBoundary()); at > previous && at < size;
       previous = at, at = static_cast<int>(finder.toNextBoundary())) {
    // Word boundaries fall at both ends of a word, and only the starts count. "ab cd" has
    // boundaries at 2 and 3; 2 merely ends "ab", so the starts are 0 and 3 and the space stays
    // with "ab".
    if (type != QAccessible::WordBoundary ||
        finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
      starts.push_back(at);
  }
  return starts;
}

}  // namespace

TTextSegment SegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType type) {
  const auto size = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, size);
  // No character lies at the end, so all types but the character step back to the last one. In "ab
  // cd", offset 5 gives the word [3, 5) but the empty character [5, 5).
  if (offset == size) {
    if (type == QAccessible::CharBoundary || size == 0) return {size, size};
    offset = size - 1;
  }
  const std::vector<int> starts = SegmentStarts(text, type);
  // Finds the first start beyond offset; the one before it opens the segment. As starts begins
  // with 0 and offset is at least 0, next is never begin() and next - 1 is valid. With starts 0
  // and 3 in a text of size 5, offset 2 gives [0, 3) and offset 4 gives [3, 5).
  const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
  return {*(next - 1), next == starts.end() ? size : *next};
}

namespace {

// An edit field: QLineEdit's own accessible interface, but for the text
// boundaries and the attribute runs (QtAccessible.h).
class TLineEditAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
 public:
  explicit TLineEditAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The caller turns the void pointer back into the interface it asked for. With several base
  // classes these lie at different addresses, so the cast to the exact base must come before the
  // conversion to void*.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? Shown() : QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value && !Edit()->isReadOnly())
      Edit()->setText(text);
    else
      QAccessibleWidget::setText(t, text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit()->isReadOnly())
      state.readOnly = true;
    else
      state.editable = true;
    // Every echo mode but Normal counts as a password, including the one that shows nothing at
    // all.
    state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A line edit has at most one selection, so index 0 is the only valid one; otherwise the
    // answer is the empty range 0, 0.
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = static_cast<int>(Edit()->selectionStart());
    *end = static_cast<int>(Edit()->selectionEnd());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  // Replaces the present selection, since the field can't hold a second.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int /*index*/, int start, int end) override {
    // The interface gives an exclusive end and QLineEdit takes a length: 2 to 5 becomes start 2,
    // length 3.
    Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return static_cast<int>(Edit()->cursorPosition()); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    // From the caret's rectangle (which includes the field's scrolling) and
    // the advance of the text between the caret and the character.
    const QString shown = Shown();
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(Edit()->font());
    // With the caret at x 30 after three characters that are 24 wide together, and a first
    // character 8 wide, the character at offset 1 starts at 30 + 8 - 24 = 14.
    const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
    const QRect local(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                      caret.height());
    return {Edit()->mapToGlobal(local.topLeft()), local.size()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->mapFromGlobal(point);
    return Edit()->rect().contains(local) ? static_cast<int>(Edit()->cursorPositionAt(local)) : -1;
  }
  void scrollToSubstring(int start, int end) override {
    // Moving the caret scrolls the field to it. The start comes last so that it ends up visible
    // even if the substring is wider than the field; the caret stays there.
    Edit()->setCursorPosition(end);
    Edit()->setCursorPosition(start);
  }
  // No styles: one run of no attributes over the whole text.
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    const QString shown = Shown();
    const TTextSegment at = SegmentAt(shown, offset, type);
    // The character just before this segment belongs to the previous one. In "ab cd", offset 4
    // lies in [3, 5), so offset 2 is looked up and gives [0, 3). Before the first segment the
    // answer is empty, at 0.
    return Answer(shown, at.Start == 0 ? TTextSegment{} : SegmentAt(shown, at.Start - 1, type),
                  start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    const QString shown = Shown();
    return Answer(shown, SegmentAt(shown, offset, type), start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    const QString shown = Shown();
    const TTextSegment at = SegmentAt(shown, offset, type);
    // After the last segment there is nothing: empty, at the end.
    const auto size = static_cast<int>(shown.size());
    // A segment's end is the start of the next. The size check is needed because SegmentAt at the
    // end of the text would return the last word again.
    return Answer(shown, at.End < size ? SegmentAt(shown, at.End, type) : TTextSegment{size, size},
                  start, end);
  }

  // QAccessibleEditableTextInterface: a read-only field refuses.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (Edit()->isReadOnly()) return;
    // Edits the real text, not Shown(), so a password's bullets are never written back. The end is
    // exclusive: replacing 1 to 3 of "abcd" with "x" gives "axd".
    QString changed = Edit()->text();
    changed.replace(start, end - start, text);
    Edit()->setText(changed);
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
  // What the field shows (a password field's bullets).
  QString Shown() const {
    return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
  }
  static QString Answer(const QString& shown, TTextSegment segment, int* start, int* end) {
    *start = segment.Start;
    *end = segment.End;
    return shown.mid(segment.Start, segment.End - segment.Start);
  }
};

bool Silent(const QWidget* widget) {
  const auto* label = dynamic_cast<const TQtLabel*>(widget);
  return label != nullptr && label->Speech == backend::TLabelSpeech::Silent;
}

// A label: its text is its name; an announced one is a notification.
class TLabelAccessible final : public QAccessibleWidget {
 public:
  explicit TLabelAccessible(TQtLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  // Read from the label at each call, so a later change of Speech shows without a new interface.
  QAccessible::Role role() const override {
    return Label()->Speech == backend::TLabelSpeech::Announced ? QAccessible::Notification
                                                               : QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Label()->text() : QAccessibleWidget::text(t);
  }

 private:
  TQtLabel* Label() const { return static_cast<TQtLabel*>(widget()); }
};

// The form's content: its controls, but for the silent labels.
class TContentAccessible final : public QAccessibleWidget {
 public:
  explicit TContentAccessible(TQtFormContent* content) : QAccessibleWidget(content) {}
  int childCount() const override { return static_cast<int>(Children().size()); }
  // Indices count only the list from Children(), as in childCount and indexOfChild; the three must
  // agree. If the second of three controls is a silent label, the third has index 1.
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children.at(index))
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? static_cast<int>(Children().indexOf(child->object())) : -1;
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> children = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // A child widget can be a window of its own, such as a dialog, and is then no part of this
    // content.
    children.removeIf([](const QWidget* child) { return child->isWindow() || Silent(child); });
    return children;
  }
};

// Qt asks with the object's own class name first and then with those of its base classes, so null
// for one name only passes the question on. Qt's accessibility cache owns the interface returned.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QLineEdit"))
    return new TLineEditAccessible(static_cast<QLineEdit*>(object));
  // Both tests are needed: a plain QLabel has no Speech and is left to Qt.
  if (auto* label = dynamic_cast<TQtLabel*>(object); label && className == QLatin1String("QLabel"))
    return new TLabelAccessible(label);
  // The window and the content are matched under their base class's name; any other QWidget falls
  // through to null.
  if (className != QLatin1String("QWidget")) return nullptr;
  if (auto* window = dynamic_cast<TQtFormWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* content = dynamic_cast<TQtFormContent*>(object)) return new TContentAccessible(content);
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() { QAccessible::installFactory(&Factory); }

}  // namespace vcl::qt
