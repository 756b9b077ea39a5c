/*
 * Plays a toolkit in memory: a test acts as the user or the system, and the peer calls the layer
 * at once, before the test's call returns. State such as the text, the tick or the DPI is changed
 * before the report, so a handler that reads the peer back sees the new value; a paste first asks
 * the layer what to insert. Selections count characters while texts are UTF-8 bytes, so edits
 * convert between the two. One widget set serves the whole program, and its recordings last until
 * a test resets them.
 */
#include "RecordingBackend.h"

#include <algorithm>

namespace vcl::recording {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// The byte offset of character index in a UTF-8 text (its end if beyond).
std::size_t ByteOffset(const String& text, int index) {
  std::size_t at = 0;
  // Steps over one lead byte and its continuation bytes per character: in "a\xD0\xB1z", index 2
  // gives byte 3. An index past the end stops at the size, which substr still accepts.
  for (int i = 0; i < index && at < text.size(); ++i) {
    ++at;
    while (at < text.size() && ContinuationByte(text[at])) ++at;
  }
  return at;
}

}  // namespace

int CodePoints(const String& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return !ContinuationByte(c); }));
}

// ---- TRecordingEdit ----

void TRecordingEdit::SetText(const String& text) {
  // An equal text leaves the caret and selection alone and reports nothing.
  if (text == FText) return;
  FText = text;
  FSelStart = CodePoints(FText);
  FSelLength = 0;
  Report(FEvents, [&] { FEvents.PeerTextChanged(); });
}

void TRecordingEdit::Type(const String& text) {
  if (!ReadOnly) Insert(text);
}

void TRecordingEdit::Paste(const String& clip) {
  if (ReadOnly) return;
  String text;
  Report(FEvents, [&] { text = FEvents.PeerPaste(clip); });
  // Outside the Report above, because Insert makes its own for the change.
  Insert(text);
}

void TRecordingEdit::Insert(const String& text) {
  const std::size_t from = ByteOffset(FText, FSelStart);
  const std::size_t to = ByteOffset(FText, FSelStart + FSelLength);
  const String changed = FText.substr(0, from) + text + FText.substr(to);
  // The caret moves even when the text stays the same, as when "2" is typed over a selected "2".
  // In "123" with start 1 and length 1, inserting "77" gives "1773" and the caret at 3.
  FSelStart += CodePoints(text);
  FSelLength = 0;
  if (changed == FText) return;
  FText = changed;
  Report(FEvents, [&] { FEvents.PeerTextChanged(); });
}

// ---- TRecordingCheckBox ----

void TRecordingCheckBox::Click() {
  FChecked = !FChecked;
  Report(FEvents, [&] { FEvents.PeerClicked(); });
}

// ---- TRecordingForm ----

TRecordingForm::TRecordingForm(TPeerEvents& events, int pixelsPerInch)
    : TRecordingControl(nullptr, events), FPixelsPerInch(pixelsPerInch) {}

void TRecordingForm::SetVisible(bool visible) {
  // Must come before Activate: SetFocus does nothing in a window that is not visible, and the
  // layer gives the first focus during the activation.
  Visible = visible;
  if (visible) Activate();
}

void TRecordingForm::Activate() {
  Report(FEvents, [&] { FEvents.PeerActivated(); });
}

void TRecordingForm::RequestClose() {
  Report(FEvents, [&] { FEvents.PeerCloseRequested(); });
}

void TRecordingForm::MoveToDpi(int dpi, TBounds suggested) {
  FPixelsPerInch = dpi;
  Report(FEvents, [&] { FEvents.PeerDpiChanged(dpi, suggested); });
}

void TRecordingForm::SetScrollExtent(TExtent extent) {
  ScrollExtent = extent;
  // A smaller extent can leave the old position out of range: at 800 in a view 200 wide, an extent
  // cut from 1000 to 500 pulls it back to 300.
  ClampedScroll(ScrollLeft, ScrollTop);
}

TBounds TRecordingForm::Viewport() const {
  if (!Scrolls) return {};
  return {ScrollLeft, ScrollTop, Bounds.Width - Frame.Width, Bounds.Height - Frame.Height};
}

void TRecordingForm::ScrollTo(int left, int top) {
  ScrollRequests.emplace_back(left, top);
  ClampedScroll(left, top);
}

void TRecordingForm::UserScroll(int left, int top) { ClampedScroll(left, top); }

void TRecordingForm::ClampedScroll(int left, int top) {
  const TBounds view{0, 0, Bounds.Width - Frame.Width, Bounds.Height - Frame.Height};
  // The inner max keeps the upper limit from going below zero when the view is larger than the
  // extent; std::clamp requires ordered limits.
  ScrollLeft = std::clamp(left, 0, std::max(0, ScrollExtent.Width - view.Width));
  ScrollTop = std::clamp(top, 0, std::max(0, ScrollExtent.Height - view.Height));
}

// ---- TRecordingWidgetSet ----

void TRecordingWidgetSet::Initialize(int& /*argc*/, char** /*argv*/) { Initialized = true; }

std::unique_ptr<backend::TFormPeer> TRecordingWidgetSet::CreateForm(TPeerEvents& events) {
  return std::make_unique<TRecordingForm>(events, PixelsPerInch);
}

std::unique_ptr<backend::TLabelPeer> TRecordingWidgetSet::CreateLabel(backend::TFormPeer& parent,
                                                                      TPeerEvents& events) {
  return std::make_unique<TRecordingLabel>(&dynamic_cast<TRecordingForm&>(parent), events);
}

std::unique_ptr<backend::TEditPeer> TRecordingWidgetSet::CreateEdit(backend::TFormPeer& parent,
                                                                    TPeerEvents& events) {
  return std::make_unique<TRecordingEdit>(&dynamic_cast<TRecordingForm&>(parent), events);
}

std::unique_ptr<backend::TCheckBoxPeer> TRecordingWidgetSet::CreateCheckBox(
    backend::TFormPeer& parent, TPeerEvents& events) {
  return std::make_unique<TRecordingCheckBox>(&dynamic_cast<TRecordingForm&>(parent), events);
}

TRecordingWidgetSet& Recording() {
  static TRecordingWidgetSet widgetSet;
  return widgetSet;
}

}  // namespace vcl::recording

namespace vcl::backend {

TWidgetSet& WidgetSet() { return recording::Recording(); }

}  // namespace vcl::backend
