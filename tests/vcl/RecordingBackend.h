// A backend for the layer's own tests: a TWidgetSet and peers that draw
// nothing and open no window. Each peer keeps what the layer last told it;
// a test reports what a user or the system did (entering with a cause, a
// click, typing, a paste, the window getting active, a new DPI), and the
// peer calls the layer as a toolkit backend does, through the same last
// net (an exception that escapes the layer is handed to PeerException).
//
// Like every backend it includes from the layer only the contract.
#pragma once

#include <string>
#include <vector>

#include "vcl/Backend.h"

namespace vcl::recording {

using backend::String;
using backend::TBounds;
using backend::TEnterCause;
using backend::TExtent;
using backend::TFontSpec;
using backend::TPeerEvents;

class TRecordingForm;

// The characters of a UTF-8 text.
int CodePoints(const String& text);

// What every peer records, and the events every focusable control reports.
template <class Base>
class TRecordingControl : public Base {
 public:
  TRecordingControl(TRecordingForm* form, TPeerEvents& events) : FForm(form), FEvents(events) {}
  ~TRecordingControl() override;

  void SetBounds(int left, int top, int width, int height) override {
    Bounds = {left, top, width, height};
  }
  void SetVisible(bool visible) override { Visible = visible; }
  void SetFont(const TFontSpec& font) override { Font = font; }
  void SetEnabled(bool enabled) override { Enabled = enabled; }
  void SetText(const String& text) override { FText = text; }
  String Text() const override { return FText; }
  // Each character is half the font's height wide (rounded up), a line two
  // pixels higher than the font: a stand-in font whose size is known.
  TExtent MeasureText(const String& text) const override {
    const int height = Font.Height < 0 ? -Font.Height : Font.Height;
    return {CodePoints(text) * ((height + 1) / 2), height + 2};
  }
  void SetFocus() override;
  bool Focused() const override;
  void SetName(const String& name) override { Name = name; }
  void SetAccessibleName(const String& name) override { AccessibleName = name; }

  // The control gets the focus, as the toolkit reports it.
  void Enter(TEnterCause cause);

  TBounds Bounds;
  bool Visible = false;
  bool Enabled = true;
  TFontSpec Font;
  String Name;
  String AccessibleName;

 protected:
  TRecordingForm* FForm;  // nullptr for the form itself
  TPeerEvents& FEvents;
  String FText;
};

class TRecordingLabel final : public TRecordingControl<backend::TLabelPeer> {
 public:
  using TRecordingControl::TRecordingControl;
  void SetSpeech(backend::TLabelSpeech speech) override { Speech = speech; }
  // What a screen reader would say: the text the label holds when told.
  void Announce() override { Announcements.push_back(FText); }

  backend::TLabelSpeech Speech = backend::TLabelSpeech::Read;
  std::vector<String> Announcements;
};

// A single-line edit field. Its text is set by the program (reported as a
// change, as the toolkits do when the text differs) or by the user.
class TRecordingEdit final : public TRecordingControl<backend::TEditPeer> {
 public:
  using TRecordingControl::TRecordingControl;
  void SetText(const String& text) override;
  void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }
  void SelectAll() override { SetSelection(0, CodePoints(FText)); }
  int SelStart() const override { return FSelStart; }
  int SelLength() const override { return FSelLength; }
  void SetSelection(int start, int length) override {
    FSelStart = start;
    FSelLength = length;
  }

  // The user types text over the selection (a read-only field refuses).
  void Type(const String& text);
  // The user pastes clip: the layer says what to insert over the selection.
  void Paste(const String& clip);

  bool ReadOnly = false;

 private:
  // Replaces the selection by text, the caret after it; reports the change.
  void Insert(const String& text);

  int FSelStart = 0, FSelLength = 0;  // in characters
};

class TRecordingCheckBox final : public TRecordingControl<backend::TCheckBoxPeer> {
 public:
  using TRecordingControl::TRecordingControl;
  void SetChecked(bool checked) override { FChecked = checked; }
  bool Checked() const override { return FChecked; }

  // The user toggles the box (mouse or space bar).
  void Click();

 private:
  bool FChecked = false;
};

