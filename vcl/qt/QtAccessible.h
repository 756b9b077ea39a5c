// What a screen reader meets in the Qt backend's windows, through Qt's
// accessibility (AT-SPI on Linux): accessible interfaces of our own where
// Qt 6.4's fall short, made by a factory that Qt asks before its own.
// - Edit fields: the text boundaries (character, word, sentence, line,
//   paragraph) a screen reader asks for at an offset are found in one pass
//   over the text (Qt 6.4's own search loops forever on some texts, e.g. the
//   word at offset 0 of "+71234567890"), and the text attributes are one run
//   that covers the whole text (Qt's are empty, and a screen reader that
//   builds the line from them speaks it a character short).
// - The form's window is a frame (Qt makes it a filler).
// - The form's content omits the labels the layer made silent.
// - A label the layer announces is a notification (its announcement:
//   TQtLabelPeer::Announce).
#pragma once

#include <QAccessible>
#include <QString>

namespace vcl::qt {

// Installs the factory; once, after the QApplication exists.
void InstallAccessibleFactory();

// The segment [start, end) of a single-line text that holds `offset`, for
// the boundary type, as a screen reader asks for it: a word runs from the
// start of one word to the start of the next (the spaces and punctuation
// after it included; what precedes the first word is a segment of its
// own); a line or a paragraph is the whole text. At the end of the text, a
// character is empty and the others are the last segment. Offsets are in
// UTF-16 units, as QString counts them; an offset out of the text is taken
// as its nearest end.
struct TTextSegment {
  int Start = 0, End = 0;
};
TTextSegment SegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType type);

}  // namespace vcl::qt