// The form's window. Its client area is its bounds less Frame; it scrolls
// over the extent the layer sets, kept within it as the toolkits do.
class TRecordingForm final : public TRecordingControl<backend::TFormPeer> {
 public:
  TRecordingForm(TPeerEvents& events, int pixelsPerInch);
  // Showing makes the window the active one, which it reports.
  void SetVisible(bool visible) override;
  void SetColor(unsigned color) override { Color = color; }
  void SetIcon(const String& name, std::string_view /*icoBytes*/) override { Icon = name; }
  void SetTabOrder(const std::vector<backend::TControlPeer*>& order) override { TabOrder = order; }
  void SetScrollExtent(TExtent extent) override;
  TBounds Viewport() const override;
  void ScrollTo(int left, int top) override;
  TExtent FrameExtent() const override { return Frame; }
  int PixelsPerInch() const override { return FPixelsPerInch; }

  // The window becomes the active one.
  void Activate();
  // The user asks to close the window.
  void RequestClose();
  // The window moves to a screen of another DPI; the system suggests bounds.
  void MoveToDpi(int dpi, TBounds suggested);
  // The user scrolls the window (kept within the extent, as any scrolling).
  void UserScroll(int left, int top);

  // The control that has the focus in this window, or nullptr.
  backend::TControlPeer* Focus = nullptr;
  unsigned Color = 0;
  String Icon;
  std::vector<backend::TControlPeer*> TabOrder;
  TExtent ScrollExtent;
  // Where the window is scrolled to: within the extent.
  int ScrollLeft = 0, ScrollTop = 0;
  // Every ScrollTo the layer asked for, in order, as asked.
  std::vector<std::pair<int, int>> ScrollRequests;
  TExtent Frame;
  // False: a window that does not scroll (its Viewport is empty).
  bool Scrolls = true;

 private:
  // Scrolls to (left, top), kept within the extent.
  void ClampedScroll(int left, int top);

  int FPixelsPerInch;
};

// A message box the layer showed.
struct TMessage {
  String Title, Text;
  bool operator==(const TMessage&) const = default;
};

class TRecordingWidgetSet final : public backend::TWidgetSet {
 public:
  void SetProgramInfo(const backend::TProgramInfo& info) override { Info = info; }
  void Initialize(int& argc, char** argv) override;
  std::unique_ptr<backend::TFormPeer> CreateForm(TPeerEvents& events) override;
  std::unique_ptr<backend::TLabelPeer> CreateLabel(backend::TFormPeer& parent,
                                                   TPeerEvents& events) override;
  std::unique_ptr<backend::TEditPeer> CreateEdit(backend::TFormPeer& parent,
                                                 TPeerEvents& events) override;
  std::unique_ptr<backend::TCheckBoxPeer> CreateCheckBox(backend::TFormPeer& parent,
                                                         TPeerEvents& events) override;
  // No message loop: Run returns at once.
  void Run() override { ++Runs; }
  void Terminate() override { ++Terminations; }
  void ProcessMessages() override {}
  void ShowMessage(const String& title, const String& text) override {
    Messages.push_back({title, text});
  }

  // The DPI of the screen new forms' windows are on.
  int PixelsPerInch = backend::StandardPixelsPerInch;
  backend::TProgramInfo Info;
  bool Initialized = false;
  int Runs = 0, Terminations = 0;
  std::vector<TMessage> Messages;
  // The exceptions that escaped the layer into the backend's last net.
  int Escaped = 0;
};

// The backend linked into the layer's tests (the same object WidgetSet()
// returns), with its recordings.
TRecordingWidgetSet& Recording();

// Calls the layer as a backend does: what escapes it stops here, is counted
// (TRecordingWidgetSet::Escaped) and reported (TPeerEvents::PeerException).
template <class F>
void Report(TPeerEvents& events, F&& call) {
  try {
    call();
  } catch (...) {
    ++Recording().Escaped;
    events.PeerException();
  }
}

// The recording peer behind a layer control's Peer().
template <class P>
P& PeerOf(backend::TControlPeer* peer) {
  return dynamic_cast<P&>(*peer);
}

// ---- TRecordingControl ----

template <class Base>
TRecordingControl<Base>::~TRecordingControl() {
  if (FForm != nullptr && FForm->Focus == this) FForm->Focus = nullptr;
}

template <class Base>
void TRecordingControl<Base>::SetFocus() {
  // The toolkits move the focus within a window only while it is shown, and
  // report it then.
  if (FForm != nullptr && FForm->Visible) Enter(TEnterCause::Other);
}

template <class Base>
bool TRecordingControl<Base>::Focused() const {
  return FForm != nullptr && FForm->Focus == this;
}

template <class Base>
void TRecordingControl<Base>::Enter(TEnterCause cause) {
  if (FForm == nullptr) return;
  FForm->Focus = this;
  Report(FEvents, [&] { FEvents.PeerEnter(cause); });
}

}  // namespace vcl::recording
